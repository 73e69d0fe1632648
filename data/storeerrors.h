#pragma once

#include <dataset/error.h>

#include <QString>

// The text the user reads for a failure of the data layer: the program's own Romanian words for
// the failures it knows (the database held by another program, no room left on the disk), the
// layer's text for the rest.
QString storeErrorText(const ds::Error& error);
