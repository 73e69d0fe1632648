/*
 * Builds a raw face for a text object and places a one-line text glyph by glyph from that face's
 * advances, aligned in its rectangle. Any text that needs wrapping, several lines, decoration,
 * justification or a glyph the face lacks makes placeSimpleLine answer false.
 */
#include "simpleline.h"

#include "report/renderfont.h"

namespace rpt {

QRawFont singleLineFace(const Object& object)
{
    const double pt = object.font.pointSize() > 0 ? object.font.pointSize() : 10;
    // makeFont keeps the family substitution and styles; the size is set back to the template's
    // points and the pixel size to page units: 10 pt gives 13.33.
    QFont face = makeFont(object.font, 96);
    face.setPointSizeF(pt);
    QRawFont raw = QRawFont::fromFont(face);
    if (raw.isValid())
        raw.setPixelSize(pt * 96.0 / 72.0);
    return raw;
}

bool placeSimpleLine(const QRawFont& raw, const Object& o, const QRectF& r, const QString& text, GlyphLine& out,
                     bool* cut)
{
    if (!raw.isValid() || o.wordWrap || o.hAlign == HAlign::Justify || o.font.underline || o.font.strikeOut
        || text.contains(u'\n') || text.contains(u'\t'))
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Glyph index 0 means the face has no glyph for a character.
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    double width = 0;
    for (const QPointF& a : advances)
        width += a.x();
    const double height = raw.ascent() + raw.descent();
    const bool overflows = width > r.width() || height > r.height();
    // Given cut, an overflowing line is still placed and only reported; otherwise it is left to
    // the text layout.
    if (cut)
        *cut = overflows;
    else if (overflows)
        return false;
    double x = r.left();
    // When the text is wider than its rectangle the offset is negative, so a centred line
    // overhangs both sides equally.
    if (o.hAlign == HAlign::Center)
        x += (r.width() - width) / 2;
    else if (o.hAlign == HAlign::Right)
        x += r.width() - width;
    double y = r.top();
    if (o.vAlign == VAlign::Center)
        y += (r.height() - height) / 2;
    else if (o.vAlign == VAlign::Bottom)
        y += r.height() - height;
    // Positions are baselines, one ascent below the top of the line box.
    y += raw.ascent();
    out.glyphs += glyphs;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        out.positions.append(QPointF(x, y));
        x += advances[i].x();
    }
    return true;
}

} // namespace rpt
