#include "render.h"

#include "report/renderfont.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <optional>
#include <vector>

namespace rpt {

namespace {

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

QPen makePen(const LineStyle& line)
{
    QPen pen(line.color.isValid() ? line.color : QColor(Qt::black));
    pen.setWidthF(line.width > 0 ? line.width : 1);
    pen.setStyle(penStyle(line.style));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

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

// Frame lines of a page, gathered by pen and drawn together after the objects: fewer pen
// changes make printing and PDF output much faster, and a neighbour's fill no longer hides
// half of a shared line.
class FrameLines {
public:
    void add(const Frame& frame, const QRectF& r)
    {
        side(frame.left, r.topLeft(), r.bottomLeft());
        side(frame.top, r.topLeft(), r.topRight());
        side(frame.right, r.topRight(), r.bottomRight());
        side(frame.bottom, r.bottomLeft(), r.bottomRight());
    }
    void paint(QPainter& p) const
    {
        for (const auto& [pen, lines] : m_lines) {
            p.setPen(pen);
            p.drawLines(lines);
        }
    }

private:
    void side(const LineStyle& s, QPointF a, QPointF b)
    {
        if (!s.show)
            return;
        const QPen pen = makePen(s);
        for (auto& [known, lines] : m_lines) {
            if (known == pen) {
                lines.append(QLineF(a, b));
                return;
            }
        }
        m_lines.push_back({pen, {QLineF(a, b)}});
    }
    std::vector<std::pair<QPen, QList<QLineF>>> m_lines;
};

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

void paintShape(QPainter& p, const Object& o, const QRectF& r)
{
    p.setPen(o.pen.show || o.pen.width > 0 ? makePen(o.pen) : QPen(Qt::NoPen));
    p.setBrush(o.fill.isValid() && o.fill.alpha() > 0 ? QBrush(o.fill) : QBrush(Qt::NoBrush));
    switch (o.shape) {
    case ShapeType::Rectangle: p.drawRect(r); break;
    case ShapeType::RoundRectangle: {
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
    case ShapeType::Other: p.drawRect(r); break;
    }
    p.setBrush(Qt::NoBrush);
}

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

} // namespace

namespace {

struct StyleCache {
    QFont font;
    QRawFont raw; // the face at its size in page units, for single lines
    bool ready = false;
    // Single lines of this style gathered over the page, drawn as one run of glyphs.
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// One line that fits its rectangle and whose characters the face has is placed by the face's
// own advances and gathered with the page's other lines of the same style, which is much
// cheaper than laying out each text; anything else (wrapping, several lines, characters from
// fallback faces, underlined or struck text) goes through the text layout.
bool gatherSimpleLine(StyleCache& cache, const Object& o, const QRectF& r, const QString& text)
{
    if (!cache.raw.isValid() || o.wordWrap || o.hAlign == HAlign::Justify || o.font.underline || o.font.strikeOut
        || text.contains(u'\n') || text.contains(u'\t'))
        return false;
    const QList<quint32> glyphs = cache.raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return false;
    const QList<QPointF> advances = cache.raw.advancesForGlyphIndexes(glyphs);
    double width = 0;
    for (const QPointF& a : advances)
        width += a.x();
    const double height = cache.raw.ascent() + cache.raw.descent();
    if (width > r.width() || height > r.height())
        return false;
    double x = r.left();
    if (o.hAlign == HAlign::Center)
        x += (r.width() - width) / 2;
    else if (o.hAlign == HAlign::Right)
        x += r.width() - width;
    double y = r.top();
    if (o.vAlign == VAlign::Center)
        y += (r.height() - height) / 2;
    else if (o.vAlign == VAlign::Bottom)
        y += r.height() - height;
    y += cache.raw.ascent();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        cache.glyphs.append(glyphs[i]);
        cache.positions.append(QPointF(x, y));
        x += advances[i].x();
    }
    return true;
}

void paintGathered(QPainter& painter, const PreparedReport& report, const std::vector<StyleCache>& cache)
{
    for (std::size_t s = 0; s < cache.size(); ++s) {
        if (cache[s].glyphs.isEmpty())
            continue;
        const QColor color = report.styles[s].object.font.color;
        painter.setPen(color.isValid() ? color : QColor(Qt::black));
        QGlyphRun run;
        run.setRawFont(cache[s].raw);
        run.setGlyphIndexes(cache[s].glyphs);
        run.setPositions(cache[s].positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

} // namespace

void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& page)
{
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    std::vector<StyleCache> cache(report.styles.size());
    FrameLines frames;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedObject& placed : page.objects) {
        const PlacedStyle& style = report.styleOf(placed);
        const Object& o = style.object;
        const QRectF r = placed.rect;
        switch (o.kind) {
        case ObjectKind::Text: {
            if (o.fill.isValid() && o.fill.alpha() > 0)
                painter.fillRect(r, o.fill);
            if (!placed.text.isEmpty()) {
                StyleCache& c = cache[std::size_t(placed.style)];
                if (!c.ready) {
                    c.font = makeFont(o.font, dpi);
                    QFont face = c.font;
                    face.setPointSizeF(o.font.pointSize() > 0 ? o.font.pointSize() : 10);
                    c.raw = QRawFont::fromFont(face);
                    if (c.raw.isValid())
                        c.raw.setPixelSize((o.font.pointSize() > 0 ? o.font.pointSize() : 10) * 96.0 / 72.0);
                    c.ready = true;
                }
                painter.setFont(c.font);
                painter.setPen(o.font.color.isValid() ? o.font.color : QColor(Qt::black));
                const QRectF inner = r.adjusted(style.gapX, style.gapY, -style.gapX, -style.gapY);
                if (!gatherSimpleLine(c, o, inner, placed.text))
                    painter.drawText(inner, alignmentFlags(o), placed.text);
            }
            frames.add(o.frame, r);
            break;
        }
        case ObjectKind::Picture:
            if (o.fill.isValid() && o.fill.alpha() > 0 && !o.transparent)
                painter.fillRect(r, o.fill);
            paintPicture(painter, style, placed.picture.isNull() ? style.picture : placed.picture, r);
            frames.add(o.frame, r);
            break;
        case ObjectKind::Line:
            paintLine(painter, o, r);
            break;
        case ObjectKind::Shape:
            paintShape(painter, o, r);
            break;
        case ObjectKind::Unknown:
            break;
        }
    }
    paintGathered(painter, report, cache);
    frames.paint(painter);
    painter.restore();
}

void paintPageInto(QPainter& painter, const PreparedReport& report, const PreparedPage& page, const QRectF& target)
{
    if (page.size.isEmpty())
        return;
    const double scale = std::min(target.width() / page.size.width(), target.height() / page.size.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
    paintPage(painter, report, page);
    painter.restore();
}

} // namespace rpt
