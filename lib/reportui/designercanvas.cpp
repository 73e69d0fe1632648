/*
 * Draws the selected report page of the designer document and edits it with the mouse and
 * keyboard. Positions are kept in page units and mapped to widget pixels by toWidget and toPage,
 * through an origin past the band caption strip and through the zoom factor. Painting lays out the
 * stacked bands with bandRect and overlays the vertical bands and captions. It then draws each
 * object through the report renderer on a painter set to page units, with outlines and handles on
 * top. A press chooses an insert, resize, move, band-height or selection gesture; moves update the
 * drag state that bandRect and objectPageRect read, and the release commits it as one change to
 * the document. documentChanged then revalidates the page, selection and size.
 */
#include "reportui/designercanvas.h"

#include "reportui/designerdocument.h"
#include "report/fr3codec.h"
#include "report/picturedata.h"
#include "report/prepared.h"
#include "report/render.h"
#include "report/renderfont.h"
#include "report/units.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace rpt {

namespace {

constexpr double stripWidth = 170; // band captions, in widget pixels
constexpr double pad = 16;         // around the paper, in widget pixels
// Side of each square resize handle, in widget pixels, because handleRects works on widget
// rectangles.
constexpr double handleSize = 6;
// How far, in widget pixels, the pointer may be from a band's bottom edge for bandEdgeAt to catch
// it.
constexpr double edgeTolerance = 3;

// Kinds are coloured in pairs: title with summary, header with footer, and the data bands
// together. Any other kind is grey.
QColor bandColour(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle:
    case BandKind::ReportSummary: return QColor(0xf4, 0xd9, 0xa8);
    case BandKind::PageHeader:
    case BandKind::PageFooter: return QColor(0xc9, 0xdc, 0xf0);
    case BandKind::MasterData:
    case BandKind::DetailData:
    case BandKind::SubdetailData: return QColor(0xcd, 0xe8, 0xc4);
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: return QColor(0xe6, 0xd0, 0xee);
    default: return QColor(0xdd, 0xdd, 0xdd);
    }
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("designerCanvas"));
    // Strong focus lets the arrow keys and Delete reach keyPressEvent; mouse tracking makes moves
    // without a button reach updateCursor.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    connect(&m_document, &DesignerDocument::reportChanged, this, &DesignerCanvas::documentChanged);
}

void DesignerCanvas::documentChanged()
{
    const Report& report = m_document.report();
    // When the page shown is gone or is no longer a report page, setPage moves to the first report
    // page.
    if (m_page >= report.pages.size() || report.pages[m_page].kind != PageKind::Report)
        setPage(m_page);
    // The selection is checked against the changed report and emitted only when validation altered
    // it.
    const DesignerRef valid = designeredits::validated(report, m_selection);
    if (!(valid == m_selection)) {
        m_selection = valid;
        emit selectionChanged(m_selection);
    }
    updateGeometry();
    // expandedTo only ever grows the widget after an edit; setZoom instead takes the size hint as
    // it is and can shrink it.
    resize(sizeHint().expandedTo(size()));
    update();
}

void DesignerCanvas::setSelection(const DesignerRef& ref)
{
    const DesignerRef valid = designeredits::validated(m_document.report(), ref);
    // Returning on an equal reference means that setting the current selection again emits
    // nothing.
    if (valid == m_selection)
        return;
    m_selection = valid;
    update();
    emit selectionChanged(m_selection);
}

void DesignerCanvas::setPage(int page)
{
    // Only report pages are laid out here; a data or dialog page gives way to the first report page.
    const Report& report = m_document.report();
    // Example: with pages Dialog, Report, Report, setPage(0) shows page 1. With no report page at
    // all, the given page is kept, raised to at least 0.
    if (page < 0 || page >= report.pages.size() || report.pages[page].kind != PageKind::Report)
        for (int i = 0; i < report.pages.size(); ++i)
            if (report.pages[i].kind == PageKind::Report) {
                page = i;
                break;
            }
    m_page = std::max(0, page);
    setSelection(DesignerRef{page, -1, -1});
    updateGeometry();
    update();
}

