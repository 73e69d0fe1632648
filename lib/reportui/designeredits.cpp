/*
 * Edits the report model for the designer as free functions over page, band and object indexes.
 * validated(), band() and object() turn a possibly stale DesignerRef into a pointer or null, and
 * the editing functions start there, so a reference to a deleted item does nothing. Band layout
 * differs by format: .prt bands are ordered by their place in the list, .fr3 bands by their top,
 * so each .fr3 edit that changes heights or order ends in restackBands(). New names come from
 * freeName().
 */
#include "reportui/designeredits.h"

#include "reportui/designerdocument.h"
#include "report/units.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace rpt::designeredits {

namespace {

// The place of a band kind in the printed order of a page.
int printRank(BandKind kind)
{
    // An Unknown band ranks 15, after all known kinds: a new one goes after every stacked band,
    // and an existing one never counts as the predecessor of a new known band.
    switch (kind) {
    case BandKind::ReportTitle: return 0;
    case BandKind::PageHeader: return 1;
    case BandKind::ColumnHeader: return 2;
    case BandKind::Header: return 3;
    case BandKind::GroupHeader: return 4;
    case BandKind::MasterData: return 5;
    case BandKind::DetailData: return 6;
    case BandKind::SubdetailData: return 7;
    case BandKind::Child: return 8;
    case BandKind::GroupFooter: return 9;
    case BandKind::Footer: return 10;
    case BandKind::ReportSummary: return 11;
    case BandKind::ColumnFooter: return 12;
    case BandKind::PageFooter: return 13;
    case BandKind::Overlay: return 14;
    case BandKind::Unknown: break;
    }
    return 15;
}

// Space FastReport leaves between bands on its design page (5 mm).
constexpr double fr3BandGap = 18.89765;

QString bandPrefix(const Report& report, BandKind kind)
{
    // DetailData shares the .prt prefix of MasterData, so freeName numbers them together; kinds
    // without a case here fall back to a generic band prefix.
    const bool fr3 = report.format == TemplateFormat::Fr3;
    switch (kind) {
    case BandKind::ReportTitle: return fr3 ? QStringLiteral("ReportTitle") : QStringLiteral("prHTitleBand");
    case BandKind::ReportSummary: return fr3 ? QStringLiteral("ReportSummary") : QStringLiteral("prHSummaryBand");
    case BandKind::PageHeader: return fr3 ? QStringLiteral("PageHeader") : QStringLiteral("prHPageHeaderBand");
    case BandKind::PageFooter: return fr3 ? QStringLiteral("PageFooter") : QStringLiteral("prHPageFooterBand");
    case BandKind::MasterData: return fr3 ? QStringLiteral("MasterData") : QStringLiteral("prHDetailBand");
    case BandKind::DetailData: return fr3 ? QStringLiteral("DetailData") : QStringLiteral("prHDetailBand");
    case BandKind::GroupHeader: return fr3 ? QStringLiteral("GroupHeader") : QStringLiteral("prHGroupHeaderBand");
    case BandKind::GroupFooter: return fr3 ? QStringLiteral("GroupFooter") : QStringLiteral("prHGroupFooterBand");
    default: return fr3 ? QStringLiteral("Band") : QStringLiteral("prHBand");
    }
}

QString objectPrefix(const Report& report, ObjectKind kind)
{
    // Line and Shape share a .prt prefix, and Barcode and CheckBox use the same prefix in both
    // formats.
    const bool fr3 = report.format == TemplateFormat::Fr3;
    switch (kind) {
    case ObjectKind::Text: return fr3 ? QStringLiteral("Memo") : QStringLiteral("prMemoObj");
    case ObjectKind::Picture: return fr3 ? QStringLiteral("Picture") : QStringLiteral("prImageObj");
    case ObjectKind::Line: return fr3 ? QStringLiteral("Line") : QStringLiteral("prShapeObj");
    case ObjectKind::Shape: return fr3 ? QStringLiteral("Shape") : QStringLiteral("prShapeObj");
    case ObjectKind::Barcode: return QStringLiteral("BarCode");
    case ObjectKind::CheckBox: return QStringLiteral("CheckBox");
    case ObjectKind::Unknown: break;
    }
    return QStringLiteral("Object");
}

bool isDataBand(BandKind kind)
{
    return kind == BandKind::MasterData || kind == BandKind::DetailData || kind == BandKind::SubdetailData;
}

} // namespace

