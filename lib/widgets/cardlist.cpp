/*
 * Draws the rows of a data source's dataset as a grid of cards, each with a caption in a header
 * stripe and labelled value lines below it. rebuild reads the display text of every row into
 * m_cards, and the source's signals keep that cache in step. When the row count is unchanged, the
 * cheaper paths reread only the current card or only move the selection. The grid lays out as many
 * columns as the width allows, stretches cards to fill it, and scrolls by whole card rows through
 * m_topRow. Clicks, keys and the context menu only move the dataset's cursor; m_current changes
 * when the source reports the move.
 */
#include "cardlist.h"
#include "errortext.h"

#include "messagebox.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace dw {
namespace {
// Layout sizes in pixels, shared by the size hints, hit testing and painting.
constexpr int Gap = 14;
constexpr int Margin = 14;
constexpr int HeaderHeight = 30;
constexpr int ItemHeight = 21;
constexpr int Radius = 8;
constexpr int Padding = 12;

const QColor Background(0xee, 0xf1, 0xf5);
const QColor CardFace(Qt::white);
const QColor CardBorder(0xd5, 0xda, 0xe1);
const QColor HeaderTop(0xfa, 0xfb, 0xfc);
const QColor HeaderBottom(0xe9, 0xec, 0xf1);
const QColor Accent(0x2f, 0x6d, 0xb5);
const QColor AccentLight(0x4a, 0x8b, 0xd6);
const QColor LabelInk(0x6b, 0x72, 0x80);
const QColor ValueInk(0x1f, 0x29, 0x37);
} // namespace

CardList::CardList(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void CardList::setDataSource(ds::DataSource* source)
{
    // Drops every connection from the old source to this widget, so a source that has been
    // replaced no longer triggers rebuilds.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &ds::DataSource::datasetChanged, this, &CardList::rebuild);
        connect(source, &ds::DataSource::scrolled, this, &CardList::followCursor);
        connect(source, &ds::DataSource::recordChanged, this, &CardList::refreshCurrent);
        connect(source, &ds::DataSource::stateChanged, this, &CardList::refreshCurrent);
    }
    rebuild();
}

void CardList::setCaptionField(const QString& field)
{
    m_captionField = field;
    rebuild();
}

void CardList::addItem(const QString& label, const QString& field)
{
    m_items.append({label, field});
    rebuild();
}

void CardList::setLabelWidth(int pixels)
{
    m_labelWidth = pixels;
    update();
}

void CardList::setCardWidth(int pixels)
{
    m_cardWidth = pixels;
    ensureCurrentVisible();
    update();
}

ds::Dataset* CardList::openDataset() const
{
    ds::Dataset* d = m_source ? m_source->dataset() : nullptr;
    // A closed dataset counts as none, so every caller sees an empty grid for it.
    return d && d->isOpen() ? d : nullptr;
}

CardList::Card CardList::readCard(int row) const
{
    Card card;
    ds::Dataset* d = openDataset();
    if (!d)
        return card;
    // A caption or item field that the dataset lacks yields an empty string. The values keep one
    // entry per item so they line up with m_items.
    if (ds::Field* f = d->findField(m_captionField))
        card.caption = d->displayTextAt(row, f->index());
    for (const Item& item : m_items) {
        ds::Field* f = d->findField(item.field);
        card.values.append(f ? d->displayTextAt(row, f->index()) : QString());
    }
    return card;
}

// Every card is read at once, so that moving through them costs nothing.
void CardList::rebuild()
{
    m_cards.clear();
    ds::Dataset* d = openDataset();
    const int rows = d ? d->rowCount() : 0;
    m_cards.reserve(rows);
    for (int row = 0; row < rows; ++row)
        m_cards.append(readCard(row));
    // The selection comes from the dataset's cursor, or -1 when there is no dataset.
    m_current = d ? d->currentRow() : -1;
    // Card indexes may now stand for different rows, so the hover is dropped.
    m_hover = -1;
    ensureCurrentVisible();
    update();
}

void CardList::refreshCurrent()
{
    ds::Dataset* d = openDataset();
    // A changed row count means rows were added or removed, so the whole cache is rebuilt.
    // Otherwise only the current card is reread.
    if (!d || d->rowCount() != m_cards.size()) {
        rebuild();
        return;
    }
    m_current = d->currentRow();
    if (m_current >= 0)
        m_cards[m_current] = readCard(m_current);
    update();
}

void CardList::followCursor()
{
    ds::Dataset* d = openDataset();
    // Only the cursor moved here, so the cards are kept and only the selection and scroll position
    // change.
    if (!d || d->rowCount() != m_cards.size()) {
        rebuild();
        return;
    }
    m_current = d->currentRow();
    ensureCurrentVisible();
    update();
}

