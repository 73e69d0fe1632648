/*
 * Paints the navigator's button icons in code instead of loading images. navigatorIcon makes a
 * transparent canvas, draws the shape for the given button kind with antialiasing, and wraps the
 * pixmap in a QIcon. The move buttons share one triangle helper, and the two search buttons share
 * a magnifier. Custom gets an empty, transparent icon.
 */
#include "navigatoricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace dw {
namespace {

// One color per group of actions: moving, adding or posting, deleting or cancelling, editing, and
// tool dialogs.
const QColor MoveColor(0x3b, 0x5b, 0x8c);
const QColor AddColor(0x2e, 0x9d, 0x4f);
const QColor RemoveColor(0xd0, 0x44, 0x3e);
const QColor EditColor(0xc9, 0x8a, 0x12);
const QColor ToolColor(0x4a, 0x55, 0x68);

// Draws on a 16 x 16 logical canvas.
QPixmap canvas()
{
    // 32 x 32 device pixels at ratio 2 give a 16 x 16 logical canvas that stays sharp on
    // high-density screens; all coordinates below are logical.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2.0);
    // Filled with transparency so that only the drawn shapes show.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void triangle(QPainterPath& path, double tipX, double baseX)
{
    path.moveTo(baseX, 3.5);
    path.lineTo(tipX, 8);
    path.lineTo(baseX, 12.5);
    path.closeSubpath();
}

void drawMove(QPainter& p, DbNavigator::Kind kind)
{
    QPainterPath path;
    switch (kind) {
    case DbNavigator::First:
        // First puts a bar at the left edge before a left-pointing triangle; Last mirrors this,
        // with the triangle first and the bar at the right.
        path.addRect(3.5, 3.5, 2, 9);
        triangle(path, 6, 12);
        break;
    case DbNavigator::Prior:
        triangle(path, 4.5, 11);
        break;
    case DbNavigator::Next:
        triangle(path, 11.5, 5);
        break;
    // Any other kind lands here, but navigatorIcon calls drawMove only for the four move kinds.
    default:   // Last
        triangle(path, 10, 4);
        path.addRect(10.5, 3.5, 2, 9);
        break;
    }
    // Bar and triangle share one path and one fill, so no outline is drawn.
    p.fillPath(path, MoveColor);
}

void drawMagnifier(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color, 1.8));
    p.setBrush(Qt::NoBrush);
    // A ring centred at 6.5, 6.5 with radius 3.8. The handle starts just outside it at 9.4, 9.4,
    // about 4.1 units along the diagonal, and runs to the lower right.
    p.drawEllipse(QPointF(6.5, 6.5), 3.8, 3.8);
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.4, 9.4), QPointF(13.2, 13.2));
}

} // namespace

QIcon navigatorIcon(DbNavigator::Kind kind)
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::PenCapStyle round = Qt::RoundCap;
    switch (kind) {
    case DbNavigator::First:
    case DbNavigator::Prior:
    case DbNavigator::Next:
    case DbNavigator::Last:
        drawMove(p, kind);
        break;
    case DbNavigator::Insert:
        p.setPen(QPen(AddColor, 2.4, Qt::SolidLine, round));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
        p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
        break;
    case DbNavigator::Delete:
        p.setPen(QPen(RemoveColor, 2.4, Qt::SolidLine, round));
        p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
        break;
    case DbNavigator::Edit: {
        // The pencil is drawn lying flat around the canvas centre and then turned 45 degrees, so
        // that it points to the upper right.
        p.translate(8, 8);
        p.rotate(-45);
        p.setPen(Qt::NoPen);
        p.setBrush(EditColor);
        p.drawRoundedRect(QRectF(-5.5, -1.8, 8.5, 3.6), 0.8, 0.8);
        QPainterPath tip;
        tip.moveTo(3.6, -1.8);
        tip.lineTo(6.4, 0);
        tip.lineTo(3.6, 1.8);
        tip.closeSubpath();
        // The tip is a darker shade of the body's color.
        p.fillPath(tip, EditColor.darker(140));
        break;
    }
    case DbNavigator::Post: {
        p.setPen(QPen(AddColor, 2.4, Qt::SolidLine, round, Qt::RoundJoin));
        QPainterPath check;
        // A check mark: a short stroke down to the right, then a longer one up to the upper right.
        check.moveTo(3.2, 8.5);
        check.lineTo(6.5, 11.8);
        check.lineTo(12.8, 4.5);
        p.drawPath(check);
        break;
    }
    case DbNavigator::Cancel:
        p.setPen(QPen(RemoveColor, 2.4, Qt::SolidLine, round));
        p.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
        p.drawLine(QPointF(11.8, 4.2), QPointF(4.2, 11.8));
        break;
    case DbNavigator::FilterDialog: {
        QPainterPath funnel;
        funnel.moveTo(2.5, 3);
        funnel.lineTo(13.5, 3);
        funnel.lineTo(9.3, 8.2);
        funnel.lineTo(9.3, 13);
        funnel.lineTo(6.7, 11.6);
        funnel.lineTo(6.7, 8.2);
        funnel.closeSubpath();
        p.fillPath(funnel, ToolColor);
        break;
    }
    case DbNavigator::RecordViewDialog:
        p.setPen(QPen(ToolColor, 1.3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
        p.setPen(QPen(ToolColor, 1.4, Qt::SolidLine, round));
        // Three rows inside the white card, each a short label dash and a longer value dash.
        for (double y : {5.5, 8.0, 10.5}) {
            p.drawLine(QPointF(4.5, y), QPointF(6, y));
            p.drawLine(QPointF(7.5, y), QPointF(11.5, y));
        }
        break;
    case DbNavigator::LocateDialog:
        drawMagnifier(p, ToolColor);
        break;
    case DbNavigator::SearchDialog:
        drawMagnifier(p, ToolColor);
        // Two short lines inside the magnifier's ring set the search icon apart from the locate
        // icon.
        p.setPen(QPen(MoveColor, 1.2, Qt::SolidLine, round));
        p.drawLine(QPointF(4.8, 5.6), QPointF(8.2, 5.6));
        p.drawLine(QPointF(4.8, 7.6), QPointF(7.4, 7.6));
        break;
    case DbNavigator::Custom:
        break;
    }
    // The painter is ended before the pixmap goes into the icon, so all drawing is finished by
    // then.
    p.end();
    return QIcon(pixmap);
}

} // namespace dw