QList<int> bandOrder(const Report& report, int page)
{
    QList<int> order;
    if (page < 0 || page >= report.pages.size())
        return order;
    const QList<Band>& bands = report.pages[page].bands;
    for (int i = 0; i < bands.size(); ++i)
        order.append(i);
    // Only .fr3 bands are sorted; .prt bands keep their list order. stable_sort keeps list order
    // among equal tops or lefts.
    if (report.format == TemplateFormat::Fr3)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const bool aVertical = report.isVertical(bands[a]);
            const bool bVertical = report.isVertical(bands[b]);
            // Returning bVertical when exactly one band is vertical puts the stacked band first,
            // so vertical bands end up last, ordered by their left.
            if (aVertical != bVertical)
                return bVertical;
            return aVertical ? bands[a].left < bands[b].left : bands[a].top < bands[b].top;
        });
    return order;
}

QList<int> stackedBands(const Report& report, int page)
{
    QList<int> order = bandOrder(report, page);
    // bandOrder answers an empty list for a page out of range, so the lambda only indexes a valid
    // page.
    order.removeIf([&](int i) { return report.isVertical(report.pages[page].bands[i]); });
    return order;
}

DesignerRef validated(const Report& report, DesignerRef ref)
{
    // An unknown page resets the whole reference to the first page with nothing selected.
    if (ref.page < 0 || ref.page >= report.pages.size())
        return DesignerRef{0, -1, -1};
    const Page& page = report.pages[ref.page];
    if (ref.band >= page.bands.size())
        ref.band = -1;
    // Testing ref.band < 0 first keeps the bands[] lookup from a negative index; a dropped band
    // drops the object too.
    if (ref.band < 0 || ref.object >= page.bands[ref.band].objects.size())
        ref.object = -1;
    return ref;
}

Band* band(Report& report, const DesignerRef& ref)
{
    const DesignerRef r = validated(report, ref);
    // Answers null unless both page and band exist; the object index plays no part here.
    return r.band == ref.band && r.hasBand() ? &report.pages[r.page].bands[r.band] : nullptr;
}

const Band* band(const Report& report, const DesignerRef& ref)
{
    return band(const_cast<Report&>(report), ref);
}

Object* object(Report& report, const DesignerRef& ref)
{
    const DesignerRef r = validated(report, ref);
    // Whole-reference equality means any index dropped by validation, or a page reset, answers
    // null.
    return r == ref && r.hasObject() ? &report.pages[r.page].bands[r.band].objects[r.object] : nullptr;
}

const Object* object(const Report& report, const DesignerRef& ref)
{
    return object(const_cast<Report&>(report), ref);
}

QString freeName(const Report& report, const QString& prefix)
{
    // Names of pages, bands, objects and groups all count, compared without case, so Memo1 also
    // blocks memo1.
    QSet<QString> used;
    for (const Page& page : report.pages) {
        used.insert(page.name.toLower());
        for (const Band& band : page.bands) {
            used.insert(band.name.toLower());
            for (const Object& o : band.objects)
                used.insert(o.name.toLower());
        }
    }
    for (const Group& g : report.groups)
        used.insert(g.name.toLower());
    // Counts up from 1 and takes the first free number: with Memo1 and Memo3 used, prefix Memo
    // gives Memo2. The loop ends because the used set is finite.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!used.contains(name.toLower()))
            return name;
    }
}