QSize CardList::sizeHint() const
{
    // Asks for room for two columns and three rows of cards.
    return QSize(2 * m_cardWidth + Gap + 2 * Margin, 3 * (cardHeight() + Gap) + 2 * Margin);
}

QSize CardList::minimumSizeHint() const
{
    return QSize(m_cardWidth + 2 * Margin, cardHeight() + 2 * Margin);
}

int CardList::columns() const
{
    // Each card needs its width plus one gap, and the last needs no gap, hence the + Gap. For
    // example, width 700 and card width 200 give (700 − 28 + 14) / 214 = 3.
    return qMax(1, (width() - 2 * Margin + Gap) / (m_cardWidth + Gap));
}

int CardList::cardWidth() const
{
    const int cols = columns();
    // Spare width is shared out: width 700 with 3 columns gives (700 − 28 − 28) / 3 = 214 per
    // card, never less than m_cardWidth.
    return qMax(m_cardWidth, (width() - 2 * Margin - (cols - 1) * Gap) / cols);
}

int CardList::cardHeight() const
{
    // Header, one line per item, then bottom padding: 4 items give 30 + 84 + 12 = 126.
    return HeaderHeight + int(m_items.size()) * ItemHeight + Padding;
}

int CardList::visibleRows() const
{
    return qMax(1, (height() - 2 * Margin + Gap) / (cardHeight() + Gap));
}

void CardList::ensureCurrentVisible()
{
    if (m_current < 0) {
        m_topRow = 0;
        return;
    }
    // Scrolls only as far as needed. A current row above the view becomes the top row, and one
    // below it becomes the bottom row.
    const int row = m_current / columns();
    if (row < m_topRow)
        m_topRow = row;
    else if (row >= m_topRow + visibleRows())
        m_topRow = row - visibleRows() + 1;
}

int CardList::firstVisibleCard() const { return m_cards.isEmpty() ? -1 : m_topRow * columns(); }

QRect CardList::cardRect(int card) const
{
    const int cols = columns();
    // Rows count from m_topRow, so cards above it get negative y positions.
    const int row = card / cols - m_topRow;
    const int col = card % cols;
    const int w = cardWidth();
    return QRect(Margin + col * (w + Gap), Margin + row * (cardHeight() + Gap), w, cardHeight());
}

int CardList::cardAt(const QPoint& pos) const
{
    const int first = firstVisibleCard();
    if (first < 0)
        return -1;
    // One row beyond visibleRows covers a partly shown row at the bottom.
    const int last = qMin(int(m_cards.size()) - 1, first + columns() * (visibleRows() + 1) - 1);
    for (int i = first; i <= last; ++i)
        if (cardRect(i).contains(pos))
            return i;
    return -1;
}

QString CardList::cardCaption(int card) const
{
    return card >= 0 && card < m_cards.size() ? m_cards.at(card).caption : QString();
}

QStringList CardList::cardValues(int card) const
{
    return card >= 0 && card < m_cards.size() ? m_cards.at(card).values : QStringList();
}

void CardList::moveTo(int row)
{
    ds::Dataset* d = openDataset();
    // Requests out of range, or for the row already current, do nothing and never reach the
    // dataset.
    if (!d || row < 0 || row >= d->rowCount() || row == d->currentRow())
        return;
    try {
        d->moveTo(row);
    } catch (const ds::ReportedError&) {
        // Told already: the card stays.
    } catch (const ds::Error& error) {
        // Other dataset errors are shown here. In either case m_current is left as it was.
        MessageBox::warning(this, errorText(error));
    }
}

void CardList::moveBy(int distance)
{
    ds::Dataset* d = openDataset();
    if (!d || d->rowCount() == 0)
        return;
    // Clamped, so Home and End (moveBy with ± the card count) land on the first or last row.
    moveTo(qBound(0, d->currentRow() + distance, d->rowCount() - 1));
}

void CardList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can change the column count, and so the grid row of the current card.
    ensureCurrentVisible();
}

void CardList::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int card = cardAt(event->position().toPoint());
    if (card >= 0)
        moveTo(card);
    QWidget::mousePressEvent(event);
}

