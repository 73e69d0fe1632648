#include "paginator.h"

#include "report/htmltext.h"
#include "report/renderfont.h"
#include "report/textsplit.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace rpt::prep {

namespace {

// The width a text object's lines wrap to, as preparation measures it; 0: no wrapping.
double textWrapWidth(const Object& o, const QRectF& rect, const TextGaps& gaps)
{
    return o.wordWrap ? std::max(1.0, rect.width() - 2 * gaps.x) : 0;
}

} // namespace

void Paginator::startPass(bool finalPass)
{
    m_finalPass = finalPass;
    m_out.pages.clear();
    m_out.pictures.clear();
    m_pageNo = 0;
    m_lastPage = false;
    m_pendingInUse = false;
    m_blocks = 0;
    m_moved.clear();
    m_repeatedPrinted.clear();
}

bool Paginator::movesAlong(const Band& band) const
{
    if (!m_blockMoving)
        return false;
    const auto printed = m_repeatedPrinted.find(&band);
    return printed != m_repeatedPrinted.end() && printed->second.pageNo == m_keep.pageNo && printed->second.top >= m_keep.top - 0.01;
}

void Paginator::breakBeforeMovedBlocks()
{
    m_breaks.insert(m_breaks.end(), m_moved.begin(), m_moved.end());
    std::sort(m_breaks.begin(), m_breaks.end());
    m_breaks.erase(std::unique(m_breaks.begin(), m_breaks.end()), m_breaks.end());
}

void Paginator::startSection(const PageLayout& layout)
{
    m_layout = &layout;
    m_pageInSection = 0;
    m_keep = {};
    m_row = {};
    m_pageColumnX.clear();
    const Page& page = *layout.page;
    if (m_report.format == TemplateFormat::Fr3 && page.columns > 1) {
        // Column places as the page lists them (millimetres, one a line), else side by side.
        const RawProperty* stated = page.extras.find(QStringLiteral("ColumnPositions.Text"));
        const QStringList lines = stated ? stated->text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts) : QStringList();
        const QSizeF size = pageSize();
        const double width = page.columnWidth > 0 ? page.columnWidth : (size.width() - page.margins.left - page.margins.right) / page.columns;
        for (int i = 0; i < page.columns; ++i) {
            bool ok = false;
            const double mm = i < lines.size() ? QString(lines[i]).replace(u',', u'.').trimmed().toDouble(&ok) : 0;
            m_pageColumnX.push_back(ok ? units::mmToPx(mm) : i * width);
        }
    }
    newPage();
}

void Paginator::endSection(bool lastOfReport)
{
    if (lastOfReport)
        m_lastPage = true;
    finishPage();
}

void Paginator::place(const Band& band, std::vector<PendingObject>& pending, double top, double dx)
{
    if (!m_finalPass)
        return;
    const double left = m_layout->page->margins.left + (m_report.format == TemplateFormat::Fr3 ? band.left : 0) + dx
        + (&band == m_columns.band ? m_columns.index * columnStep(band) : 0)
        + (inPageColumns(band) ? pageColumnOffset(m_pageColumn) : 0);
    PreparedPage& page = m_out.pages.back();
    for (PendingObject& p : pending) {
        PlacedObject placed;
        placed.rect = p.rect.translated(left, top);
        placed.text = std::move(p.text);
        placed.style = p.style;
        if (p.picture && !p.picture->isNull()) {
            m_out.pictures.push_back(std::move(*p.picture));
            placed.picture = int(m_out.pictures.size() - 1);
        }
        if (m_finalPass && m_userData)
            placed.userData = m_userData(*p.object, placed);
        page.objects.push_back(std::move(placed));
    }
}

// The objects lying on the page outside the bands and the overlay band: under the content, or
// over it when the overlay says so.
void Paginator::placePageBackground(bool onTop)
{
    const double top = m_layout->page->margins.top;
    if (!onTop && m_layout->pageObjects) {
        std::vector<PendingObject> pending;
        m_content.layoutBand(*m_layout->pageObjects, pending);
        place(*m_layout->pageObjects, pending, top);
    }
    const Band* overlay = m_layout->overlay;
    if (!overlay || !overlay->visible)
        return;
    if (overlay->extras.statesTrue(QStringLiteral("PrintOnTop")) != onTop)
        return;
    std::vector<PendingObject> pending;
    m_content.layoutBand(*overlay, pending);
    place(*overlay, pending, top);
}