DesignerRef addObject(Report& report, const DesignerRef& bandRef, ObjectKind kind, const QRectF& rect)
{
    Band* target = band(report, bandRef);
    // Without a valid band the report is left unchanged and the given reference comes back.
    if (!target)
        return bandRef;
    Object o;
    o.kind = kind;
    o.name = freeName(report, objectPrefix(report, kind));
    o.rect = rect;
    o.font = designerdefaults::font();
    switch (kind) {
    case ObjectKind::Text:
        o.text = QString();
        break;
    case ObjectKind::Picture:
        o.pictureMode = PictureMode::Fit;
        o.centered = true;
        break;
    case ObjectKind::Line:
        o.pen.show = true;
        // Only .prt gives a line the horizontal-line shape; .fr3 lines keep the default shape.
        if (report.format == TemplateFormat::Prt)
            o.shape = ShapeType::HorizontalLine;
        break;
    case ObjectKind::Shape:
        o.pen.show = true;
        o.shape = ShapeType::Rectangle;
        break;
    case ObjectKind::Barcode:
    case ObjectKind::CheckBox:
    case ObjectKind::Unknown:
        break;
    }
    target->objects.append(o);
    // The new object is last in its band, so its index is the band's object count minus one.
    return DesignerRef{bandRef.page, bandRef.band, int(target->objects.size()) - 1};
}

void deleteObject(Report& report, const DesignerRef& ref)
{
    // object() checks every index first, so a stale reference removes nothing.
    if (object(report, ref))
        report.pages[ref.page].bands[ref.band].objects.removeAt(ref.object);
}

DesignerRef addBand(Report& report, int pageIndex, BandKind kind)
{
    if (pageIndex < 0 || pageIndex >= report.pages.size())
        return DesignerRef{pageIndex, -1, -1};
    Page& page = report.pages[pageIndex];
    Band b;
    b.kind = kind;
    b.name = freeName(report, bandPrefix(report, kind));
    b.height = kind == BandKind::ReportTitle ? 75.6 : 22.67717;
    // .fr3 bands span the printable width: the page width less the left and right margins.
    if (report.format == TemplateFormat::Fr3)
        b.width = page.width - page.margins.left - page.margins.right;

    // Bands of the data kinds and their headers are tied to the page's first data band.
    const Band* firstData = nullptr;
    // firstData points into page.bands; only its name is read, and that happens before the new
    // band is added, which may move the list's storage.
    for (const Band& other : page.bands)
        if (isDataBand(other.kind)) {
            firstData = &other;
            break;
        }
    if (report.format == TemplateFormat::Prt) {
        if (kind == BandKind::DetailData && firstData)
            b.parentBand = firstData->name;
        // Each group header or footer gets a group of its own, named freely from prGroup, whose
        // detail band is the first data band; without a data band it gets no group.
        if ((kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) && firstData) {
            Group g;
            g.name = freeName(report, QStringLiteral("prGroup"));
            g.detailBand = firstData->name;
            b.group = g.name;
            report.groups.append(g);
        }
        if ((kind == BandKind::Header || kind == BandKind::Footer) && firstData)
            b.detailBand = firstData->name;
    }

    // In the layout, the new band goes after the last band that prints before it or with it.
    const QList<int> order = stackedBands(report, pageIndex);
    // after is the position in the stacked order of the last band ranking at or before the new
    // kind, even when bands between outrank it; -1 when none does.
    int after = -1;
    for (int i = 0; i < order.size(); ++i)
        if (printRank(page.bands[order[i]].kind) <= printRank(kind))
            after = i;
    int index = 0;
    if (report.format == TemplateFormat::Fr3) {
        // Positions order .fr3 bands: place it just below its predecessor, then restack.
        b.top = after >= 0 ? page.bands[order[after]].top + 0.5 : -1;
        page.bands.append(b);
        // .fr3 bands are appended, so the answered index is the last one; their order comes from
        // the restacked tops.
        index = int(page.bands.size()) - 1;
        restackBands(report, pageIndex);
    } else {
        // .prt: the band is inserted right after that band in the list, or at the start when none
        // ranks before it.
        index = after >= 0 ? order[after] + 1 : 0;
        page.bands.insert(index, b);
    }
    return DesignerRef{pageIndex, index, -1};
}