void DesignerCanvas::setZoom(double zoom)
{
    // The zoom is kept between a quarter and four times.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

void DesignerCanvas::setSnapToGrid(bool on)
{
    m_snap = on;
    update();
}

void DesignerCanvas::setInsertKind(std::optional<ObjectKind> kind)
{
    m_insertKind = kind;
    setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
}

double DesignerCanvas::snap(double value) const
{
    // Rounds to the nearest grid line: with m_grid 5, 12.4 becomes 10 and 12.6 becomes 15. With
    // snapping off the value passes through unchanged.
    return m_snap ? std::round(value / m_grid) * m_grid : value;
}

QPointF DesignerCanvas::origin() const
{
    // The paper's top-left corner in widget pixels, right of the caption strip and padding: (186,
    // 16).
    return QPointF(stripWidth + pad, pad);
}

QPointF DesignerCanvas::toWidget(const QPointF& p) const
{
    // Example: at zoom 2 the page point (10, 20) maps to (206, 56); toPage is the exact inverse.
    return origin() + p * m_zoom;
}

QPointF DesignerCanvas::toPage(const QPointF& w) const
{
    return (w - origin()) / m_zoom;
}

QRectF DesignerCanvas::paperRect() const
{
    const Report& report = m_document.report();
    if (m_page >= report.pages.size())
        return {};
    const Page& page = report.pages[m_page];
    double width = page.width, height = page.height;
    // A landscape page given in portrait dimensions is turned.
    if (page.orientation == Orientation::Landscape && width < height)
        std::swap(width, height);
    // The paper grows when the margins and stacked bands need more than the page height. With
    // height 297, margins of 10 and 10 and bands totalling 300, the paper is 320 tall. Vertical
    // bands do not count.
    double bottom = page.margins.top + page.margins.bottom;
    for (const Band& band : page.bands)
        if (!report.isVertical(band))
            bottom += band.height;
    return QRectF(0, 0, width, std::max(height, bottom));
}

QRectF DesignerCanvas::bandRect(int index) const
{
    const Report& report = m_document.report();
    if (m_page >= report.pages.size() || index < 0 || index >= report.pages[m_page].bands.size())
        return {};
    const Page& page = report.pages[m_page];
    const QRectF paper = paperRect();
    const double left = page.margins.left;
    const double printable = paper.width() - left - page.margins.right;
    double y = page.margins.top;
    // Stacked bands are laid top to bottom from the top margin in layout order. The band being
    // height-dragged uses its live height, so the bands below it follow the pointer.
    for (int i : designeredits::stackedBands(report, m_page)) {
        const Band& band = page.bands[i];
        if (i == index) {
            // A band with no width of its own spans the printable width between the margins.
            const double width = band.width > 0 ? band.width : printable;
            const double height = (m_drag == Drag::BandHeight && m_dragBand == i) ? m_dragBandHeight : band.height;
            return QRectF(left + band.left, y, width, height);
        }
        y += (m_drag == Drag::BandHeight && m_dragBand == i) ? m_dragBandHeight : band.height;
    }
    // A vertical band is a column standing across the stacked bands.
    const Band& vertical = page.bands[index];
    // Reaching here means the index is not a stacked band. The column runs from the top margin
    // over all stacked bands, or takes its own height when there are none.
    const double stacked = y - page.margins.top;
    return QRectF(left + vertical.left, page.margins.top, vertical.width, stacked > 0 ? stacked : vertical.height);
}

QRectF DesignerCanvas::objectPageRect(const DesignerRef& ref) const
{
    const Object* o = designeredits::object(m_document.report(), ref);
    if (!o || ref.page != m_page)
        return {};
    // While the selected object is dragged its live rectangle is used, so the object and its
    // outline follow the pointer before anything is committed.
    QRectF r = (m_dragRect && ref == m_selection) ? *m_dragRect : o->rect;
    // A table states only its corner: it takes the room of its cells.
    if (r.isEmpty())
        for (const Object& cell : fr3TableCells(*o))
            r = r.united(cell.rect.translated(r.topLeft() - o->rect.topLeft()));
    // Table cells are shifted by however far a drag has moved the table. The rectangle,
    // band-relative until here, is then moved into page units by the band's top-left.
    return r.translated(bandRect(ref.band).topLeft());
}

QSize DesignerCanvas::sizeHint() const
{
    const QRectF paper = paperRect();
    // Caption strip, padding on both sides and the zoomed paper: a paper 210 wide at zoom 1 gives
    // 412 pixels.
    return QSize(int(stripWidth + 2 * pad + paper.width() * m_zoom), int(2 * pad + paper.height() * m_zoom));
}

QImage DesignerCanvas::pictureOf(const Object& object)
{
    if (object.image.isEmpty())
        return {};
    // Decoded images are cached by their bytes, so each picture is decoded once however often it
    // is painted. Bytes that do not decode are cached as a null image.
    auto it = m_pictures.find(object.image);
    if (it == m_pictures.end())
        it = m_pictures.insert(object.image, QImage::fromData(object.image));
    return *it;
}

// Draws one template object through the renderer, as a one-object page: the design page shows
// exactly what the printed page will, the texts being the template's own (expressions as text).
void DesignerCanvas::paintObject(QPainter& painter, const Object& object, const QRectF& pageRect)
{
    // The renderer takes a prepared report; this one holds a single style and a single placed
    // object built from the template object, with extras and itemExtras emptied.
    PreparedReport single;
    single.format = m_document.report().format;
    PlacedStyle style;
    style.object = object;
    style.object.extras = {};
    style.object.itemExtras = {};
    style.picture = pictureOf(object);
    const TextGaps gaps = textGaps(object, single.format);
    style.gapX = gaps.x;
    style.gapY = gaps.y;
    single.styles.push_back(std::move(style));
    PreparedPage page;
    // pageRect is already in page units, because paintEvent scales the painter before calling
    // this.
    page.size = paperRect().size();
    PlacedObject placed;
    placed.rect = pageRect;
    placed.text = object.text;
    page.objects.push_back(placed);
    paintPage(painter, single, page);
}

void DesignerCanvas::paintBandStrip(QPainter& painter)
{
    const Report& report = m_document.report();
    const Page& page = report.pages[m_page];
    for (int i = 0; i < page.bands.size(); ++i) {
        const Band& band = page.bands[i];
        if (report.isVertical(band))
            continue; // named at the top of its column
        const QRectF r = bandRect(i);
        const QPointF topLeft = toWidget(r.topLeft());
        // Captions are at least 18 pixels tall so that thin or zero-height bands stay readable,
        // even if a caption then reaches past its band.
        const QRectF caption(4, topLeft.y(), stripWidth - 8, std::max(r.height() * m_zoom, 18.0));
        const bool selected = m_selection.band == i && m_selection.page == m_page;
        painter.setPen(selected ? QColor(0x2f, 0x5f, 0xb3) : QColor(0x88, 0x88, 0x88));
        painter.setBrush(selected ? bandColour(band.kind).darker(115) : bandColour(band.kind));
        painter.drawRect(caption.adjusted(0, 0, 0, -1));
        painter.setPen(Qt::black);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        // The name with the band's data set or group expression, then its kind when there is room.
        QString detail = band.dataSet;
        // A group expression, when the band has one, is shown in place of the data set.
        const QString expression = report.groupExpression(band);
        if (!expression.isEmpty())
            detail = expression;
        const QString heading = detail.isEmpty() ? band.name : band.name + QStringLiteral(": ") + detail;
        const QRectF textRect = caption.adjusted(5, 2, -4, -2);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(heading, Qt::ElideRight, int(textRect.width())));
        painter.setFont(font());
        // The kind line is drawn only when the caption is taller than 32 pixels, 15 pixels below
        // the heading.
        if (caption.height() > 32)
            painter.drawText(textRect.adjusted(0, 15, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             designeredits::bandKindCaption(band.kind));
    }
}

// Vertical bands as see-through columns over the stacked bands, each named at its top.
void DesignerCanvas::paintVerticalBands(QPainter& painter)
{
    const Report& report = m_document.report();
    const Page& page = report.pages[m_page];
    for (int i = 0; i < page.bands.size(); ++i) {
        const Band& band = page.bands[i];
        if (!report.isVertical(band))
            continue;
        const QRectF r = bandRect(i);
        const QRectF w(toWidget(r.topLeft()), r.size() * m_zoom);
        QColor fill = bandColour(band.kind);
        // Alpha 90 keeps the stacked bands and objects beneath visible.
        fill.setAlpha(90);
        painter.fillRect(w, fill);
        const bool selected = m_selection.band == i && m_selection.page == m_page;
        painter.setPen(QPen(selected ? QColor(0x2f, 0x5f, 0xb3) : bandColour(band.kind).darker(140), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(w);
        painter.setPen(Qt::black);
        const QRectF caption = w.adjusted(3, 2, -3, 0);
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(band.name, Qt::ElideRight, int(caption.width())));
    }
}

void DesignerCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xe4, 0xe6, 0xea));
    painter.fillRect(QRectF(0, 0, stripWidth, height()), QColor(0xd6, 0xd9, 0xde));
    const Report& report = m_document.report();
    if (m_page >= report.pages.size())
        return;
    const Page& page = report.pages[m_page];
    const QRectF paper = paperRect();
    const QRectF paperWidget(toWidget(paper.topLeft()), paper.size() * m_zoom);
    // A shadow offset by 3 pixels, with the white paper drawn over it.
    painter.fillRect(paperWidget.translated(3, 3), QColor(0, 0, 0, 50));
    painter.fillRect(paperWidget, Qt::white);

    // Margins, bands with their grid, then the objects in page coordinates.
    QPen marginPen(QColor(0xb0, 0xb8, 0xc8), 1, Qt::DashLine);
    painter.setPen(marginPen);
    painter.drawRect(QRectF(toWidget(QPointF(page.margins.left, page.margins.top)),
                            toWidget(QPointF(paper.width() - page.margins.right, paper.height() - page.margins.bottom))));
    for (int i = 0; i < page.bands.size(); ++i) {
        if (report.isVertical(page.bands[i]))
            continue;
        const QRectF r = bandRect(i);
        const QRectF w(toWidget(r.topLeft()), r.size() * m_zoom);
        painter.fillRect(w, bandColour(page.bands[i].kind).lighter(118));
        // Grid dots are drawn only with snapping on and when a grid step is at least 3 pixels at
        // this zoom. They mark every second grid line, so with m_grid 5 a dot falls every 10 page
        // units.
        if (m_snap && m_grid * m_zoom >= 3) {
            painter.setPen(QColor(0xa8, 0xb0, 0xbc));
            const double step = m_grid * 2;
            for (double y = 0; y < r.height(); y += step)
                for (double x = 0; x < r.width(); x += step)
                    painter.drawPoint(toWidget(r.topLeft() + QPointF(x, y)));
        }
        painter.setPen(QPen(QColor(0x6c, 0x7a, 0x90), 1));
        painter.drawLine(w.bottomLeft(), w.bottomRight());
    }
    paintVerticalBands(painter);
    paintBandStrip(painter);

    // Objects are drawn with the painter moved to the origin and scaled by the zoom, so their
    // rectangles stay in page units; restore returns to widget pixels for the outlines.
    painter.save();
    painter.translate(origin());
    painter.scale(m_zoom, m_zoom);
    // Painting follows storage order, so a band's later objects cover its earlier ones; objectAt
    // and reorderSelection follow the same rule.
    for (int b = 0; b < page.bands.size(); ++b) {
        const Band& band = page.bands[b];
        for (int o = 0; o < band.objects.size(); ++o) {
            const DesignerRef ref{m_page, b, o};
            const Object& object = band.objects[o];
            const QRectF r = objectPageRect(ref);
            if (object.kind == ObjectKind::Unknown) {
                // A table shows its cells where they print.
                const QList<Object> cells = fr3TableCells(object);
                for (const Object& cell : cells)
                    paintObject(painter, cell, cell.rect.translated(r.topLeft() - object.rect.topLeft()));
                if (!cells.isEmpty())
                    continue;
                // An Unknown object without cells is hatched and labelled with its class name.
                painter.fillRect(r, QBrush(QColor(0x99, 0x99, 0x99), Qt::BDiagPattern));
                painter.setPen(Qt::darkGray);
                painter.drawText(r, Qt::AlignCenter, object.className);
                continue;
            }
            paintObject(painter, object, r);
            // A picture without image data draws nothing, so a placeholder word marks it.
            if (object.kind == ObjectKind::Picture && object.image.isEmpty()) {
                painter.setPen(QColor(0x90, 0x98, 0xa8));
                painter.drawText(r, Qt::AlignCenter, tr("(picture)"));
            }
        }
    }
    painter.restore();

    // Outlines of every object, so that those without frame lines can be seen, and the handles
    // of the selected one.
    painter.setBrush(Qt::NoBrush);
    for (int b = 0; b < page.bands.size(); ++b)
        for (int o = 0; o < page.bands[b].objects.size(); ++o) {
            const QRectF r = objectPageRect(DesignerRef{m_page, b, o});
            const QRectF w(toWidget(r.topLeft()), r.size() * m_zoom);
            painter.setPen(QPen(QColor(0x9a, 0xa4, 0xb4), 1, Qt::DotLine));
            painter.drawRect(w);
        }
    // A selected object gets a dashed outline and eight handles; otherwise a selected band gets a
    // 2-pixel frame.
    if (m_selection.hasObject() && m_selection.page == m_page) {
        const QRectF r = objectPageRect(m_selection);
        const QRectF w(toWidget(r.topLeft()), r.size() * m_zoom);
        painter.setPen(QPen(QColor(0x2f, 0x5f, 0xb3), 1, Qt::DashLine));
        painter.drawRect(w);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0x2f, 0x5f, 0xb3));
        for (const QRectF& h : handleRects(w))
            painter.drawRect(h);
    } else if (m_selection.hasBand() && m_selection.page == m_page) {
        const QRectF r = bandRect(m_selection.band);
        painter.setPen(QPen(QColor(0x2f, 0x5f, 0xb3), 2));
        painter.drawRect(QRectF(toWidget(r.topLeft()), r.size() * m_zoom));
    }
}

