#pragma once

// The objects of a horizontal band that lie across the vertical bands of its page: those print
// once for every column the vertical bands make, the others once.

#include "report/model.h"
#include "report/preparetree.h"

#include <optional>
#include <vector>

namespace rpt::prep {

struct Crossing {
    const std::vector<AcrossBand>* across = nullptr; // the page's vertical bands, left to right
    std::vector<std::vector<const Object*>> cells;   // for each vertical band, what lies across it
    std::vector<const Object*> fixed;                // what lies across none
};

// Splits `pieces` (objects of `band`, table cells in place of their tables) by the vertical band
// each lies across, from side to side within it; none when no piece lies across one.
std::optional<Crossing> planCrossing(const Band& band, const std::vector<const Object*>& pieces, const std::vector<AcrossBand>& across);

} // namespace rpt::prep