void deleteBand(Report& report, const DesignerRef& ref)
{
    const Band* b = band(report, ref);
    if (!b)
        return;
    // The group name is copied before removeAt, which leaves b dangling.
    const QString group = b->group;
    report.pages[ref.page].bands.removeAt(ref.band);
    // A .prt group goes with the last band that used it.
    if (!group.isEmpty()) {
        bool used = false;
        for (const Page& page : report.pages)
            for (const Band& other : page.bands)
                used = used || other.group.compare(group, Qt::CaseInsensitive) == 0;
        if (!used)
            report.groups.removeIf([&](const Group& g) { return g.name.compare(group, Qt::CaseInsensitive) == 0; });
    }
    if (report.format == TemplateFormat::Fr3)
        restackBands(report, ref.page);
}

DesignerRef moveBand(Report& report, const DesignerRef& ref, int step)
{
    if (!band(report, ref))
        return ref;
    // A band moves among the bands stacked down the page; a vertical band stays where it stands.
    const QList<int> order = stackedBands(report, ref.page);
    const int at = order.indexOf(ref.band);
    if (at < 0)
        return ref;
    // A vertical band has no place in the stacked order (at < 0); a move past either end is
    // refused too, and the reference comes back unchanged.
    const int to = at + step;
    if (to < 0 || to >= order.size())
        return ref;
    QList<Band>& bands = report.pages[ref.page].bands;
    if (report.format == TemplateFormat::Fr3) {
        // Swapping tops and restacking reorders a .fr3 band without moving it in the list, so its
        // reference stays valid; when the heights differ, restacking recomputes both tops.
        std::swap(bands[order[at]].top, bands[order[to]].top);
        restackBands(report, ref.page);
        return ref;
    }
    bands.swapItemsAt(order[at], order[to]);
    // .prt: swapping list items moves the band to the other's index. With stacked order 0, 1, 2,
    // band 1 with step -1 swaps with band 0 and answers band 0.
    return DesignerRef{ref.page, order[to], -1};
}

void setBandHeight(Report& report, const DesignerRef& ref, double height)
{
    Band* b = band(report, ref);
    if (!b)
        return;
    // Negative heights are clamped to 0; .fr3 bands below are then moved to keep the gaps even.
    b->height = std::max(0.0, height);
    if (report.format == TemplateFormat::Fr3)
        restackBands(report, ref.page);
}

QString groupExpression(const Report& report, const DesignerRef& ref)
{
    const Band* b = band(report, ref);
    return b ? report.groupExpression(*b) : QString();
}

void setGroupExpression(Report& report, const DesignerRef& ref, const QString& expression)
{
    Band* b = band(report, ref);
    if (!b)
        return;
    // .fr3 keeps the expression on the band itself; a .prt band without a group first gets a new,
    // freely named group, with no detail band, to hold it.
    if (report.format == TemplateFormat::Fr3 || b->group.isEmpty()) {
        if (report.format == TemplateFormat::Fr3) {
            b->condition = expression;
            return;
        }
        Group g;
        g.name = freeName(report, QStringLiteral("prGroup"));
        b->group = g.name;
        report.groups.append(g);
    }
    // Every group whose name matches without case takes the expression.
    for (Group& g : report.groups)
        if (g.name.compare(b->group, Qt::CaseInsensitive) == 0)
            g.expression = expression;
}

void renameBand(Report& report, const DesignerRef& ref, const QString& name)
{
    Band* b = band(report, ref);
    // An empty or unchanged name does nothing.
    if (!b || name.isEmpty() || b->name == name)
        return;
    const QString old = b->name;
    b->name = name;
    // Links by name follow the band.
    for (Page& page : report.pages)
        for (Band& other : page.bands) {
            if (other.parentBand == old) other.parentBand = name;
            if (other.detailBand == old) other.detailBand = name;
            if (other.childBand == old) other.childBand = name;
            other.subBands.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(old))), name);
        }
    // Groups name their detail band too; a group's own name is left as it is.
    for (Group& g : report.groups)
        if (g.detailBand == old)
            g.detailBand = name;
}

int addPage(Report& report)
{
    Page page = designerdefaults::page();
    // The default page comes named Page1; it is renamed with a free Page or prPage name, by
    // format.
    page.name = freeName(report, report.format == TemplateFormat::Fr3 ? QStringLiteral("Page") : QStringLiteral("prPage"));
    report.pages.append(page);
    return int(report.pages.size()) - 1;
}

