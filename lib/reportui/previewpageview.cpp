/*
 * Draws one prepared page centred on a grey border at a zoom scale, and turns mouse input into
 * either viewer callbacks or direct edits of the prepared pages. Widget and page coordinates
 * convert through pageRectInWidget and m_scale. Outside editing, moves and presses pass the hit
 * object's userData, or none, to the installed handlers, which choose the cursor and whether the
 * object is highlighted. In editing mode a press selects an object or grabs its resize handle,
 * dragging rewrites its rect and emits edited, and a double click on a text object replaces its
 * text through m_textEditor.
 */
#include "previewpageview.h"

#include "report/render.h"

#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>

namespace rpt {

namespace {
constexpr int Border = 12;      // grey space around the paper, in widget pixels
// Being in page units, the handle grows with the zoom; the grab area is a square twice this size
// centred on the corner, while the drawn square is this size.
constexpr double Handle = 6;    // size of the resize handle, in page units
} // namespace

PreviewPageView::PreviewPageView(PreparedReport& report, QWidget* parent)
    : QWidget(parent), m_report(report)
{
    setObjectName(QStringLiteral("pageView"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Default editor: a modal multi-line dialog seeded with the old text; cancelling returns no
    // value, so the object keeps its text.
    m_textEditor = [this](const QString& old) -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getMultiLineText(this, tr("Text"), tr("Text:"), old, &ok);
        if (!ok)
            return std::nullopt;
        return t;
    };
}

void PreviewPageView::setPage(int index)
{
    if (m_report.pages.empty())
        return;
    // Out-of-range indices clamp, e.g. 7 on a five-page report shows page 4; highlight and
    // selection are cleared because they index the previous page's objects.
    m_page = std::clamp(index, 0, int(m_report.pages.size()) - 1);
    m_highlight = -1;
    m_selected = -1;
    updateGeometry();
    resize(sizeHint());
    update();
}

void PreviewPageView::setScale(double s)
{
    // The floor of 0.05 keeps the page from collapsing and keeps toPage from dividing by zero.
    m_scale = std::max(0.05, s);
    updateGeometry();
    resize(sizeHint());
    update();
}

void PreviewPageView::setEditing(bool on)
{
    m_editing = on;
    m_selected = -1;
    m_highlight = -1;
    unsetCursor();
    update();
}

void PreviewPageView::setFound(int page, int object)
{
    m_foundPage = page;
    m_foundObject = object;
    update();
}

QSize PreviewPageView::sizeHint() const
{
    if (m_report.pages.empty())
        return {200, 200};
    // Example: a 600x800 page at scale 0.5 gives 300x400, plus a 12-pixel border on each side, so
    // 324x424.
    const QSizeF s = m_report.pages[std::size_t(m_page)].size * m_scale;
    return QSize(int(s.width()) + 2 * Border, int(s.height()) + 2 * Border);
}

QRectF PreviewPageView::pageRectInWidget() const
{
    if (m_report.pages.empty())
        return {};
    const QSizeF s = m_report.pages[std::size_t(m_page)].size * m_scale;
    // Centred when the widget is wider than the page, otherwise pinned at the left border.
    const double x = std::max<double>(Border, (width() - s.width()) / 2);
    return QRectF(QPointF(x, Border), s);
}

QPointF PreviewPageView::toPage(const QPoint& p) const
{
    const QRectF r = pageRectInWidget();
    // Inverse of toWidget: with the page at x 12 and scale 2, widget x 112 maps to page x 50.
    return QPointF((p.x() - r.left()) / m_scale, (p.y() - r.top()) / m_scale);
}

QPoint PreviewPageView::toWidget(const QPointF& p) const
{
    const QRectF r = pageRectInWidget();
    return QPoint(int(r.left() + p.x() * m_scale), int(r.top() + p.y() * m_scale));
}

int PreviewPageView::objectAt(const QPoint& widgetPos) const
{
    if (m_report.pages.empty())
        return -1;
    const QPointF p = toPage(widgetPos);
    const auto& objects = m_report.pages[std::size_t(m_page)].objects;
    // Searching from the last object down lets the one drawn on top win where rects overlap;
    // normalized lets rects with negative width or height still be hit.
    for (int i = int(objects.size()) - 1; i >= 0; --i)
        if (objects[std::size_t(i)].rect.normalized().contains(p))
            return i;
    return -1;
}

bool PreviewPageView::nearResizeHandle(const QPointF& p) const
{
    if (m_selected < 0)
        return false;
    const QRectF r = m_report.pages[std::size_t(m_page)].objects[std::size_t(m_selected)].rect;
    return QRectF(r.bottomRight() - QPointF(Handle, Handle), QSizeF(2 * Handle, 2 * Handle)).contains(p);
}

void PreviewPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (m_report.pages.empty())
        return;
    const QRectF target = pageRectInWidget();
    const PreparedPage& page = m_report.pages[std::size_t(m_page)];
    paintPageInto(painter, m_report, page, target);
    painter.translate(target.topLeft());
    painter.scale(m_scale, m_scale);
    auto outline = [&](int index, const QColor& fill, const QColor& line) {
        if (index < 0 || index >= int(page.objects.size()))
            return;
        const QRectF r = page.objects[std::size_t(index)].rect;
        painter.fillRect(r, fill);
        QPen pen(line);
        pen.setCosmetic(true);
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(r);
    };
    // Drawn in order found, hover, selection, so the selection outline ends on top.
    if (m_foundPage == m_page)
        outline(m_foundObject, QColor(255, 200, 0, 70), QColor(230, 120, 0));
    outline(m_highlight, QColor(0, 120, 255, 50), QColor(0, 90, 220));
    if (m_editing && m_selected >= 0) {
        outline(m_selected, QColor(0, 0, 0, 0), QColor(0, 0, 200));
        const QRectF r = page.objects[std::size_t(m_selected)].rect;
        painter.fillRect(QRectF(r.bottomRight() - QPointF(Handle / 2, Handle / 2), QSizeF(Handle, Handle)), QColor(0, 0, 200));
    }
}

void PreviewPageView::mouseMoveEvent(QMouseEvent* e)
{
    if (m_report.pages.empty())
        return;
    const QPointF p = toPage(e->position().toPoint());
    if (m_editing) {
        if (m_drag != Drag::None && m_selected >= 0) {
            QRectF& r = m_report.pages[std::size_t(m_page)].objects[std::size_t(m_selected)].rect;
            // Each step works from the rect captured at the press, not the previous step, so
            // errors do not add up; resizing keeps the top-left and floors width and height at 2
            // page units.
            const QPointF delta = p - m_dragStart;
            if (m_drag == Drag::Move)
                r = m_rectAtStart.translated(delta);
            else
                r = QRectF(m_rectAtStart.topLeft(), QSizeF(std::max(2.0, m_rectAtStart.width() + delta.x()),
                                                          std::max(2.0, m_rectAtStart.height() + delta.y())));
            update();
            emit edited();
        } else {
            // With no drag, the cursor shows what a press would do: resize on the handle, move
            // over an object, arrow elsewhere.
            setCursor(nearResizeHandle(p) ? Qt::SizeFDiagCursor : (objectAt(e->position().toPoint()) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor));
        }
        return;
    }
    const int index = objectAt(e->position().toPoint());
    std::optional<qint32> userData;
    if (index >= 0)
        userData = m_report.pages[std::size_t(m_page)].objects[std::size_t(index)].userData;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    bool highlight = false;
    // The handler sees userData only when an object is under the mouse and may change the cursor
    // and highlight, which default to the arrow and no highlight.
    if (m_moveHandler)
        m_moveHandler(userData, cursor, highlight);
    setCursor(cursor);
    const int wanted = highlight ? index : -1;
    // Repaints only when the highlighted object changes.
    if (wanted != m_highlight) {
        m_highlight = wanted;
        update();
    }
}

void PreviewPageView::mousePressEvent(QMouseEvent* e)
{
    if (m_report.pages.empty())
        return;
    const int index = objectAt(e->position().toPoint());
    if (m_editing) {
        const QPointF p = toPage(e->position().toPoint());
        if (e->button() == Qt::LeftButton) {
            // The handle is checked before hit testing, so the selected object's corner still
            // resizes it even where another object lies on top or the corner is outside the
            // object.
            if (nearResizeHandle(p)) {
                m_drag = Drag::Resize;
            } else {
                // A press on empty space clears the selection and starts no drag.
                m_selected = index;
                m_drag = index >= 0 ? Drag::Move : Drag::None;
            }
            if (m_selected >= 0) {
                m_dragStart = p;
                m_rectAtStart = m_report.pages[std::size_t(m_page)].objects[std::size_t(m_selected)].rect;
            }
            update();
        }
        return;
    }
    std::optional<qint32> userData;
    if (index >= 0)
        userData = m_report.pages[std::size_t(m_page)].objects[std::size_t(index)].userData;
    if (m_pressHandler)
        m_pressHandler(userData, e->button(), e->modifiers(), false);
}

void PreviewPageView::mouseReleaseEvent(QMouseEvent*)
{
    // Ends any drag; the selection stays.
    m_drag = Drag::None;
}

void PreviewPageView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (m_report.pages.empty())
        return;
    const int index = objectAt(e->position().toPoint());
    if (!m_editing) {
        std::optional<qint32> userData;
        if (index >= 0)
            userData = m_report.pages[std::size_t(m_page)].objects[std::size_t(index)].userData;
        if (m_pressHandler)
            m_pressHandler(userData, e->button(), e->modifiers(), true);
        return;
    }
    if (index < 0 || !m_textEditor)
        return;
    PlacedObject& o = m_report.pages[std::size_t(m_page)].objects[std::size_t(index)];
    // Only objects whose style kind is Text can be edited this way.
    if (m_report.styleOf(o).object.kind != ObjectKind::Text)
        return;
    if (auto text = m_textEditor(o.text)) {
        o.text = *text;
        update();
        emit edited();
    }
}

void PreviewPageView::leaveEvent(QEvent*)
{
    // Drops the hover highlight once the mouse leaves the widget.
    if (m_highlight >= 0) {
        m_highlight = -1;
        update();
    }
}

} // namespace rpt
