/*
 * Draws prepared report pages onto a QPainter, object by object in page order. ReportPainter keeps
 * per-style setup across pages: fonts, raw faces and indexes into a shared list of distinct frame
 * pens. That setup is rebuilt when the device resolution or the number of styles changes. While a
 * page is painted, fills of one colour are batched, single-line texts are gathered as glyphs per
 * style, and frame sides are gathered per pen. The gathered glyphs and frame sides are drawn after
 * all objects. The free paintPage uses a fresh ReportPainter for one page, and paintPageInto
 * scales a page into a target rectangle over white.
 */
#include "render.h"

#include "report/barcode.h"
#include "report/htmltext.h"
#include "report/renderfont.h"
#include "report/simpleline.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <optional>
#include <vector>

namespace rpt {

namespace {

// Matched by substring, longest name first: "dashdot" and "dot" are parts of "dashdotdot", so
// checking them earlier would turn "psDashDotDot" into a plainer dash. Unknown or empty names give
// a solid line.
Qt::PenStyle penStyle(const QString& style)
{
    const QString s = style.toLower();
    if (s.contains(QLatin1String("dashdotdot"))) return Qt::DashDotDotLine;
    if (s.contains(QLatin1String("dashdot"))) return Qt::DashDotLine;
    if (s.contains(QLatin1String("dash"))) return Qt::DashLine;
    if (s.contains(QLatin1String("dot"))) return Qt::DotLine;
    if (s.contains(QLatin1String("clear"))) return Qt::NoPen;
    return Qt::SolidLine;
}

} // namespace

// An invalid colour falls back to black and a width of 0 or less to 1. Square caps extend each end
// by half the width, so two sides meeting at a corner close it.
QPen makePen(const LineStyle& line)
{
    QPen pen(line.color.isValid() ? line.color : QColor(Qt::black));
    pen.setWidthF(line.width > 0 ? line.width : 1);
    pen.setStyle(penStyle(line.style));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

namespace {

// Gives the Qt flags used both by drawText and drawHtmlText, so plain and HTML texts align alike.
int alignmentFlags(const Object& o)
{
    int flags = 0;
    switch (o.hAlign) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    case HAlign::Justify: flags |= Qt::AlignJustify; break;
    }
    switch (o.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (o.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Stretch fills the rectangle and ignores the aspect ratio. Fit scales keeping it: a 200x100 image
// in a 50x50 rectangle becomes 50x25. OwnSize keeps the image's own size. The clip keeps an
// oversized image inside its object, and save/restore drops that clip again.
void paintPicture(QPainter& p, const PlacedStyle& style, const QImage& img, const QRectF& r)
{
    if (img.isNull())
        return;
    const Object& o = style.object;
    QSizeF size = img.size();
    switch (o.pictureMode) {
    case PictureMode::Stretch:
        p.drawImage(r, img);
        return;
    case PictureMode::Fit:
        size.scale(r.size(), Qt::KeepAspectRatio);
        break;
    case PictureMode::OwnSize:
        break;
    }
    // Net placement: Fit and OwnSize images sit at the top-left corner unless the object is
    // centred, then at the centre.
    QRectF target(r.topLeft(), size);
    if (o.centered || o.pictureMode == PictureMode::OwnSize)
        target.moveCenter(r.center());
    if (o.pictureMode == PictureMode::OwnSize && !o.centered)
        target.moveTopLeft(r.topLeft());
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, img);
    p.restore();
}

// The outline is drawn if it is shown or has a width. A fill is drawn only if its colour is valid
// and not fully transparent.
void paintShape(QPainter& p, const Object& o, const QRectF& r)
{
    p.setPen(o.pen.show || o.pen.width > 0 ? makePen(o.pen) : QPen(Qt::NoPen));
    p.setBrush(o.fill.isValid() && o.fill.alpha() > 0 ? QBrush(o.fill) : QBrush(Qt::NoBrush));
    switch (o.shape) {
    case ShapeType::Rectangle: p.drawRect(r); break;
    case ShapeType::RoundRectangle: {
        // Corner radius is a quarter of the shorter side: a 40x20 shape gets 5.
        const double radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeType::Ellipse: p.drawEllipse(r); break;
    case ShapeType::Triangle: {
        const QPointF pts[3] = {{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()};
        p.drawPolygon(pts, 3);
        break;
    }
    case ShapeType::Diamond: {
        const QPointF pts[4] = {{r.center().x(), r.top()}, {r.right(), r.center().y()}, {r.center().x(), r.bottom()}, {r.left(), r.center().y()}};
        p.drawPolygon(pts, 4);
        break;
    }
    case ShapeType::HorizontalLine: p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())); break;
    case ShapeType::VerticalLine: p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom())); break;
    // Unrecognised shapes are drawn as a plain rectangle.
    case ShapeType::Other: p.drawRect(r); break;
    }
    // Reset so later drawing with this painter is not filled with the shape's brush.
    p.setBrush(Qt::NoBrush);
}

// Without the diagonal flag, the longer side decides the direction. A 100x2 rectangle gives a
// horizontal line along its top edge, and a 2x100 one a vertical line along its left edge.
void paintLine(QPainter& p, const Object& o, const QRectF& r)
{
    LineStyle pen = o.pen;
    p.setPen(makePen(pen));
    if (o.diagonal)
        p.drawLine(r.topLeft(), r.bottomRight());
    else if (std::abs(r.width()) < std::abs(r.height()))
        p.drawLine(r.topLeft(), QPointF(r.left(), r.bottom()));
    else
        p.drawLine(r.topLeft(), QPointF(r.right(), r.top()));
}

// A check box's value as preparation printed it: "True", a number other than 0, "Yes"...
bool isChecked(const QString& text)
{
    // "nu" also counts as false. A comma is read as a decimal point, so "0,0" parses to 0 and is
    // unchecked. Any other non-numeric text, such as "x", counts as checked.
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == u"false" || t == u"no" || t == u"nu")
        return false;
    bool number = false;
    const double d = QString(t).replace(u',', u'.').toDouble(&number);
    return !number || d != 0;
}

// The mark of a check box, in a square centred in its rectangle: a cross, a tick, a plus or a
// minus, as the template names it ("csCross", "csCheck", "csLineCross", "csPlus", "csMinus").
void paintCheckBox(QPainter& p, const Object& o, bool checked, const QRectF& r)
{
    // An unchecked box whose style is empty or names "empty" draws nothing.
    const QString style = (checked ? o.checkStyle : o.uncheckStyle).toLower();
    if (!checked && (style.isEmpty() || style.contains(QLatin1String("empty"))))
        return;
    // The mark's square is 70% of the shorter side, so a 20x30 box gets 14. Its pen is an eighth
    // of that, but never under 1.
    const double side = std::min(r.width(), r.height()) * 0.7;
    QRectF box(0, 0, side, side);
    box.moveCenter(r.center());
    QPen pen(checked ? (o.checkColor.isValid() ? o.checkColor : QColor(Qt::black)) : QColor(Qt::black));
    pen.setWidthF(std::max(1.0, side / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Tested in this order; any style naming none of minus, plus or cross, such as "csCheck",
    // draws the tick.
    if (style.contains(QLatin1String("minus"))) {
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    } else if (style.contains(QLatin1String("plus"))) {
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    } else if (style.contains(QLatin1String("cross"))) {
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
    } else {
        const QPointF tick[3] = {{box.left(), box.top() + side * 0.55}, {box.left() + side * 0.38, box.bottom()}, box.topRight()};
        p.drawPolyline(tick, 3);
    }
}

// What a style needs for drawing, set up once per device and kept from page to page: the face
// at the device's resolution for laid-out texts, the face in page units for single lines, and
// the pens of the frame sides.
struct StyleCache {
    // Set by prepareStyle. Styles used only by lines, shapes or unknown objects are never
    // prepared.
    bool ready = false;
    QFont font;
    QRawFont raw;
    std::array<int, 4> framePens{-1, -1, -1, -1}; // index into ReportPainter's pens; -1: no line
};

} // namespace

// Lives as long as the ReportPainter, across pages. styles and lines are indexed by style number,
// and frameLines by pen index.
struct ReportPainter::State {
    // Starts at 0, so the first page always sets up the caches.
    double dpi = 0;
    std::vector<StyleCache> styles;
    std::vector<QPen> pens;                   // distinct frame pens of the report
    // Gathered over one page, drawn after the objects.
    std::vector<GlyphLine> lines;             // per style
    std::vector<QList<QLineF>> frameLines;    // per pen
    QColor fillColor;                         // fills waiting to be drawn, all of one colour
    QList<QRectF> fills;
};

namespace {

// Pens are deduplicated by QPen equality, so equal sides of different styles share one entry and
// are drawn in one batch. A hidden side gets -1.
int penIndex(std::vector<QPen>& pens, const LineStyle& s)
{
    if (!s.show)
        return -1;
    const QPen pen = makePen(s);
    for (std::size_t i = 0; i < pens.size(); ++i)
        if (pens[i] == pen)
            return int(i);
    pens.push_back(pen);
    return int(pens.size() - 1);
}

void prepareStyle(ReportPainter::State& state, StyleCache& c, const Object& o)
{
    // The font is built for the device resolution, so the caches must be rebuilt when that
    // changes.
    c.font = makeFont(o.font, state.dpi);
    c.raw = singleLineFace(o);
    // Order left, top, right, bottom; addFrame builds its sides in the same order.
    c.framePens = {penIndex(state.pens, o.frame.left), penIndex(state.pens, o.frame.top),
                   penIndex(state.pens, o.frame.right), penIndex(state.pens, o.frame.bottom)};
    c.ready = true;
}

void drawLine(QPainter& painter, const QRawFont& raw, const QColor& color, const GlyphLine& line)
{
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(line.positions);
    // Drawn from the origin, so the stored glyph positions must already hold their place on the
    // page.
    painter.drawGlyphRun(QPointF(0, 0), run);
}

void flushFills(ReportPainter::State& s, QPainter& painter)
{
    if (s.fills.isEmpty())
        return;
    // All waiting rectangles go out in one call, with no outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.fillColor);
    painter.drawRects(s.fills);
    painter.setBrush(Qt::NoBrush);
    s.fills.clear();
}

// Fills of one colour in a row are drawn together: each change of brush costs the PDF writer a
// new graphics state. Anything drawn in between sends the waiting fills out first, so the
// order of painting stays that of the objects.
void fill(ReportPainter::State& s, QPainter& painter, const QRectF& r, const QColor& color)
{
    // A colour change sends the previous batch out first.
    if (!s.fills.isEmpty() && s.fillColor != color)
        flushFills(s, painter);
    s.fillColor = color;
    s.fills.append(r);
}

void addFrame(ReportPainter::State& s, const StyleCache& c, const QRectF& r)
{
    // Side order left, top, right, bottom, matching framePens.
    const QLineF sides[4] = {{r.topLeft(), r.bottomLeft()}, {r.topLeft(), r.topRight()},
                             {r.topRight(), r.bottomRight()}, {r.bottomLeft(), r.bottomRight()}};
    for (int i = 0; i < 4; ++i) {
        const int pen = c.framePens[std::size_t(i)];
        if (pen < 0)
            continue;
        // Pens can be added after frameLines was sized, so it grows on demand.
        if (s.frameLines.size() <= std::size_t(pen))
            s.frameLines.resize(std::size_t(pen) + 1);
        s.frameLines[std::size_t(pen)].append(sides[i]);
    }
}

// Single lines go out as one run of glyphs per style; frame lines are drawn last, grouped by pen: fewer pen changes make printing and PDF output
// much faster, and a neighbour's fill no longer hides half of a shared line.
void paintGathered(ReportPainter::State& s, QPainter& painter, const PreparedReport& report)
{
    // Index i is the style number in s.lines, s.styles and report.styles alike. Clearing empties
    // the lines for the next page.
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        GlyphLine& line = s.lines[i];
        if (line.glyphs.isEmpty())
            continue;
        drawLine(painter, s.styles[i].raw, report.styles[i].object.font.color, line);
        line.glyphs.clear();
        line.positions.clear();
    }
    for (std::size_t pen = 0; pen < s.frameLines.size(); ++pen) {
        if (s.frameLines[pen].isEmpty())
            continue;
        painter.setPen(s.pens[pen]);
        painter.drawLines(s.frameLines[pen]);
        s.frameLines[pen].clear();
    }
}

} // namespace

ReportPainter::ReportPainter(const PreparedReport& report)
    : m_report(report), m_state(std::make_unique<State>())
{
}

ReportPainter::~ReportPainter() = default;

void ReportPainter::paintPage(QPainter& painter, const PreparedPage& page)
{
    State& s = *m_state;
    // Without a device, 96 dpi is assumed.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // Pen indexes belong to the pens list, so clearing it also clears frameLines.
    if (dpi != s.dpi || s.styles.size() != m_report.styles.size()) {
        s.dpi = dpi;
        s.styles.assign(m_report.styles.size(), StyleCache());
        s.lines.assign(m_report.styles.size(), GlyphLine());
        s.pens.clear();
        s.frameLines.clear();
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedObject& placed : page.objects) {
        const PlacedStyle& style = m_report.styleOf(placed);
        const Object& o = style.object;
        const QRectF r = placed.rect;
        StyleCache& c = s.styles[std::size_t(placed.style)];
        // Prepared lazily, on the first object of a style that needs fonts or frame pens.
        if (!c.ready && o.kind != ObjectKind::Line && o.kind != ObjectKind::Shape && o.kind != ObjectKind::Unknown)
            prepareStyle(s, c, o);
        switch (o.kind) {
        case ObjectKind::Text: {
            if (o.fill.isValid() && o.fill.alpha() > 0)
                fill(s, painter, r, o.fill);
            if (!placed.text.isEmpty()) {
                const QRectF inner = r.adjusted(style.gapX, style.gapY, -style.gapX, -style.gapY);
                // HTML is drawn at once, so waiting fills go out first to stay beneath it.
                if (o.allowHtml && hasHtmlTags(placed.text)) {
                    flushFills(s, painter);
                    drawHtmlText(painter, inner, c.font, o.font.color, alignmentFlags(o), placed.text);
                } else if (!placeSimpleLine(c.raw, o, inner, placed.text, s.lines[std::size_t(placed.style)])) {
                    flushFills(s, painter);
                    painter.setFont(c.font);
                    painter.setPen(o.font.color.isValid() ? o.font.color : QColor(Qt::black));
                    painter.drawText(inner, alignmentFlags(o), placed.text);
                }
            }
            // Frames are gathered even when the text is empty.
            addFrame(s, c, r);
            break;
        }
        case ObjectKind::Picture:
            // A transparent picture gets no background fill.
            if (o.fill.isValid() && o.fill.alpha() > 0 && !o.transparent)
                fill(s, painter, r, o.fill);
            // Fills go out before the image so it paints over them.
            flushFills(s, painter);
            paintPicture(painter, style, m_report.pictureOf(placed), r);
            addFrame(s, c, r);
            break;
        case ObjectKind::Barcode:
        case ObjectKind::CheckBox:
            if (o.fill.isValid() && o.fill.alpha() > 0)
                fill(s, painter, r, o.fill);
            flushFills(s, painter);
            if (o.kind == ObjectKind::Barcode)
                paintBarcode(painter, r, o, placed.text);
            else
                paintCheckBox(painter, o, isChecked(placed.text), r);
            addFrame(s, c, r);
            break;
        case ObjectKind::Line:
            flushFills(s, painter);
            paintLine(painter, o, r);
            break;
        case ObjectKind::Shape:
            flushFills(s, painter);
            paintShape(painter, o, r);
            break;
        case ObjectKind::Unknown:
            break;
        }
    }
    // Remaining fills go out before the gathered glyphs and frames, which therefore lie above
    // every fill.
    flushFills(s, painter);
    paintGathered(s, painter, m_report);
    painter.restore();
}

void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& page)
{
    // A fresh painter per call keeps no caches between pages; ReportPainter reused over pages
    // keeps them.
    ReportPainter(report).paintPage(painter, page);
}

void paintPageInto(QPainter& painter, const PreparedReport& report, const PreparedPage& page, const QRectF& target)
{
    // An empty page size draws nothing, which also avoids dividing by zero below.
    if (page.size.isEmpty())
        return;
    // One scale for both axes, the smaller ratio: a 600x800 page into a 300x300 target gives
    // min(0.5, 0.375) = 0.375. The page is anchored at the target's top-left corner, not centred.
    const double scale = std::min(target.width() / page.size.width(), target.height() / page.size.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    // The white sheet is drawn under the objects, in page units.
    painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
    paintPage(painter, report, page);
    painter.restore();
}

} // namespace rpt