// A page printed in columns (.fr3 Columns) fills them one after the other with its body; the
// report title and the page header and footer span the page.
bool Paginator::inPageColumns(const Band& band) const
{
    if (m_pageColumnX.size() < 2)
        return false;
    switch (band.kind) {
    case BandKind::ReportTitle:
    case BandKind::PageHeader:
    case BandKind::PageFooter:
    case BandKind::Overlay:
        return false;
    default:
        return true;
    }
}

double Paginator::pageColumnOffset(int column) const
{
    return column >= 0 && std::size_t(column) < m_pageColumnX.size() ? m_pageColumnX[std::size_t(column)] : 0;
}

void Paginator::nextPageColumn()
{
    ++m_pageColumn;
    m_y = m_pageColumnTop;
    m_pageHasBody = false;
    if (m_layout->columnHeader)
        printBand(*m_layout->columnHeader, false);
    m_content.repeatHeaders();
}

// Numbers the kept block beginning here; when it moved to the next page in an earlier pass, the
// next page starts here instead, before anything of it is laid out.
int Paginator::nextBlock(bool body)
{
    if (!body)
        return -1;
    const BlockStart start{m_blocks++, m_pageNo};
    if (std::binary_search(m_breaks.begin(), m_breaks.end(), start) && keepMovable())
        newPage();
    return start.block;
}

void Paginator::beginKeep(bool body)
{
    if (m_keep.depth > 0) {
        ++m_keep.depth;
        return;
    }
    const int block = nextBlock(body); // a page started here comes before the keep
    m_keep.depth = 1;
    m_keep.block = block;
    m_keep.pageNo = m_pageNo;
    m_keep.top = m_y;
    m_keep.firstObject = m_out.pages.empty() ? 0 : m_out.pages.back().objects.size();
    m_keep.movable = keepMovable();
    // The row marked where the keep begins is the same block: it stays marked for its footer, and
    // what its rows add to the per-page totals is already being noted from here.
    if (m_row.band && body) {
        if (m_row.pageNo == m_pageNo && m_row.top == m_y && m_row.firstObject == m_keep.firstObject)
            return;
        m_row = {};
    }
    m_content.keptRowsBegun();
}

void Paginator::endKeep()
{
    // A row that began with the keep stays marked: its footer may yet take it along.
    if (m_keep.depth > 0 && --m_keep.depth == 0 && !m_row.band)
        m_content.keptRowsStayed();
}

// What is kept can move to the next page when something was printed above it on its page.
bool Paginator::keepMovable() const
{
    const bool titleAbove = m_pageInSection == 1 && m_layout->title && m_layout->title->visible;
    return (m_pageHasBody || titleAbove) && m_pageColumnX.size() < 2 && !m_columns.band;
}

void Paginator::markRow(const Band& band)
{
    if (m_keep.depth > 0) {
        // A keep around the row moves it already; for its footer, the row begins where the
        // keep does, and what it adds to the per-page totals is noted from there.
        m_row.band = &band;
        m_row.block = m_keep.block;
        m_row.pageNo = m_keep.pageNo;
        m_row.top = m_keep.top;
        m_row.firstObject = m_keep.firstObject;
        m_row.movable = m_keep.movable;
        return;
    }
    m_row = {};
    const int block = nextBlock(true);
    m_row.band = &band;
    m_row.block = block;
    m_row.pageNo = m_pageNo;
    m_row.top = m_y;
    m_row.firstObject = m_out.pages.empty() ? 0 : m_out.pages.back().objects.size();
    m_row.movable = keepMovable();
    m_content.keptRowsBegun();
}

bool Paginator::keepFromRow(const Band& band)
{
    if (m_keep.depth > 0 && m_row.band == &band) {
        // The keep around the last row (its group kept together) goes on over the footer.
        ++m_keep.depth;
        m_row = {};
        return true;
    }
    const bool fromRow = m_keep.depth == 0 && m_row.band == &band && m_row.pageNo == m_pageNo;
    if (m_row.band && !fromRow) {
        m_row = {};
        m_content.keptRowsStayed();
    }
    if (!fromRow)
        return false;
    m_keep.depth = 1;
    m_keep.block = m_row.block;
    m_keep.pageNo = m_row.pageNo;
    m_keep.top = m_row.top;
    m_keep.firstObject = m_row.firstObject;
    m_keep.movable = m_row.movable;
    m_row = {};
    return true;
}

double Paginator::bottomLimit() const
{
    double limit = pageSize().height() - m_layout->page->margins.bottom;
    if (m_layout->pageFooter && m_layout->pageFooter->visible && (m_pageInSection > 1 || footerOnFirstPage()))
        limit -= m_layout->pageFooter->height;
    if (m_layout->columnFooter && m_layout->columnFooter->visible)
        limit -= m_layout->columnFooter->height;
    return limit;
}

