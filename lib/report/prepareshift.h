#pragma once

// .fr3 objects below an object that grew move down with it, as each one's ShiftMode says.

#include "report/paginator.h"

#include <vector>

namespace rpt::prep {

// Moves down the laid-out objects of one band that lie wholly below an object that grew and
// across from it: by as much as that object's foot moved (ShiftMode smAlways, the default), only
// as far as it now reaches into them (smWhenOverlapped), or not at all (smDontShift). An object
// moved this way moves what lies below it in turn.
void shiftBelowGrown(std::vector<PendingObject>& pending);

} // namespace rpt::prep