QList<QRectF> DesignerCanvas::handleRects(const QRectF& w) const
{
    // handleAt turns the index straight into a Handle, so this order must match the Handle values.
    const QPointF points[8] = {w.topLeft(), QPointF(w.center().x(), w.top()), w.topRight(),
                               QPointF(w.right(), w.center().y()), w.bottomRight(),
                               QPointF(w.center().x(), w.bottom()), w.bottomLeft(), QPointF(w.left(), w.center().y())};
    QList<QRectF> result;
    for (const QPointF& p : points)
        result.append(QRectF(p - QPointF(handleSize / 2, handleSize / 2), QSizeF(handleSize, handleSize)));
    return result;
}

DesignerCanvas::Handle DesignerCanvas::handleAt(const QPointF& widgetPoint) const
{
    if (!m_selection.hasObject() || m_selection.page != m_page)
        return HandleNone;
    const QRectF r = objectPageRect(m_selection);
    const QList<QRectF> handles = handleRects(QRectF(toWidget(r.topLeft()), r.size() * m_zoom));
    for (int i = 0; i < handles.size(); ++i)
        if (handles[i].adjusted(-2, -2, 2, 2).contains(widgetPoint))
            return Handle(i);
    return HandleNone;
}

DesignerRef DesignerCanvas::objectAt(const QPointF& pagePoint) const
{
    const Report& report = m_document.report();
    const Page& page = report.pages[m_page];
    // The bands laid out last are on top; within a band, the last object.
    const QList<int> order = designeredits::bandOrder(report, m_page);
    for (auto b = order.rbegin(); b != order.rend(); ++b)
        for (int o = int(page.bands[*b].objects.size()) - 1; o >= 0; --o) {
            const DesignerRef ref{m_page, *b, o};
            QRectF r = objectPageRect(ref).normalized();
            // Lines are thin: give them a few pixels to be caught by.
            if (r.width() < 4) r.adjust(-2, 0, 2, 0);
            if (r.height() < 4) r.adjust(0, -2, 0, 2);
            if (r.contains(pagePoint))
                return ref;
        }
    // When nothing is hit, the answer is the page with no band and no object.
    return DesignerRef{m_page, -1, -1};
}