// A .prt page footer prints on the first page too unless its template says otherwise.
bool Paginator::footerOnFirstPage() const
{
    const Band* footer = m_layout->pageFooter;
    if (m_report.format == TemplateFormat::Prt && !footer->extras.find(QStringLiteral("PrintOnFirstPage")))
        return true;
    return footer->printOnFirstPage;
}

double Paginator::wholePageRoom() const
{
    return bottomLimit() - m_layout->page->margins.top;
}

QSizeF Paginator::pageSize() const
{
    const Page& p = *m_layout->page;
    double w = p.width;
    double h = p.height;
    // A .fr3 page states its paper as it lies; a .prt page states it upright.
    if (m_report.format == TemplateFormat::Prt && (p.orientation == Orientation::Landscape) != (w > h))
        std::swap(w, h);
    return {w, h};
}

// A data band printed in several columns: "prcdTopBottomLeftRight" (and the .fr3 default) fills
// a column top to bottom before the next; "prcdLeftRightTopBottom" puts rows side by side and
// starts a new line of columns when all are used.
void Paginator::startColumns(const Band& band)
{
    m_columns.band = &band;
    m_columns.index = 0;
    m_columns.top = m_columns.bottom = m_y;
    m_columns.across = band.columnDirection.contains(QLatin1String("LeftRightTopBottom"), Qt::CaseInsensitive);
}

// Bands printed after the columns start below the longest column.
void Paginator::endColumns()
{
    m_y = std::max(m_y, m_columns.bottom);
    m_columns = {};
}

double Paginator::columnStep(const Band& band) const
{
    if (band.columnWidth > 0)
        return band.columnWidth + band.columnGap;
    const Page& p = *m_layout->page;
    return (pageSize().width() - p.margins.left - p.margins.right + band.columnGap) / band.columnCount;
}

const Band* Paginator::childOf(const Band& band) const
{
    if (band.childBand.isEmpty())
        return nullptr;
    const Band* child = m_report.findBand(band.childBand);
    return child != &band ? child : nullptr;
}

void Paginator::printBand(const Band& band, bool body)
{
    if (!band.visible)
        return;
    if (band.startNewPage && m_pageHasBody && body)
        newPage();
    const bool inColumns = isDataKind(band.kind) && band.columnCount > 1;
    if (m_columns.band && m_columns.band != &band)
        endColumns();
    if (inColumns && !m_columns.band)
        startColumns(band);
    // A band that keeps its child with it moves to the next page along with the child.
    const Band* child = childOf(band);
    const bool keepChild = !inColumns && child && child->visible && band.extras.statesTrue(QStringLiteral("KeepChild"));
    if (keepChild)
        beginKeep(body);
    std::vector<PendingObject> local;
    // Rows reuse one buffer; nested prints (child bands, page breaks) use their own.
    std::vector<PendingObject>& pending = m_pendingInUse ? local : m_pending;
    const bool owner = !m_pendingInUse;
    m_pendingInUse = true;
    double h = m_content.layoutBand(band, pending);
    // A band printed in columns takes its child band along, under it in the same column.
    std::vector<PendingObject> childPending;
    double childHeight = 0;
    if (inColumns && child && child->visible)
        childHeight = m_content.layoutBand(*child, childPending);
    if (m_y + h + childHeight > bottomLimit() + 0.01 && m_pageHasBody) {
        if (inColumns && !m_columns.across && m_columns.index + 1 < band.columnCount && m_y > m_columns.top) {
            ++m_columns.index; // the next column, from the top where the columns began
            m_y = m_columns.top;
        } else if (inPageColumns(band) && std::size_t(m_pageColumn) + 1 < m_pageColumnX.size()) {
            nextPageColumn();
        } else {
            newPage();
            if (inColumns)
                startColumns(band);
            h = m_content.layoutBand(band, pending); // page numbers and the like are read again
            if (childHeight > 0)
                childHeight = m_content.layoutBand(*child, childPending);
        }
    }
    if (band.reprintOnNewPage && body)
        m_repeatedPrinted[&band] = {m_pageNo, m_y};
    if (!inColumns && !fitsHere(h))
        h = placeAcrossPages(band, pending, h, body);
    else
        place(band, pending, m_y);
    if (inColumns && childHeight > 0)
        place(*child, childPending, m_y + h, m_columns.index * columnStep(band) + band.left - child->left);
    if (owner)
        m_pendingInUse = false;
    if (inColumns) {
        h += childHeight;
        m_columns.bottom = std::max(m_columns.bottom, m_y + h);
        if (!m_columns.across)
            m_y += h;
        else if (++m_columns.index == band.columnCount) {
            m_columns.index = 0; // a row of columns is full: the next one starts below it
            m_y = m_columns.bottom;
        }
        if (body)
            m_pageHasBody = true;
        return;
    }
    m_y += h;
    if (body)
        m_pageHasBody = true;
    if (child)
        printBand(*child, body);
    if (keepChild)
        endKeep();
}

