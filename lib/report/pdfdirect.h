#pragma once

// PDF export without QPainter for the pages most reports are made of: filled and framed texts of
// one line each, lines and rectangles. The content streams are written here, each text line as
// one string of glyphs in an embedded subset of its face, with the map back to its characters.
// It draws what the renderer draws for those objects, at the same places.

#include "report/prepared.h"
#include "report/safewrite.h"

#include <QByteArray>

#include <optional>

namespace rpt {

// The PDF document of `report`, or nothing when a page holds an object this writer does not
// draw (pictures, barcodes, check boxes, texts laid out over lines or with HTML, shapes other
// than rectangles and lines, see-through colours, dashed lines); such reports go through the
// painter.
std::optional<QByteArray> directPdf(const PreparedReport& report);

// The same document written into `out` page by page, without holding it whole: GaveUp (after
// writing part of it) when a page holds an object this writer does not draw, Failed when a write
// fell short.
WriteOutcome writeDirectPdf(const PreparedReport& report, QIODevice& out);

} // namespace rpt
