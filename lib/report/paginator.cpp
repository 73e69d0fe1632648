#include "paginator.h"

#include <algorithm>

namespace rpt::prep {

void Paginator::startPass(bool finalPass)
{
    m_finalPass = finalPass;
    m_out.pages.clear();
    m_out.pictures.clear();
    m_pageNo = 0;
    m_lastPage = false;
    m_pendingInUse = false;
}

void Paginator::startSection(const PageLayout& layout)
{
    m_layout = &layout;
    m_pageInSection = 0;
    newPage();
}

void Paginator::endSection(bool lastOfReport)
{
    if (lastOfReport)
        m_lastPage = true;
    finishPage();
}

void Paginator::place(const Band& band, std::vector<PendingObject>& pending, double top)
{
    if (!m_finalPass)
        return;
    const double left = m_layout->page->margins.left + (m_report.format == TemplateFormat::Fr3 ? band.left : 0)
        + (&band == m_columns.band ? m_columns.index * columnStep(band) : 0);
    PreparedPage& page = m_out.pages.back();
    for (PendingObject& p : pending) {
        PlacedObject placed;
        placed.rect = p.rect.translated(left, top);
        placed.text = std::move(p.text);
        placed.name = p.object->name;
        placed.style = p.style;
        if (!p.picture.isNull()) {
            m_out.pictures.push_back(std::move(p.picture));
            placed.picture = int(m_out.pictures.size() - 1);
        }
        if (m_finalPass && m_userData)
            placed.userData = m_userData(*p.object, placed);
        page.objects.push_back(std::move(placed));
    }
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

QSizeF Paginator::pageSize() const
{
    const Page& p = *m_layout->page;
    double w = p.width;
    double h = p.height;
    if ((p.orientation == Orientation::Landscape) != (w > h))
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
    std::vector<PendingObject> local;
    // Rows reuse one buffer; nested prints (child bands, page breaks) use their own.
    std::vector<PendingObject>& pending = m_pendingInUse ? local : m_pending;
    const bool owner = !m_pendingInUse;
    m_pendingInUse = true;
    double h = m_content.layoutBand(band, pending);
    if (m_y + h > bottomLimit() + 0.01 && m_pageHasBody) {
        if (inColumns && !m_columns.across && m_columns.index + 1 < band.columnCount && m_y > m_columns.top) {
            ++m_columns.index; // the next column, from the top where the columns began
            m_y = m_columns.top;
        } else {
            newPage();
            if (inColumns)
                startColumns(band);
            h = m_content.layoutBand(band, pending); // page numbers and the like are read again
        }
    }
    place(band, pending, m_y);
    if (owner)
        m_pendingInUse = false;
    if (inColumns) {
        m_columns.bottom = std::max(m_columns.bottom, m_y + h);
        if (!m_columns.across)
            m_y += h;
        else if (++m_columns.index == band.columnCount) {
            m_columns.index = 0; // a row of columns is full: the next one starts below it
            m_y = m_columns.bottom;
        }
        if (body)
            m_pageHasBody = true;
        return; // a column band has no child band printed across the columns
    }
    m_y += h;
    if (body)
        m_pageHasBody = true;
    if (!band.childBand.isEmpty())
        if (const Band* child = m_report.findBand(band.childBand); child && child != &band)
            printBand(*child, body);
}

void Paginator::finishPage()
{
    if (m_out.pages.empty())
        return;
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
    m_content.pageBegun(*m_layout);
    if (m_pageInSection == 1 && m_layout->title)
        printBand(*m_layout->title, false);
    if (m_layout->pageHeader && (m_pageInSection > 1 || m_layout->pageHeader->printOnFirstPage))
        printBand(*m_layout->pageHeader, false);
    if (m_layout->columnHeader)
        printBand(*m_layout->columnHeader, false);
    // Headers that repeat on every page while their rows go on.
    if (m_pageInSection > 1)
        m_content.repeatHeaders();
    m_content.pageAdded();
}

} // namespace rpt::prep