// A band taller than the room left on the page continues on the next pages (or page columns):
// the objects that fit go on this page, and the band goes on from the first object that would
// cross the page's edge, below the next page's headers. Objects are not cut, except one taller
// than a whole page: a text goes on by its lines, any other stays where it begins. Answers the
// height the band takes on the page it ends on.
double Paginator::placeAcrossPages(const Band& band, std::vector<PendingObject>& pending, double height, bool body)
{
    const double pageRoom = bottomLimit() - m_layout->page->margins.top;
    // A block kept together that holds such a band cannot be kept on one page.
    m_keep.movable = false;
    std::vector<bool> placed(pending.size(), false);
    std::vector<PendingObject> part;
    double offset = 0; // where in the band this page's part begins
    bool firstPart = true;
    while (!fitsHere(height - offset)) {
        const double room = bottomLimit() - m_y;
        if (room < 1)
            break;
        const double cut = offset + room;
        double next = cut;
        part.clear();
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const QRectF r = pending[i].rect;
            if (placed[i] || r.top() >= cut)
                continue;
            // What begins at the top of a page that holds no other body (a page the band went
            // on to, or one it began) stays there even when the page is too short for it: it
            // would not fit any better further on.
            const bool atTop = (!firstPart || !m_pageHasBody) && r.top() <= offset + 0.01;
            const bool tall = r.height() > pageRoom;
            if (tall && r.bottom() > cut + 0.01) {
                const qsizetype end = textLinesAbove(pending[i], cut);
                if (end == 0 && !atTop) {
                    next = std::min(next, r.top()); // not one line fits here: all of it goes on
                    continue;
                }
                if (end > 0 && end < pending[i].text.size()) {
                    splitText(pending, i, end, cut, height, part);
                    part.back().rect.translate(0, -offset);
                    continue;
                }
            }
            const bool here = r.bottom() <= cut + 0.01 || tall || atTop;
            if (here) {
                part.push_back(std::move(pending[i]));
                part.back().rect.translate(0, -offset);
                placed[i] = true;
            } else {
                next = std::min(next, r.top());
            }
        }
        place(band, part, m_y);
        if (body && !part.empty())
            m_pageHasBody = true;
        offset = next;
        firstPart = false;
        m_y = bottomLimit();
        if (inPageColumns(band) && std::size_t(m_pageColumn) + 1 < m_pageColumnX.size())
            nextPageColumn();
        else
            newPage();
    }
    part.clear();
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (!placed[i]) {
            part.push_back(std::move(pending[i]));
            part.back().rect.translate(0, -offset);
        }
    place(band, part, m_y);
    return height - offset;
}

// How much of a text object's text fits above the page's edge at `cut`, by whole lines (see
// linesFitting); -1 for an object not split by its lines (not a text, an HTML text).
qsizetype Paginator::textLinesAbove(const PendingObject& object, double cut) const
{
    const Object& o = *object.object;
    if (o.kind != ObjectKind::Text || object.text.isEmpty() || (o.allowHtml && hasHtmlTags(object.text)))
        return -1;
    const TextGaps gaps = textGaps(o, m_report.format);
    return linesFitting(o.font, object.text, textWrapWidth(o, object.rect, gaps), cut - object.rect.top() - 2 * gaps.y);
}

// The text object crossing the page's edge at `cut` splits after its first `end` characters:
// they go into `part`, ending at the edge; the rest stays pending from the edge on, so that it
// begins the next page. When the rest needs more room than the object had below the edge, the
// band grows by the difference and what lies below the object moves down with it.
void Paginator::splitText(std::vector<PendingObject>& pending, std::size_t index, qsizetype end, double cut, double& height,
                          std::vector<PendingObject>& part) const
{
    PendingObject& rest = pending[index];
    const Object& o = *rest.object;
    QRectF above = rest.rect;
    above.setBottom(cut);
    part.push_back({rest.object, rest.style, above, linesBefore(rest.text, end), std::nullopt});
    rest.text.remove(0, end);
    const TextGaps gaps = textGaps(o, m_report.format);
    const double wrap = textWrapWidth(o, rest.rect, gaps);
    const double oldBottom = rest.rect.bottom();
    const double bottom = std::max(oldBottom, cut + measureText(o.font, rest.text, wrap).height() + 2 * gaps.y);
    rest.rect.setTop(cut);
    rest.rect.setBottom(bottom);
    if (bottom <= oldBottom)
        return;
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (i != index && pending[i].rect.top() >= oldBottom - 0.01)
            pending[i].rect.translate(0, bottom - oldBottom);
    height += bottom - oldBottom;
}