// The stacked band under the point; a vertical band only where no stacked band is.
int DesignerCanvas::bandAt(const QPointF& pagePoint) const
{
    for (int i : designeredits::bandOrder(m_document.report(), m_page))
        if (bandRect(i).contains(pagePoint))
            return i;
    return -1;
}

int DesignerCanvas::bandEdgeAt(const QPointF& widgetPoint) const
{
    for (int i : designeredits::stackedBands(m_document.report(), m_page)) {
        const QRectF r = bandRect(i);
        const QPointF bottom = toWidget(r.bottomLeft());
        const double right = toWidget(r.bottomRight()).x();
        // Catches points within 3 pixels of a stacked band's bottom, anywhere from the widget's
        // left edge (caption strip included) to the band's right edge.
        if (std::abs(widgetPoint.y() - bottom.y()) <= edgeTolerance && widgetPoint.x() >= 0 && widgetPoint.x() <= right)
            return i;
    }
    return -1;
}

void DesignerCanvas::updateCursor(const QPointF& widgetPoint)
{
    // Insert mode shows the cross everywhere; otherwise handles come first, then band edges, then
    // objects.
    if (m_insertKind) {
        setCursor(Qt::CrossCursor);
        return;
    }
    switch (handleAt(widgetPoint)) {
    case TopLeft:
    case BottomRight: setCursor(Qt::SizeFDiagCursor); return;
    case TopRight:
    case BottomLeft: setCursor(Qt::SizeBDiagCursor); return;
    case Top:
    case Bottom: setCursor(Qt::SizeVerCursor); return;
    case Left:
    case Right: setCursor(Qt::SizeHorCursor); return;
    case HandleNone: break;
    }
    if (bandEdgeAt(widgetPoint) >= 0)
        setCursor(Qt::SplitVCursor);
    else if (objectAt(toPage(widgetPoint)).hasObject())
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken on any press so that the arrow keys then act on the selection.
    setFocus();
    if (event->button() != Qt::LeftButton || m_page >= m_document.report().pages.size())
        return;
    const QPointF w = event->position();
    const QPointF p = toPage(w);
    // Kept in page units; mouseMoveEvent measures drags from it.
    m_dragStart = p;

    if (m_insertKind) {
        const int band = bandAt(p);
        if (band < 0)
            return;
        // The position is relative to the band and is snapped. A click outside every band inserts
        // nothing and stays in insert mode.
        const QPointF at = p - bandRect(band).topLeft();
        QSizeF size(120, 20);
        if (*m_insertKind == ObjectKind::Picture) size = QSizeF(80, 80);
        if (*m_insertKind == ObjectKind::Line) size = QSizeF(120, 0);
        if (*m_insertKind == ObjectKind::Shape) size = QSizeF(80, 40);
        Report changed = m_document.report();
        const DesignerRef ref = designeredits::addObject(changed, DesignerRef{m_page, band, -1}, *m_insertKind,
                                                         QRectF(QPointF(snap(at.x()), snap(at.y())), size));
        const ObjectKind kind = *m_insertKind;
        // Insert mode ends after one object, before the change is made.
        setInsertKind(std::nullopt);
        m_document.change(tr("Insert %1").arg(designeredits::objectKindCaption(kind).toLower()), changed);
        setSelection(ref);
        emit insertFinished();
        return;
    }

    // Handles are tried before the hit test, so a handle sticking out of the selected object still
    // starts a resize.
    const Handle handle = handleAt(w);
    if (handle != HandleNone) {
        m_drag = Drag::Resize;
        m_handle = handle;
        m_dragOriginal = designeredits::object(m_document.report(), m_selection)->rect;
        return;
    }
    const DesignerRef hit = objectAt(p);
    if (hit.hasObject()) {
        setSelection(hit);
        m_drag = Drag::Move;
        m_dragOriginal = designeredits::object(m_document.report(), hit)->rect;
        return;
    }
    // An object lying over a band's bottom edge takes the press; the edge is used only where no
    // object is.
    const int edge = bandEdgeAt(w);
    if (edge >= 0) {
        setSelection(DesignerRef{m_page, edge, -1});
        m_drag = Drag::BandHeight;
        m_dragBand = edge;
        // The drag starts from the stored height; bandRect uses m_dragBandHeight for this band
        // until release.
        m_dragBandHeight = m_document.report().pages[m_page].bands[edge].height;
        return;
    }
    // A click on a band's caption or body selects the band.
    int band = bandAt(p);
    // A press in the caption strip finds the stacked band by its vertical span alone. If nothing
    // matches, band stays -1 and the selection falls back to the page.
    if (band < 0 && w.x() < stripWidth)
        for (int i : designeredits::stackedBands(m_document.report(), m_page)) {
            const QRectF r = bandRect(i);
            if (p.y() >= r.top() && p.y() < r.bottom())
                band = i;
        }
    setSelection(DesignerRef{m_page, band, -1});
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF w = event->position();
    if (m_drag == Drag::None) {
        updateCursor(w);
        return;
    }
    // The pointer's offset since the press, in page units.
    const QPointF d = toPage(w) - m_dragStart;
    if (m_drag == Drag::Move) {
        QRectF r = m_dragOriginal;
        // The moved rectangle keeps its size; only its new top-left is snapped.
        r.moveTopLeft(QPointF(snap(r.left() + d.x()), snap(r.top() + d.y())));
        m_dragRect = r;
    } else if (m_drag == Drag::Resize) {
        double l = m_dragOriginal.left(), t = m_dragOriginal.top(), r = m_dragOriginal.right(), b = m_dragOriginal.bottom();
        if (m_handle == TopLeft || m_handle == Left || m_handle == BottomLeft) l = snap(l + d.x());
        if (m_handle == TopRight || m_handle == Right || m_handle == BottomRight) r = snap(r + d.x());
        if (m_handle == TopLeft || m_handle == Top || m_handle == TopRight) t = snap(t + d.y());
        if (m_handle == BottomLeft || m_handle == Bottom || m_handle == BottomRight) b = snap(b + d.y());
        // Only the sides the handle owns move, each snapped. min and max flip the rectangle rather
        // than inverting it, so dragging the left edge of 10..50 by +60 gives 50..70.
        m_dragRect = QRectF(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r), std::max(t, b)));
    } else if (m_drag == Drag::BandHeight) {
        const Band& band = m_document.report().pages[m_page].bands[m_dragBand];
        // The height never goes below zero; updateGeometry tells the layout that the paper, and so
        // the size hint, may have changed.
        m_dragBandHeight = std::max(0.0, snap(band.height + d.y()));
        updateGeometry();
    }
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent*)
{
    const Drag drag = m_drag;
    // The drag state is cleared before committing, so the repaint that follows the change uses the
    // stored geometry.
    m_drag = Drag::None;
    // A press without movement leaves m_dragRect empty, so a click on an object selects it without
    // recording a change.
    if ((drag == Drag::Move || drag == Drag::Resize) && m_dragRect) {
        const QRectF r = *m_dragRect;
        m_dragRect.reset();
        Report changed = m_document.report();
        if (Object* o = designeredits::object(changed, m_selection)) {
            o->rect = r;
            m_document.change(drag == Drag::Move ? tr("Move %1").arg(o->name)
                                                 : tr("Resize %1").arg(o->name),
                              changed);
        }
    } else if (drag == Drag::BandHeight) {
        Report changed = m_document.report();
        // Writes m_dragBandHeight, which is still the stored height if the pointer did not move.
        designeredits::setBandHeight(changed, DesignerRef{m_page, m_dragBand, -1}, m_dragBandHeight);
        m_dragBand = -1;
        m_document.change(tr("Band height"), changed);
    }
    m_dragRect.reset();
    update();
}

void DesignerCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // Only objects get a menu. The hit becomes the selection first, so the actions apply to it.
    const DesignerRef hit = objectAt(toPage(event->pos()));
    if (!hit.hasObject())
        return;
    setSelection(hit);
    QMenu menu(this);
    menu.addAction(tr("Bring to front"), this, [this] { reorderSelection(true); });
    menu.addAction(tr("Send to back"), this, [this] { reorderSelection(false); });
    menu.addSeparator();
    menu.addAction(tr("Delete"), this, &DesignerCanvas::deleteSelection);
    menu.exec(event->globalPos());
}

void DesignerCanvas::reorderSelection(bool toFront)
{
    Report changed = m_document.report();
    if (!designeredits::object(changed, m_selection))
        return;
    QList<Object>& objects = changed.pages[m_selection.page].bands[m_selection.band].objects;
    // Later objects are painted over earlier ones and are found first by objectAt, so the end of
    // the list is the front.
    const Object moved = objects.takeAt(m_selection.object);
    if (toFront)
        objects.append(moved);
    else
        objects.prepend(moved);
    // The selection follows the object to its new index.
    const DesignerRef ref{m_selection.page, m_selection.band, toFront ? int(objects.size()) - 1 : 0};
    m_document.change(toFront ? tr("Bring to front") : tr("Send to back"), changed);
    setSelection(ref);
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const DesignerRef hit = objectAt(toPage(event->position()));
    const Object* o = designeredits::object(m_document.report(), hit);
    // Only text objects answer a double-click, by emitting textEditRequested.
    if (o && o->kind == ObjectKind::Text) {
        setSelection(hit);
        emit textEditRequested();
    }
}