void deletePage(Report& report, int page)
{
    // Counts report-kind pages: only such a page is removed, and only while another remains, so
    // pages of other kinds never stand in for the last one.
    int reportPages = 0;
    for (const Page& p : report.pages)
        reportPages += p.kind == PageKind::Report;
    if (page >= 0 && page < report.pages.size() && report.pages[page].kind == PageKind::Report && reportPages > 1)
        report.pages.removeAt(page);
}

void restackBands(Report& report, int pageIndex)
{
    if (report.format != TemplateFormat::Fr3 || pageIndex < 0 || pageIndex >= report.pages.size())
        return;
    const QList<int> order = stackedBands(report, pageIndex);
    QList<Band>& bands = report.pages[pageIndex].bands;
    // Tops start one gap down the page: bands of heights 20 and 30 get tops 18.89765 and 57.7953.
    double top = fr3BandGap;
    for (int index : order) {
        // Overlay bands keep their top and take no room in the stack.
        if (bands[index].kind == BandKind::Overlay)
            continue;
        // Adding 1 keeps qFuzzyCompare meaningful for values near 0; a top already in place keeps
        // its exact value instead of being rewritten.
        if (!qFuzzyCompare(bands[index].top + 1, top + 1))
            bands[index].top = top;
        top += bands[index].height + fr3BandGap;
    }
}

QString bandKindCaption(BandKind kind)
{
    switch (kind) {
    // The English source texts go through QCoreApplication::translate under the rpt::DesignerEdits
    // context; Unknown falls to the generic caption.
    case BandKind::ReportTitle: return QCoreApplication::translate("rpt::DesignerEdits", "Report title");
    case BandKind::ReportSummary: return QCoreApplication::translate("rpt::DesignerEdits", "Report summary");
    case BandKind::PageHeader: return QCoreApplication::translate("rpt::DesignerEdits", "Page header");
    case BandKind::PageFooter: return QCoreApplication::translate("rpt::DesignerEdits", "Page footer");
    case BandKind::MasterData: return QCoreApplication::translate("rpt::DesignerEdits", "Master data");
    case BandKind::DetailData: return QCoreApplication::translate("rpt::DesignerEdits", "Detail data");
    case BandKind::SubdetailData: return QCoreApplication::translate("rpt::DesignerEdits", "Subdetail data");
    case BandKind::Header: return QCoreApplication::translate("rpt::DesignerEdits", "Data header");
    case BandKind::Footer: return QCoreApplication::translate("rpt::DesignerEdits", "Data footer");
    case BandKind::GroupHeader: return QCoreApplication::translate("rpt::DesignerEdits", "Group header");
    case BandKind::GroupFooter: return QCoreApplication::translate("rpt::DesignerEdits", "Group footer");
    case BandKind::ColumnHeader: return QCoreApplication::translate("rpt::DesignerEdits", "Column header");
    case BandKind::ColumnFooter: return QCoreApplication::translate("rpt::DesignerEdits", "Column footer");
    case BandKind::Child: return QCoreApplication::translate("rpt::DesignerEdits", "Child band");
    case BandKind::Overlay: return QCoreApplication::translate("rpt::DesignerEdits", "Overlay");
    case BandKind::Unknown: break;
    }
    return QCoreApplication::translate("rpt::DesignerEdits", "Band");
}

QString objectKindCaption(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QCoreApplication::translate("rpt::DesignerEdits", "Text");
    case ObjectKind::Picture: return QCoreApplication::translate("rpt::DesignerEdits", "Picture");
    case ObjectKind::Line: return QCoreApplication::translate("rpt::DesignerEdits", "Line");
    case ObjectKind::Shape: return QCoreApplication::translate("rpt::DesignerEdits", "Shape");
    case ObjectKind::Barcode: return QCoreApplication::translate("rpt::DesignerEdits", "Barcode");
    case ObjectKind::CheckBox: return QCoreApplication::translate("rpt::DesignerEdits", "Check box");
    case ObjectKind::Unknown: break;
    }
    return QCoreApplication::translate("rpt::DesignerEdits", "Object");
}

} // namespace rpt::designeredits