void Paginator::finishPage()
{
    if (m_out.pages.empty())
        return;
    placePageBackground(true);
    const Band* footer = m_layout->pageFooter;
    if (m_layout->columnFooter && m_layout->columnFooter->visible) {
        std::vector<PendingObject> pending;
        m_content.layoutBand(*m_layout->columnFooter, pending);
        place(*m_layout->columnFooter, pending, m_y);
    }
    if (footer && footer->visible && (m_pageInSection > 1 || footerOnFirstPage())
        && (!m_lastPage || footer->printOnLastPage || m_pageInSection == 1)) {
        std::vector<PendingObject> pending;
        const double h = m_content.layoutBand(*footer, pending);
        place(*footer, pending, pageSize().height() - m_layout->page->margins.bottom - h);
    }
}

void Paginator::newPage()
{
    // A kept block that began lower on this page moves whole to the next one.
    const bool moveKept = m_keep.depth > 0 && m_keep.movable && m_keep.pageNo == m_pageNo && !m_out.pages.empty();
    std::vector<PlacedObject> kept;
    const double keptTop = m_keep.top;
    const double keptHeight = m_y - m_keep.top;
    if (moveKept) {
        std::vector<PlacedObject>& objects = m_out.pages.back().objects;
        const auto first = objects.begin() + qsizetype(std::min(m_keep.firstObject, objects.size()));
        kept.assign(std::make_move_iterator(first), std::make_move_iterator(objects.end()));
        objects.erase(first, objects.end());
        m_y = keptTop;
        const bool laidOut = keptHeight > 0 || !kept.empty();
        if (laidOut && m_keep.block >= 0)
            m_moved.push_back({m_keep.block, m_keep.pageNo});
        m_content.keptRowsLeaving(laidOut); // they count on the page they move to
        m_blockMoving = true;
    }
    m_columns = {};
    finishPage();
    // A page mostly holds as many objects as the one before: room for them is made at once.
    const std::size_t previousObjects = m_out.pages.empty() ? 0 : m_out.pages.back().objects.size();
    m_out.pages.push_back({});
    m_out.pages.back().size = pageSize();
    m_out.pages.back().objects.reserve(previousObjects);
    ++m_pageNo;
    ++m_pageInSection;
    m_y = m_layout->page->margins.top;
    m_pageHasBody = false;
    m_pageColumn = 0;
    m_content.pageBegun(*m_layout);
    if (moveKept)
        m_content.keptRowsArrived();
    placePageBackground(false);
    if (m_pageInSection == 1 && m_layout->title)
        printBand(*m_layout->title, false);
    if (m_layout->pageHeader && (m_pageInSection > 1 || m_layout->pageHeader->printOnFirstPage))
        printBand(*m_layout->pageHeader, false);
    m_pageColumnTop = m_y;
    if (m_layout->columnHeader)
        printBand(*m_layout->columnHeader, false);
    // Headers that repeat on every page while their rows go on.
    if (m_pageInSection > 1)
        m_content.repeatHeaders();
    if (m_row.band) {
        // The row goes on at the top of this page: nothing above it to move with its footer.
        m_row.pageNo = m_pageNo;
        m_row.top = m_y;
        m_row.firstObject = m_out.pages.back().objects.size();
        m_row.movable = false;
        m_content.keptRowsBegun();
    }
    m_blockMoving = false;
    if (m_keep.depth > 0) {
        std::vector<PlacedObject>& objects = m_out.pages.back().objects;
        m_keep.firstObject = objects.size();
        m_keep.top = m_y;
        m_keep.pageNo = m_pageNo;
        m_keep.movable = false;
        m_content.keptRowsBegun();
        if (moveKept) {
            for (PlacedObject& o : kept)
                o.rect.translate(0, m_y - keptTop);
            objects.insert(objects.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
            m_y += keptHeight;
            m_pageHasBody = true;
        }
    }
    m_content.pageAdded();
}

} // namespace rpt::prep