void CardList::mouseMoveEvent(QMouseEvent* event)
{
    const int card = cardAt(event->position().toPoint());
    if (card != m_hover) {
        m_hover = card;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CardList::leaveEvent(QEvent* event)
{
    m_hover = -1;
    update();
    QWidget::leaveEvent(event);
}

void CardList::wheelEvent(QWheelEvent* event)
{
    // One notch of 120 eighths of a degree scrolls one card row. Smaller deltas truncate to 0, and
    // the current card is not moved.
    const int steps = event->angleDelta().y() / 120;
    const int rows = (int(m_cards.size()) + columns() - 1) / columns();
    // Clamped so the last row can reach the bottom without blank rows below. For example, 10 cards
    // in 3 columns make 4 rows; with 2 visible, m_topRow stays in 0..2.
    m_topRow = qBound(0, m_topRow - steps, qMax(0, rows - visibleRows()));
    update();
    event->accept();
}

void CardList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: moveBy(PageCards); break;
    case Qt::Key_PageUp: moveBy(-PageCards); break;
    // Right and Down both step one card in row order, not one grid row.
    case Qt::Key_Right:
    case Qt::Key_Down: moveBy(1); break;
    case Qt::Key_Left:
    case Qt::Key_Up: moveBy(-1); break;
    case Qt::Key_Home: moveBy(-int(m_cards.size())); break;
    case Qt::Key_End: moveBy(int(m_cards.size())); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void CardList::contextMenuEvent(QContextMenuEvent* event)
{
    const int card = cardAt(event->pos());
    if (card >= 0)
        moveTo(card);
    // The menu shows only if one has been set, after the card under the mouse was made current.
    if (m_menu)
        m_menu->popup(event->globalPos());
}

void CardList::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    painter.setRenderHint(QPainter::Antialiasing);
    const int first = firstVisibleCard();
    if (first < 0)
        return;
    const int last = qMin(int(m_cards.size()) - 1, first + columns() * (visibleRows() + 1) - 1);
    for (int i = first; i <= last; ++i) {
        const QRect r = cardRect(i);
        // Stops at the first card that starts below the widget.
        if (r.top() > height())
            break;
        paintCard(painter, r, m_cards.at(i), i == m_current, i == m_hover);
    }
}

void CardList::paintCard(QPainter& painter, const QRect& rect, const Card& card, bool selected, bool hovered) const
{
    // The half-pixel inset puts 1-pixel lines on pixel centres so antialiased edges stay sharp.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // Soft shadow: a few widening translucent outlines below the card.
    painter.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(15, 23, 42, selected ? 16 : 10));
        // For i = 3..1, each layer is shifted down by i and widened by i / 2 on each side. The
        // translucent layers add up to a darker core.
        painter.drawRoundedRect(r.translated(0, i).adjusted(-i / 2.0, 0, i / 2.0, i / 2.0), Radius + i, Radius + i);
    }
    QPainterPath body;
    body.addRoundedRect(r, Radius, Radius);
    painter.fillPath(body, CardFace);

    // Header stripe, clipped to the card's rounded top.
    painter.save();
    // Clipping to the card body makes the square gradient follow the rounded top corners.
    painter.setClipPath(body);
    const QRectF header(r.left(), r.top(), r.width(), HeaderHeight);
    QLinearGradient stripe(header.topLeft(), header.bottomLeft());
    stripe.setColorAt(0, selected ? AccentLight : HeaderTop);
    stripe.setColorAt(1, selected ? Accent : HeaderBottom);
    painter.fillRect(header, stripe);
    painter.setPen(selected ? Accent.darker(115) : CardBorder);
    painter.drawLine(header.bottomLeft(), header.bottomRight());
    painter.restore();

    // The border shows the selected state first, then hovered, then plain, and a selected card
    // gets a 2-pixel border.
    painter.setPen(QPen(selected ? Accent : hovered ? AccentLight
                                                    : CardBorder,
                        selected ? 2.0 : 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);

    QFont captionFont = font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(font().pointSizeF() + 1);
    painter.setFont(captionFont);
    painter.setPen(selected ? QColor(Qt::white) : ValueInk);
    // The caption is centred and elided to the header width minus the padding on both sides.
    painter.drawText(header.adjusted(Padding, 0, -Padding, 0), Qt::AlignCenter,
                     QFontMetrics(captionFont).elidedText(card.caption, Qt::ElideRight, int(header.width()) - 2 * Padding));

    painter.setFont(font());
    const QFontMetrics fm(font());
    int y = rect.top() + HeaderHeight + 4;
    for (int i = 0; i < m_items.size(); ++i, y += ItemHeight) {
        const QRect labelRect(rect.left() + Padding, y, m_labelWidth, ItemHeight);
        // The value takes what remains right of the label up to the padding. For a card at x 14
        // and 214 wide with an 80-pixel label, the value starts at 106 and is 227 − 12 − 105 = 110
        // wide.
        const QRect valueRect(labelRect.right() + 1, y, rect.right() - Padding - labelRect.right(), ItemHeight);
        painter.setPen(LabelInk);
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(m_items.at(i).label, Qt::ElideRight, labelRect.width() - 4));
        painter.setPen(ValueInk);
        // Guarded in case a card holds fewer values than there are items.
        const QString value = i < card.values.size() ? card.values.at(i) : QString();
        painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(value, Qt::ElideRight, valueRect.width()));
    }
}

} // namespace dw
