/*
 * Builds a PageLayout for each printable page of the report: its title, summary, page and column
 * bands, its vertical bands, and a tree of DataNodes, one per data band, with the headers, footers
 * and group levels that go with it. .fr3 templates are linked by where the bands lie, .prt
 * templates by the names they hold. Both fill m_ownerNode, through which ownerOf finds the node
 * that a header, footer or group band goes with. RowCursors, made once per data set name by
 * DataCursors, can keep a row's fields after the data set runs out.
 */
#include "preparetree.h"

#include "report/prepare.h"

#include <QSet>

#include <algorithm>
#include <QCoreApplication>

namespace rpt::prep {

namespace {

int dataLevel(BandKind k)
{
    // Called only for data kinds; the level is the index into linkPositional's last array.
    return k == BandKind::MasterData ? 0 : (k == BandKind::DetailData ? 1 : 2);
}

} // namespace

bool isDataKind(BandKind k)
{
    return k == BandKind::MasterData || k == BandKind::DetailData || k == BandKind::SubdetailData;
}

// --- cursors ---------------------------------------------------------------------------------

QVariant RowCursor::value(const QString& fieldName) const
{
    // The snapshot answers when asked to or once the data set has run out, so reads after the last
    // row still see its fields; a field missing from it falls back to the data set.
    if (m_hasSnapshot && (m_useSnapshot || m_real->eof())) {
        auto it = m_snapshot.constFind(fieldName.toLower());
        if (it != m_snapshot.constEnd())
            return *it;
    }
    return m_real->value(fieldName);
}

void RowCursor::capture()
{
    m_snapshot.clear();
    // At the end of the data the old snapshot is dropped but m_hasSnapshot keeps its state, so
    // reads then fall through to the data set.
    if (m_real->eof())
        return;
    for (const QString& f : m_real->fieldNames())
        m_snapshot.insert(f.toLower(), m_real->value(f));
    m_hasSnapshot = true;
}

RowCursor* DataCursors::find(const QString& name)
{
    // Cursors are cached by trimmed, lower-case name, so "Orders" and " orders " share one cursor
    // and its position; the registry is asked with the trimmed name as written.
    const QString key = name.trimmed().toLower();
    auto it = m_cursors.find(key);
    if (it != m_cursors.end())
        return it->second.get();
    DataSet* real = m_data ? m_data->find(name.trimmed()) : nullptr;
    if (!real)
        return nullptr;
    auto cursor = std::make_unique<RowCursor>(real);
    RowCursor* raw = cursor.get();
    // A cursor made while display is off starts off, like those made before it.
    if (m_displayOff)
        raw->disableDisplay();
    m_cursors.emplace(key, std::move(cursor));
    return raw;
}

void DataCursors::disableDisplay()
{
    for (auto& [name, cursor] : m_cursors)
        cursor->disableDisplay();
    m_displayOff = true;
}

void DataCursors::enableDisplay()
{
    m_displayOff = false;
    for (auto& [name, cursor] : m_cursors)
        cursor->enableDisplay();
}

// --- tree ------------------------------------------------------------------------------------

BandTree::BandTree(const Report& report, DataCursors& cursors, Warn warn)
    : m_report(report), m_cursors(cursors), m_warn(std::move(warn))
{
}

DataNode* BandTree::ownerOf(const Band* band) const
{
    auto it = m_ownerNode.find(band);
    // Null for a band no data node claimed, such as a page band.
    return it != m_ownerNode.end() ? it->second : nullptr;
}

DataNode* BandTree::newNode(const Band* band)
{
    // Nodes are owned through unique_ptr, so the raw pointers in roots, children and m_ownerNode
    // stay valid as more are added.
    m_nodes.push_back(std::make_unique<DataNode>());
    DataNode* n = m_nodes.back().get();
    n->band = band;
    m_nodeOfBand[band] = n;
    n->data = cursorOf(*band);
    return n;
}

// The cursor over the band's data set; null for a band without one.
RowCursor* BandTree::cursorOf(const Band& band)
{
    if (band.dataSet.trimmed().isEmpty())
        return nullptr;
    RowCursor* cursor = m_cursors.find(band.dataSet);
    if (!cursor)
        throw ReportError(QCoreApplication::translate("rpt::Prepare", "Band '%1': unknown dataset '%2'").arg(band.name, band.dataSet));
    return cursor;
}

AcrossBand BandTree::acrossBand(const Band& band)
{
    // What lies across a vertical band belongs to the horizontal bands; objects of its own have
    // no row to print in.
    if (!band.objects.isEmpty())
        m_warn(QCoreApplication::translate("rpt::Prepare", "The objects of the vertical band '%1' are not drawn").arg(band.name));
    // Only a vertical data band gets a cursor; any other vertical band has a null one.
    return {&band, isDataKind(band.kind) ? cursorOf(band) : nullptr};
}

std::shared_ptr<Expression> BandTree::groupExpression(const Band& band)
{
    const QString text = m_report.groupExpression(band).trimmed();
    if (text.isEmpty())
        return {};
    try {
        return std::make_shared<Expression>(Expression::parse(text));
    } catch (const ExpressionError& e) {
        throw ReportError(QCoreApplication::translate("rpt::Prepare", "Band '%1': %2").arg(band.name, e.message()));
    }
}

void BandTree::build()
{
    // Pages that subreport objects print inside other pages are not printed on their own.
    QSet<QString> subreportPages;
    // Each TfrxSubreport object names its page in the Page extra; names are lower-cased so the
    // match ignores case.
    for (const Page& page : m_report.pages)
        for (const Band& band : page.bands)
            for (const Object& o : band.objects)
                if (o.className.compare(QLatin1String("TfrxSubreport"), Qt::CaseInsensitive) == 0)
                    if (const RawProperty* p = o.extras.find(QStringLiteral("Page")))
                        subreportPages.insert(p->text.toLower());
    for (const Page& page : m_report.pages) {
        const bool subreport = subreportPages.contains(page.name.toLower());
        // Only report pages print; an invisible page is kept only when a subreport shows it, and
        // it then goes to the subreport layouts.
        if (page.kind != PageKind::Report || (!page.visible && !subreport))
            continue;
        PageLayout layout;
        layout.page = &page;
        // Objects placed on the page itself get an Overlay band of the page's height, owned by
        // m_pageObjectBands so layout.pageObjects stays valid.
        if (!page.objects.isEmpty()) {
            auto band = std::make_unique<Band>();
            band->kind = BandKind::Overlay;
            band->name = page.name;
            band->height = page.height;
            band->objects = page.objects;
            layout.pageObjects = band.get();
            m_pageObjectBands.push_back(std::move(band));
        }
        QSet<QString> childNames;
        for (const Band& b : page.bands)
            if (!b.childBand.isEmpty())
                childNames.insert(b.childBand.toLower());
        // Bands named as another band's childBand are left out of the list that gets linked.
        std::vector<const Band*> bands;
        for (const Band& b : page.bands) {
            if (m_report.isVertical(b))
                layout.across.push_back(acrossBand(b));
            else if (!childNames.contains(b.name.toLower()))
                bands.push_back(&b);
        }
        // .fr3 bands are linked by position, so they are ordered top to bottom, stably for equal
        // tops; .prt bands keep their listed order.
        if (m_report.format == TemplateFormat::Fr3)
            std::stable_sort(bands.begin(), bands.end(), [](const Band* a, const Band* b) { return a->top < b->top; });
        // Left to right, the order that Crossing cells follow.
        std::stable_sort(layout.across.begin(), layout.across.end(),
                         [](const AcrossBand& a, const AcrossBand& b) { return a.band->left < b.band->left; });

        for (const Band* b : bands) {
            switch (b->kind) {
            // Only the first band of each page kind counts; data, header, footer and group bands
            // are left to the linking below.
            case BandKind::ReportTitle:
                if (!layout.title) layout.title = b;
                break;
            case BandKind::ReportSummary:
                if (!layout.summary) layout.summary = b;
                break;
            case BandKind::PageHeader:
                if (!layout.pageHeader) layout.pageHeader = b;
                break;
            case BandKind::PageFooter:
                if (!layout.pageFooter) layout.pageFooter = b;
                break;
            case BandKind::ColumnHeader:
                if (!layout.columnHeader) layout.columnHeader = b;
                break;
            case BandKind::ColumnFooter:
                if (!layout.columnFooter) layout.columnFooter = b;
                break;
            case BandKind::Overlay:
                if (!layout.overlay) layout.overlay = b;
                break;
            case BandKind::Unknown:
                m_warn(QCoreApplication::translate("rpt::Prepare", "Band '%1' (%2) is not printed").arg(b->name, b->className));
                break;
            default:
                break;
            }
        }
        if (m_report.format == TemplateFormat::Fr3)
            linkPositional(bands, layout);
        else
            linkExplicit(bands, layout);
        (subreport ? m_subreportLayouts : m_layouts).push_back(layout);
    }
}

const PageLayout* BandTree::layoutOf(const Band& band) const
{
    // The search compares addresses among each page's own bands, regular layouts first; the
    // page-object band and bands of skipped pages are found in none.
    for (const std::vector<PageLayout>* layouts : {&m_layouts, &m_subreportLayouts})
        for (const PageLayout& l : *layouts)
            if (std::any_of(l.page->bands.cbegin(), l.page->bands.cend(), [&band](const Band& b) { return &b == &band; }))
                return &l;
    return nullptr;
}

const PageLayout* BandTree::subreportLayout(const QString& pageName) const
{
    for (const PageLayout& l : m_subreportLayouts)
        if (l.page->name.compare(pageName, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// .fr3: data bands nest by kind in the order they lie on the page; headers belong to the data
// band below them, footers to the one above.
void BandTree::linkPositional(const std::vector<const Band*>& bands, PageLayout& layout)
{
    // last[l] is the most recent node at level l, and a new node hangs under the nearest shallower
    // one. With Master A, Detail B, Subdetail C, Detail D: C goes under B, D goes under A and
    // clears last[2], so a later Subdetail goes under D.
    DataNode* last[3] = {nullptr, nullptr, nullptr};
    DataNode* previous = nullptr;
    std::vector<const Band*> pendingHeaders;
    std::vector<const Band*> pendingGroups;
    for (const Band* b : bands) {
        if (isDataKind(b->kind)) {
            DataNode* n = newNode(b);
            const int level = dataLevel(b->kind);
            DataNode* parent = nullptr;
            for (int l = level - 1; l >= 0 && !parent; --l)
                parent = last[l];
            if (parent)
                parent->children.push_back(n);
            else
                layout.roots.push_back(n);
            last[level] = n;
            for (int l = level + 1; l < 3; ++l)
                last[l] = nullptr;
            // Headers and group headers after the last data band are never attached.
            n->headers = pendingHeaders;
            for (const Band* g : pendingGroups)
                n->groups.push_back({g, nullptr, groupExpression(*g), {}});
            for (const Band* h : pendingHeaders)
                m_ownerNode[h] = n;
            for (const Band* g : pendingGroups)
                m_ownerNode[g] = n;
            pendingHeaders.clear();
            pendingGroups.clear();
            previous = n;
        } else if (b->kind == BandKind::Header) {
            pendingHeaders.push_back(b);
        } else if (b->kind == BandKind::GroupHeader) {
            pendingGroups.push_back(b);
        } else if (b->kind == BandKind::Footer && previous) {
            // The footer goes to the latest data band of any level; a footer above every data band
            // is dropped.
            previous->footers.push_back(b);
            m_ownerNode[b] = previous;
        } else if (b->kind == BandKind::GroupFooter && previous) {
            // Group headers were stored outermost first, so searching from the back pairs a group
            // footer with the innermost group still lacking one.
            for (auto it = previous->groups.rbegin(); it != previous->groups.rend(); ++it) {
                if (!it->footer) {
                    it->footer = b;
                    m_ownerNode[b] = previous;
                    break;
                }
            }
        }
    }
}

// .prt: nesting, headers, footers and groups are named in the bands and groups.
void BandTree::linkExplicit(const std::vector<const Band*>& bands, PageLayout& layout)
{
    // Every data band gets its node first, so a parent or detail band can be named before it is
    // listed.
    for (const Band* b : bands)
        if (isDataKind(b->kind))
            newNode(b);
    auto nodeNamed = [&](const QString& name) -> DataNode* {
        for (const Band* b : bands)
            if (isDataKind(b->kind) && b->name.compare(name, Qt::CaseInsensitive) == 0)
                return m_nodeOfBand[b];
        return nullptr;
    };
    for (const Band* b : bands) {
        if (!isDataKind(b->kind))
            continue;
        DataNode* n = m_nodeOfBand[b];
        DataNode* parent = b->parentBand.isEmpty() ? nullptr : nodeNamed(b->parentBand);
        // A band with no parent name, an unknown one or its own name becomes a root.
        if (parent && parent != n)
            parent->children.push_back(n);
        else
            layout.roots.push_back(n);
    }
    // Groups of each detail band, in the order the report lists them.
    for (const Group& g : m_report.groups) {
        // nodeNamed searches only this page's bands, so a group whose detail band lies on another
        // page is skipped here.
        DataNode* n = nodeNamed(g.detailBand);
        if (!n)
            continue;
        GroupLevel level;
        for (const Band* b : bands) {
            // When several bands of one group have the same kind, the last one listed wins.
            if (b->group.compare(g.name, Qt::CaseInsensitive) != 0)
                continue;
            if (b->kind == BandKind::GroupHeader) level.header = b;
            if (b->kind == BandKind::GroupFooter) level.footer = b;
        }
        if (!level.header && !level.footer)
            continue; // a group without bands prints nothing of its own
        if (!g.expression.trimmed().isEmpty()) {
            try {
                level.expression = std::make_shared<Expression>(Expression::parse(g.expression));
            } catch (const ExpressionError& e) {
                throw ReportError(QCoreApplication::translate("rpt::Prepare", "Group '%1': %2").arg(g.name, e.message()));
            }
        }
        if (level.header) m_ownerNode[level.header] = n;
        if (level.footer) m_ownerNode[level.footer] = n;
        n->groups.push_back(level);
    }
    DataNode* lastData = nullptr;
    for (const Band* b : bands) {
        if (isDataKind(b->kind)) {
            lastData = m_nodeOfBand[b];
            continue;
        }
        if (b->kind != BandKind::Header && b->kind != BandKind::Footer)
            continue;
        // A header or footer naming an unknown detail band falls back as if it named none: a
        // footer goes to the data band listed last before it, and a header to the first data band
        // listed after it.
        DataNode* n = b->detailBand.isEmpty() ? nullptr : nodeNamed(b->detailBand);
        if (!n && b->kind == BandKind::Footer)
            n = lastData;
        if (!n && b->kind == BandKind::Header) {
            // The first data band after the header.
            bool after = false;
            for (const Band* c : bands) {
                if (c == b) after = true;
                else if (after && isDataKind(c->kind)) {
                    n = m_nodeOfBand[c];
                    break;
                }
            }
        }
        // A header or footer with no data band to go with stays unlinked, and ownerOf answers null
        // for it.
        if (!n)
            continue;
        (b->kind == BandKind::Header ? n->headers : n->footers).push_back(b);
        m_ownerNode[b] = n;
    }
}

} // namespace rpt::prep
