#pragma once

// A text of one line that fits its rectangle is placed by its face's own advances, at the spot
// the text layout would give it: much cheaper than laying the text out. The painter and the
// direct PDF writer place such lines the same way, from here.

#include "report/model.h"

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

namespace rpt {

// The face of a text object's single lines, sized in page units (96-dpi pixels).
QRawFont singleLineFace(const Object& object);

// Glyphs of single lines and their baseline positions in page units.
struct GlyphLine {
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// Adds the glyphs of `text` placed in `r` (the rectangle inside the object's gaps) to `out`.
// Answers false, adding nothing, when the text needs the text layout: wrapping, several lines,
// characters the face lacks, underlined or struck text, or a line its rectangle cuts. Given
// `cut`, a line wider or taller than its rectangle is placed too, where the text layout puts it,
// and `cut` tells whether it overflows (the text layout then clips it to the rectangle).
bool placeSimpleLine(const QRawFont& raw, const Object& o, const QRectF& r, const QString& text, GlyphLine& out,
                     bool* cut = nullptr);

} // namespace rpt
