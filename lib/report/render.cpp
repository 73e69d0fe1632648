#include "render.h"

#include "report/renderfont.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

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

void paintFrame(QPainter& p, const Frame& frame, const QRectF& r)
{
    auto side = [&](const LineStyle& s, QPointF a, QPointF b) {
        if (!s.show)
            return;
        p.setPen(makePen(s));
        p.drawLine(a, b);
    };
    side(frame.left, r.topLeft(), r.bottomLeft());
    side(frame.top, r.topLeft(), r.topRight());
    side(frame.right, r.topRight(), r.bottomRight());
    side(frame.bottom, r.bottomLeft(), r.bottomRight());
}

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

void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& page)
{
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    std::vector<QFont> fonts(report.styles.size());
    std::vector<bool> fontReady(report.styles.size(), false);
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
                const std::size_t s = std::size_t(placed.style);
                if (!fontReady[s]) {
                    fonts[s] = makeFont(o.font, dpi);
                    fontReady[s] = true;
                }
                const TextGaps gaps = textGaps(o, report.format);
                painter.setFont(fonts[s]);
                painter.setPen(o.font.color.isValid() ? o.font.color : QColor(Qt::black));
                painter.drawText(r.adjusted(gaps.x, gaps.y, -gaps.x, -gaps.y), alignmentFlags(o), placed.text);
            }
            paintFrame(painter, o.frame, r);
            break;
        }
        case ObjectKind::Picture:
            if (o.fill.isValid() && o.fill.alpha() > 0 && !o.transparent)
                painter.fillRect(r, o.fill);
            paintPicture(painter, style, placed.picture.isNull() ? style.picture : placed.picture, r);
            paintFrame(painter, o.frame, r);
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
