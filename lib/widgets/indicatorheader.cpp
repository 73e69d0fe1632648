/*
 * Paints a grid's vertical header as a narrow strip in which each section shows the mark that the
 * model's vertical header data gives for that row. The constructor fixes section heights and turns
 * off clicking and highlighting, and sizeHint narrows the strip. paintSection draws the background
 * and borders, then turns the three known mark strings into a triangle, a pencil or a star, and
 * draws any other non-empty text as it stands.
 */
#include "indicatorheader.h"

#include "datasettablemodel.h"

#include <QPainter>
#include <QPainterPath>

namespace dw {

IndicatorHeader::IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    // Fixed sections keep each row at the height the view sets, so the user cannot drag rows
    // taller from the header.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize IndicatorHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Only the width is overridden; the height still comes from the base class's hint.
    size.setWidth(16);
    return size;
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Saved because the branches below change pen, brush, font and transform; the restore at the
    // end undoes them, so the next section starts clean.
    painter->save();
    const QPalette& pal = palette();
    painter->fillRect(rect, pal.color(QPalette::Button));
    painter->setPen(pal.color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    // With no model the mark is empty, and only the background and borders are drawn.
    const QString mark = model() ? model()->headerData(logicalIndex, Qt::Vertical).toString() : QString();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect).center();
    const QColor ink = pal.color(QPalette::Highlight);
    if (mark == DatasetTableModel::BrowseMark) {
        QPainterPath p;
        p.moveTo(c.x() - 3, c.y() - 4.5);
        p.lineTo(c.x() + 3.5, c.y());
        p.lineTo(c.x() - 3, c.y() + 4.5);
        p.closeSubpath();
        painter->fillPath(p, ink);
    } else if (mark == DatasetTableModel::EditMark) {
        // The pencil is drawn around the origin and then turned, so its body and tip are measured
        // from the section's centre.
        painter->translate(c);
        painter->rotate(-45);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawRect(QRectF(-4, -1.6, 7, 3.2));
        QPainterPath tip;
        tip.moveTo(3.6, -1.6);
        tip.lineTo(6, 0);
        tip.lineTo(3.6, 1.6);
        tip.closeSubpath();
        painter->fillPath(tip, ink.darker(130));
    } else if (mark == DatasetTableModel::InsertMark) {
        painter->setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Three strokes through the centre at 60-degree steps make a six-pointed star.
        for (int angle : {0, 60, 120}) {
            painter->save();
            painter->translate(c);
            painter->rotate(angle);
            painter->drawLine(QPointF(0, -4), QPointF(0, 4));
            painter->restore();
        }
    } else if (!mark.isEmpty()) {
        // A row's own mark (the model's row marks), in bold red.
        QFont bold = painter->font();
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(QColor(0xc0, 0x10, 0x10));
        painter->drawText(rect, Qt::AlignCenter, mark);
    }
    painter->restore();
}

} // namespace dw