void DesignerCanvas::nudgeSelection(int dx, int dy, bool resize, bool fine)
{
    Report changed = m_document.report();
    Object* o = designeredits::object(changed, m_selection);
    if (!o)
        return;
    // Control, or snapping off, moves by one page unit; otherwise the step is one grid step.
    const double step = (fine || !m_snap) ? 1.0 : m_grid;
    QRectF r = o->rect;
    // Only the side that the key moves changes; it lands on the grid.
    auto stepped = [&](double value, int delta) { return (fine || !m_snap) ? value + delta * step : snap(value + delta * step); };
    // Sizes never go below zero. With the grid on, a left of 12 moved right with m_grid 5 gives
    // 17, snapped to 15, so an off-grid side lands on the grid.
    if (resize) {
        if (dx) r.setWidth(std::max(0.0, stepped(r.width(), dx)));
        if (dy) r.setHeight(std::max(0.0, stepped(r.height(), dy)));
    } else {
        if (dx) r.moveLeft(stepped(r.left(), dx));
        if (dy) r.moveTop(stepped(r.top(), dy));
    }
    o->rect = r;
    // Successive presses on the same object and action share this key: "move:" or "size:" followed
    // by the object's name.
    const QString key = (resize ? QStringLiteral("size:") : QStringLiteral("move:")) + o->name;
    m_document.change(resize ? tr("Resize %1").arg(o->name) : tr("Move %1").arg(o->name),
                      changed, key);
}

void DesignerCanvas::deleteSelection()
{
    if (!m_selection.hasObject())
        return;
    Report changed = m_document.report();
    // The name is read before the object is removed, for use in the caption.
    const QString name = designeredits::object(changed, m_selection)->name;
    designeredits::deleteObject(changed, m_selection);
    // Only the object is deselected; its band stays selected.
    m_selection.object = -1;
    m_document.change(tr("Delete %1").arg(name), changed);
    emit selectionChanged(m_selection);
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event)
{
    // Shift turns the arrows from moving into resizing, and Control makes the step one unit.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool fine = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: nudgeSelection(-1, 0, shift, fine); return;
    case Qt::Key_Right: nudgeSelection(1, 0, shift, fine); return;
    case Qt::Key_Up: nudgeSelection(0, -1, shift, fine); return;
    case Qt::Key_Down: nudgeSelection(0, 1, shift, fine); return;
    case Qt::Key_Delete: deleteSelection(); return;
    // Escape leaves insert mode; otherwise it goes to QWidget like every other key.
    case Qt::Key_Escape:
        if (m_insertKind) {
            setInsertKind(std::nullopt);
            emit insertFinished();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rpt
