#pragma once

// Text-mode (dot-matrix) reports: a PReport text report (TprTxReport) places its objects in
// characters and lines, a FastReport dot-matrix page (TfrxDMPPage) in pixels on a grid of
// characters. Both are drawn as that grid of characters in a monospace font.

#include "report/model.h"

namespace rpt {

namespace textmode {
constexpr double characterWidth = 9.6; // page units (96 per inch) per character
constexpr double lineHeight = 17;      // page units per line
} // namespace textmode

// The report laid out for preparation and drawing: character and line positions of a text
// report become page units, every text takes the grid's monospace face with no inner gap, and
// a text page takes the size of its lines and columns. Other reports come back unchanged.
Report characterGridLayout(const Report& report);

} // namespace rpt
