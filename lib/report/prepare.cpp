/*
 * Turns a report template and its data into prepared pages. Preparer builds the band tree,
 * compiles each object's text, highlight and chart once, and binds aggregate calls to their owner
 * bands. It then walks the data bands pass by pass through the Paginator, which calls back through
 * PageContent when pages begin and kept rows move. It is also the EvalScope from which expressions
 * read variables, system values, data sets and aggregates. A counting pass runs first when the
 * total page count is shown, and passes run again when kept rows that read page values moved. A
 * cancelled run clears the pages.
 */
#include "prepare.h"

#include "report/barcode.h"
#include "report/chartprint.h"
#include "report/displayformat.h"
#include "report/expression.h"
#include "report/fr3codec.h"
#include "report/highlight.h"
#include "report/htmltext.h"
#include "report/objectvalue.h"
#include "report/paginator.h"
#include "report/prepareaggregates.h"
#include "report/preparecrossing.h"
#include "report/prepareshift.h"
#include "report/preparetree.h"
#include "report/renderfont.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <QCoreApplication>

namespace rpt {

namespace {

using namespace prep;

// Everything read from an object once and reused for each row it prints in: its compiled text, the
// index of its style among the prepared report's styles, its display format and its highlight.
struct CompiledObject {
    TextTemplate text;
    QString error; // the text could not be compiled
    int style = 0;
    bool isText = false;
    bool printsValue = false; // a text, a barcode's data, a check box's state
    bool hasFormat = false;
    FormatKind formatKind = FormatKind::Text;
    QString formatStr;
    QChar decimalSeparator = u'.';
    TextGaps gaps;
    // Highlight: its condition and the style the object takes while it holds.
    std::shared_ptr<Expression> highlightCondition;
    QString highlightError;
    int highlightStyle = -1;
    bool highlightHides = false;
    std::shared_ptr<chart::ChartPrint> chart; // a chart object, drawn as a picture
};

// Thrown by step() when the progress callback asks to stop, and caught in run().
struct Cancelled { };

// Strips brace comments and line comments, collapses whitespace and lower-cases, so a script of
// only "Begin\n  End." with comments counts as empty.
bool scriptIsEmpty(const QString& script)
{
    QString s = script;
    s.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}|//[^\\n]*")));
    s = s.simplified().toLower();
    return s.isEmpty() || s == QLatin1String("begin end.") || s == QLatin1String("begin end");
}

// ---------------------------------------------------------------------------------------------

class Preparer : public EvalScope, private PageContent {
public:
    // m_tree takes m_cursors, so m_cursors has to be declared, and so built, before it; m_pages is
    // built last from members already made.
    Preparer(const Report& report, const PrepareOptions& options, PreparedReport& out)
        : m_report(report), m_options(options), m_out(out), m_cursors(options.data), m_tree(report, m_cursors, [this](const QString& text) { warn(text); }), m_aggregates([this](const QString& where, const std::exception& e) { handleError(where, e); }), m_pages(report, out, options.userData, *this)
    {
        // The start moment is fixed once, so every page shows the same date and time; milliseconds
        // are dropped, e.g. 10:15:30.742 becomes 10:15:30.000.
        m_start = options.startMoment.isValid() ? options.startMoment : QDateTime::currentDateTime();
        m_start = m_start.addMSecs(-m_start.time().msec());
        // Looked up by trimmed lower-case name, so " Total " and "total" match; with duplicate
        // names the later variable wins because QHash::insert replaces.
        for (int i = 0; i < report.variables.size(); ++i)
            if (!report.variables[i].isCategory())
                m_variableIndex.insert(report.variables[i].name.trimmed().toLower(), i);
    }

    bool run()
    {
        // Cleared first so nothing left from an earlier run survives in the output.
        m_out = PreparedReport();
        m_out.settings = m_report.settings;
        m_out.format = m_report.format;
        m_out.title = m_report.title.isEmpty() ? m_report.name : m_report.title;
        m_out.preparedAt = m_start;
        if (!scriptIsEmpty(m_report.script))
            warn(QCoreApplication::translate("rpt::Prepare", "The report's script was not run"));
        if (m_report.source.missingParent)
            warn(QCoreApplication::translate("rpt::Prepare", "The template inherits from \"%1\", which is not beside it: printed without what it inherits")
                     .arg(*m_report.source.missingParent));
        m_tree.build();
        // Worked out once over the page and subreport layouts so that crossing() can skip its
        // lookup for reports without vertical bands.
        for (const std::vector<PageLayout>* layouts : {&m_tree.layouts(), &m_tree.subreportLayouts()})
            m_anyAcross = m_anyAcross || std::any_of(layouts->begin(), layouts->end(), [](const PageLayout& l) { return !l.across.empty(); });
        compileAll();
        bindAggregates();

        // A counting pass is needed when the settings ask for two passes or a text mentions the
        // total page count.
        const bool needTotal = m_report.settings.doublePass || mentionsTotal();
        if (m_options.progress)
            m_options.progress->begin();
        // Bound controls stop following the data sets while the rows are run through; data
        // sets first met in an expression later on are switched off when they are met.
        m_cursors.disableDisplay();
        auto restore = [&] {
            m_cursors.enableDisplay();
            if (m_options.progress)
                m_options.progress->end();
        };
        try {
            preparePages(needTotal);
            // Rows a keep moved to the next page were laid out on the page they left. When they
            // showed its number or its per-page totals, the pages are prepared again, starting
            // the next page where each of those blocks begins; a second time for a block that
            // moves only then.
            for (int again = 0; again < 2 && m_movedPageValues; ++again) {
                // Each extra pass starts the next page where the moved blocks begin, so their page
                // values are read on the page they land on.
                m_pages.breakBeforeMovedBlocks();
                preparePages(needTotal);
            }
        } catch (const Cancelled&) {
            m_out.pages.clear();
            restore();
            return false;
        } catch (...) {
            restore();
            throw;
        }
        // Without a counting pass the total is taken from the single pass.
        if (!needTotal)
            m_totalPages = int(m_out.pages.size());
        restore();
        return true;
    }

    // --- EvalScope -------------------------------------------------------------------------

    DataSet* findDataSet(const QString& name) const override { return m_cursors.find(name); }

    // Report variables come before aggregate names; the page-read flag lets aggregates note that a
    // page-dependent value was read.
    std::optional<Value> variable(const QString& name) const override
    {
        const QString key = name.trimmed().toLower();
        auto it = m_variableIndex.constFind(key);
        if (it != m_variableIndex.constEnd())
            return variableValue(*it);
        return m_aggregates.namedValue(key, &m_pageValueRead);
    }

    std::optional<Value> systemValue(const QString& n) const override
    {
        if (n == QLatin1String("page") || n == QLatin1String("page#")) {
            // Reading the page number is noted, so kept rows that showed it can be prepared again
            // when they move.
            m_pageValueRead = true;
            return Value::integer(m_pages.pageNo());
        }
        if (n == QLatin1String("pagescount") || n == QLatin1String("totalpages#") || n == QLatin1String("totalpages"))
            return Value::integer(m_totalPages);
        if (n == QLatin1String("startdatetime") || n == QLatin1String("now"))
            return Value::dateTime(m_start);
        if (n == QLatin1String("date"))
            return Value::date(m_start.date());
        if (n == QLatin1String("time"))
            return Value::time(m_start.time());
        if (n == QLatin1String("line") || n == QLatin1String("line#"))
            return Value::integer(m_line);
        return std::nullopt;
    }

    Value aggregate(const AggregateCall& call) override { return m_aggregates.result(call, &m_pageValueRead); }

private:
    // --- variables --------------------------------------------------------------------------

    Value variableValue(int index) const
    {
        const Variable& v = m_report.variables[index];
        // A .fr3 variable holds an expression, parsed once per variable and cached. Nesting deeper
        // than 8 answers the raw text, so variables that refer to one another stop recursing.
        if (m_report.format == TemplateFormat::Fr3) {
            // A .fr3 variable holds an expression; a plain string is quoted.
            if (v.value.trimmed().isEmpty())
                return Value::text(QString());
            if (m_variableDepth > 8)
                return Value::text(v.value);
            try {
                ++m_variableDepth;
                auto& cached = m_variableExpressions[index];
                if (!cached)
                    cached = std::make_shared<Expression>(Expression::parse(v.value));
                Value r = cached->evaluate(const_cast<Preparer&>(*this));
                --m_variableDepth;
                return r;
            } catch (const std::exception&) {
                --m_variableDepth;
                return Value::text(v.value);
            }
        }
        // Other formats name a type; when the text does not convert, it falls through to plain
        // text. Type "Integer" with " 42 " gives 42, with "4x" the text "4x".
        const QString type = v.type.toLower();
        if (type.contains(QLatin1String("integer"))) {
            bool ok = false;
            const qint64 i = v.value.trimmed().toLongLong(&ok);
            if (ok)
                return Value::integer(i);
        } else if (type.contains(QLatin1String("double"))) {
            const Value t = Value::text(v.value);
            if (auto d = t.number())
                return Value::real(*d);
        } else if (type.contains(QLatin1String("datetime"))) {
            const Value t = Value::text(v.value);
            const QDateTime dt = t.toDateTime();
            if (dt.isValid())
                return dt.time() == QTime(0, 0) ? Value::date(dt.date()) : Value::dateTime(dt);
        }
        return Value::text(v.value);
    }

    // --- objects ----------------------------------------------------------------------------

    void compileAll()
    {
        // Table cells are compiled under the band of the table that holds them.
        auto compileBand = [this](const Band& band) {
            for (const Object& o : band.objects) {
                compile(o, band);
                if (const std::vector<Object>* cells = tableCells(o))
                    for (const Object& cell : *cells)
                        compile(cell, band);
            }
        };
        // Report pages are compiled when visible, or when a subreport prints them.
        for (const Page& page : m_report.pages)
            if (page.kind == PageKind::Report && (page.visible || m_tree.subreportLayout(page.name)))
                for (const Band& band : page.bands)
                    compileBand(band);
        for (const PageLayout& layout : m_tree.layouts())
            if (layout.pageObjects)
                compileBand(*layout.pageObjects);
    }

    CompiledObject& compile(const Object& o, const Band& band)
    {
        // Compiled once per object address; later calls answer the cached entry.
        auto it = m_compiled.find(&o);
        if (it != m_compiled.end())
            return it->second;
        CompiledObject c;
        // Each object gets its own style entry, a copy of the object without its extras, item
        // extras and image bytes; for a picture the decoded image is kept instead.
        m_out.styles.push_back({o, {}});
        m_out.styles.back().object.extras = {};
        m_out.styles.back().object.itemExtras = {};
        m_out.styles.back().object.image.clear();
        c.style = int(m_out.styles.size()) - 1;
        if (o.kind == ObjectKind::Picture && !o.image.isEmpty())
            m_out.styles.back().picture = QImage::fromData(o.image);
        c.isText = o.kind == ObjectKind::Text;
        c.printsValue = printsValue(o.kind);
        if (o.kind == ObjectKind::Barcode && !barcodeTypeKnown(o.barcodeType))
            warn(QCoreApplication::translate("rpt::Preparer", "Barcode '%1': the symbology '%2' is not drawn").arg(o.name, o.barcodeType));
        if (c.printsValue) {
            // The tags of an HTML text stay in it: the renderer draws them.
            const QString text = valueSource(o);
            const RawProperty* allow = o.extras.find(QStringLiteral("AllowExpressions"));
            try {
                // AllowExpressions set to False prints the text as it stands, brackets included.
                if (allow && allow->text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    c.text = TextTemplate::literal(text);
                else
                    c.text = TextTemplate::compile(text);
            } catch (const ExpressionError& e) {
                c.error = e.message();
                c.text = TextTemplate::literal(QString());
            }
        }
        if (c.isText) {
            const QString kind = o.displayFormat.kind.toLower();
            // A display format applies only when a format string is given and its kind is not
            // plain text; unknown kinds fall back to Text.
            if (!o.displayFormat.format.isEmpty() && !kind.isEmpty() && kind != QLatin1String("fktext")) {
                c.hasFormat = true;
                c.formatKind = kind == QLatin1String("fknumeric") ? FormatKind::Numeric
                    : kind == QLatin1String("fkdatetime")         ? FormatKind::DateTime
                    : kind == QLatin1String("fkboolean")          ? FormatKind::Boolean
                                                                  : FormatKind::Text;
                c.formatStr = o.displayFormat.format;
                if (const RawProperty* d = o.extras.find(QStringLiteral("DisplayFormat.DecimalSeparator")); d && !d->text.isEmpty())
                    c.decimalSeparator = d->text[0];
            }
            // The gaps are copied into the style so that the renderer draws with the same insets
            // that were measured here.
            c.gaps = textGaps(o, m_report.format);
            m_out.styles[std::size_t(c.style)].gapX = c.gaps.x;
            m_out.styles[std::size_t(c.style)].gapY = c.gaps.y;
            compileHighlight(o, c);
        } else if (chart::isChart(o)) {
            compileChart(o, c);
        } else if (o.kind == ObjectKind::Unknown && !isSubreport(o) && !tableCells(o)) {
            warn(QCoreApplication::translate("rpt::Prepare", "Object '%1' (%2) is not drawn").arg(o.name, o.className));
        }
        // The owner band is recorded for bindAggregates.
        m_objectBand[&o] = &band;
        return m_compiled.emplace(&o, std::move(c)).first->second;
    }

    // A chart prints as a picture drawn anew each time, or as its placeholder when unreadable.
    void compileChart(const Object& o, CompiledObject& c)
    {
        // The object's style becomes a stretched picture showing the placeholder; layoutObject
        // draws the chart itself in the final pass.
        c.chart = std::make_shared<chart::ChartPrint>(o, [this](const QString& text) { warn(text); });
        PlacedStyle& style = m_out.styles[std::size_t(c.style)];
        style.object.kind = ObjectKind::Picture;
        style.object.pictureMode = PictureMode::Stretch;
        style.picture = c.chart->placeholder();
    }

    void compileHighlight(const Object& o, CompiledObject& c)
    {
        const std::optional<Highlight> h = highlightOf(o);
        if (!h)
            return;
        try {
            c.highlightCondition = std::make_shared<Expression>(Expression::parse(h->condition));
        } catch (const ExpressionError& e) {
            c.highlightError = e.message();
        }
        // The highlighted style is a copy of the object's style with the highlight applied, added
        // as a style of its own.
        PlacedStyle style = m_out.styles[std::size_t(c.style)];
        style.object = highlighted(style.object, *h);
        m_out.styles.push_back(std::move(style));
        c.highlightStyle = int(m_out.styles.size()) - 1;
        c.highlightHides = !h->visible;
    }

    // Whether the object's highlight condition holds for the current row.
    bool highlightOn(const Object& o, const CompiledObject& c)
    {
        // Without a highlight the object keeps its style; a condition that did not compile is
        // reported on every evaluation, and handleError reports each message once.
        if (c.highlightStyle < 0)
            return false;
        const QString where = QCoreApplication::translate("rpt::Prepare", "Highlight of object '%1'").arg(o.name);
        if (!c.highlightError.isEmpty()) {
            handleError(where, ExpressionError(c.highlightError));
            return false;
        }
        try {
            return c.highlightCondition->evaluate(*this).toBool();
        } catch (const std::exception& e) {
            handleError(where, e);
            return false;
        }
    }

    bool mentionsTotal() const
    {
        // Looks for any of the three names of the page count in any compiled text.
        for (const auto& [obj, c] : m_compiled)
            if (c.text.mentions(QStringLiteral("pagescount")) || c.text.mentions(QStringLiteral("totalpages#"))
                || c.text.mentions(QStringLiteral("totalpages")))
                return true;
        return false;
    }

    void bindAggregates()
    {
        // Each aggregate call is bound to the band that owns its object; m_objectBand is filled by
        // compileAll, which must run first.
        for (auto& [obj, c] : m_compiled) {
            const Band* owner = m_objectBand[obj];
            for (AggregateCall* call : c.text.aggregates())
                m_aggregates.bindCall(call, owner, obj->name, m_report, m_tree);
        }
        m_aggregates.bindValues(m_report, m_tree);
    }

    // --- errors -----------------------------------------------------------------------------

    void handleError(const QString& where, const std::exception& e)
    {
        // The message of the error types the code knows, otherwise what() read as text.
        QString what;
        if (auto ee = dynamic_cast<const ExpressionError*>(&e))
            what = ee->message();
        else if (auto de = dynamic_cast<const DataError*>(&e))
            what = de->message();
        else
            what = QString::fromStdString(e.what());
        const QString message = QStringLiteral("%1: %2").arg(where, what);
        // Without an error callback the first error stops preparation as a ReportError; with one,
        // each distinct message is reported once and preparation goes on.
        if (!m_options.expressionErrors)
            throw ReportError(message);
        if (!m_reported.contains(message)) {
            m_reported.insert(message);
            m_options.expressionErrors(message);
        }
    }

    void warn(const QString& text)
    {
        // Warnings are kept once each, in the order first met.
        if (!m_out.warnings.contains(text))
            m_out.warnings.append(text);
    }

    // --- bands ------------------------------------------------------------------------------

    // A picture bound to a field (.fr3: data set and field; .prt: "dataset.field").
    QImage pictureFromData(const Object& o)
    {
        QString dataSet = o.dataSet;
        QString field = o.dataField;
        if (dataSet.isEmpty()) {
            // A .prt binding is split at its last dot: "Orders.Customer.Name" gives data set
            // "Orders.Customer" and field "Name"; without a dot there is no picture.
            const int dot = field.lastIndexOf(u'.');
            if (dot < 0)
                return {};
            dataSet = field.left(dot);
            field = field.mid(dot + 1);
        }
        try {
            DataSet* ds = findDataSet(dataSet);
            if (!ds)
                throw ExpressionError(QCoreApplication::translate("rpt::Prepare", "Unknown dataset '%1'").arg(dataSet));
            const QVariant v = ds->value(field);
            // A field already holding an image is used as it is; other values are decoded from
            // their bytes.
            if (v.typeId() == QMetaType::QImage)
                return v.value<QImage>();
            return QImage::fromData(v.toByteArray());
        } catch (const std::exception& e) {
            handleError(QCoreApplication::translate("rpt::Prepare", "Object '%1'").arg(o.name), e);
            return {};
        }
    }

    QString objectText(const Object& o, const CompiledObject& c)
    {
        if (!c.error.isEmpty()) {
            handleError(QCoreApplication::translate("rpt::Prepare", "Object '%1'").arg(o.name), ExpressionError(c.error));
            return {};
        }
        // A constant text is its single literal segment, with no evaluation per row.
        if (c.text.isConstant())
            return c.text.segments().front().literal;
        try {
            // With a display format, every value the text shows goes through it.
            if (c.hasFormat)
                return c.text.evaluate(*this, [&](const Value& v) {
                    return applyDisplayFormat(c.formatKind, c.formatStr, c.decimalSeparator, v);
                });
            return c.text.evaluate(*this);
        } catch (const std::exception& e) {
            handleError(QCoreApplication::translate("rpt::Prepare", "Object '%1'").arg(o.name), e);
            return {};
        }
    }

    // Evaluates the band's objects and lays them out at the band's top; answers the band height.
    double layoutBand(const Band& band, std::vector<PendingObject>& pending) override
    {
        pending.clear();
        double height = band.height;
        // The counting pass needs only heights; a band whose height cannot follow its texts
        // is not evaluated there, unless it continues on the next page, where its objects
        // decide where the page breaks.
        if (!m_pages.finalPass() && !mayGrow(band) && m_pages.fitsHere(height))
            return height;
        // Bands crossed by vertical bands are laid out column by column instead.
        if (const Crossing* plan = crossing(band))
            return layoutAcross(band, *plan, pending);
        // A stretching band grows with its objects from the start; an object that grows sets this
        // too.
        bool grows = band.stretch != StretchMode::None;
        const std::vector<const CompiledObject*>& compiled = compiledObjects(band);
        for (qsizetype i = 0; i < band.objects.size(); ++i) {
            const Object& o = band.objects[i];
            if (!o.visible)
                continue;
            if (isSubreport(o)) {
                grows = printSubreport(o, pending) || grows;
                continue;
            }
            if (const std::vector<Object>* cells = tableCells(o)) {
                for (const Object& cell : *cells)
                    if (cell.visible)
                        layoutObject(cell, compile(cell, band), grows, pending);
                continue;
            }
            // compiledObjects() follows band.objects' order, so index i is this object's entry;
            // unknown objects print only when they are charts.
            if (o.kind != ObjectKind::Unknown || compiled[std::size_t(i)]->chart)
                layoutObject(o, *compiled[std::size_t(i)], grows, pending);
        }
        if (grows) {
            // What a subreport printed stands on its own page's bands: only the band's own
            // objects move down below one that grew.
            if (m_report.format == TemplateFormat::Fr3 && !hasSubreport(band))
                shiftBelowGrown(pending);
            // The band's height becomes the lowest bottom of its objects, but never less than its
            // own.
            for (const PendingObject& p : pending)
                height = std::max(height, p.rect.bottom());
            // Cells that keep one common height take the band's height.
            for (PendingObject& p : pending)
                if (p.object->stretchMode == StretchMode::MaxHeight)
                    p.rect.setBottom(std::max(p.rect.bottom(), height));
        }
        return height;
    }

    bool hasSubreport(const Band& band) const
    {
        return std::any_of(band.objects.begin(), band.objects.end(), [](const Object& o) { return isSubreport(o); });
    }

    // The compiled form of each of the band's objects, in their order, looked up once per band
    // instead of once per object and row.
    const std::vector<const CompiledObject*>& compiledObjects(const Band& band)
    {
        auto it = m_bandObjects.find(&band);
        if (it != m_bandObjects.end())
            return it->second;
        std::vector<const CompiledObject*> compiled;
        compiled.reserve(std::size_t(band.objects.size()));
        for (const Object& o : band.objects)
            compiled.push_back(&compile(o, band));
        return m_bandObjects.emplace(&band, std::move(compiled)).first->second;
    }

    void layoutObject(const Object& o, const CompiledObject& c, bool& grows, std::vector<PendingObject>& pending)
    {
        // Starts from the object's own style and rectangle at the band's top.
        PendingObject p{&o, c.style, o.rect, {}, {}};
        if (highlightOn(o, c)) {
            // A highlight whose style hides the object leaves it out of this row.
            if (c.highlightHides)
                return;
            p.style = c.highlightStyle;
        }
        if (c.printsValue)
            p.text = objectText(o, c);
        // A text grows when it can grow, asks for its actual height, or sits in a band already
        // growing with any stretch mode. Since grows is shared, an object that grew makes later
        // objects in the band stretch too.
        const bool objectGrows = c.isText
            && (o.canGrow || o.stretchMode == StretchMode::ActualHeight || (grows && o.stretchMode != StretchMode::None));
        if (c.isText && (o.autoWidth || objectGrows)) {
            // HTML tags are removed before measuring, so only the shown text takes room.
            const QString shown = o.allowHtml && hasHtmlTags(p.text) ? parseHtmlText(p.text).plain : p.text;
            if (o.autoWidth && !shown.isEmpty()) {
                // Auto width only widens, keeping the side the alignment names: a right-aligned
                // text ending at 200 that needs 150 starts at 50.
                const double w = measureText(o.font, shown, 0).width() + 2 * c.gaps.x;
                if (w > p.rect.width()) {
                    if (o.hAlign == HAlign::Right)
                        p.rect.setLeft(p.rect.right() - w);
                    else if (o.hAlign == HAlign::Center)
                        p.rect = QRectF(p.rect.center().x() - w / 2, p.rect.top(), w, p.rect.height());
                    else
                        p.rect.setWidth(w);
                }
            }
            if (objectGrows && !shown.isEmpty()) {
                // Wrapping width excludes both gaps and is at least 1; 0 measures the text on one
                // line per paragraph.
                const double wrap = o.wordWrap ? std::max(1.0, p.rect.width() - 2 * c.gaps.x) : 0;
                const double need = measureText(o.font, shown, wrap).height() + 2 * c.gaps.y;
                // Growing only makes the rectangle taller, never shorter.
                if (need > p.rect.height())
                    p.rect.setHeight(need);
                grows = true;
            }
        }
        if (o.kind == ObjectKind::Picture && !o.dataField.isEmpty())
            p.picture = pictureFromData(o);
        // A chart is drawn only in the final pass and only when it was readable, that is, when it
        // has no placeholder.
        if (c.chart && c.chart->placeholder().isNull() && m_pages.finalPass())
            p.picture = c.chart->picture(*this, m_options.data, [this](const QString& where, const std::exception& e) { handleError(where, e); });
        pending.push_back(std::move(p));
    }

    // --- vertical bands ------------------------------------------------------------------------

    // How the band's objects lie across the vertical bands of its page; null when none does.
    const Crossing* crossing(const Band& band)
    {
        // No page has vertical bands, so no lookup is needed.
        if (!m_anyAcross)
            return nullptr;
        auto it = m_crossings.find(&band);
        if (it == m_crossings.end()) {
            std::optional<Crossing> plan;
            const PageLayout* layout = m_tree.layoutOf(band);
            if (layout && !layout->across.empty()) {
                std::vector<const Object*> pieces;
                std::vector<const Object*> subreports;
                for (const Object& o : band.objects) {
                    if (!o.visible)
                        continue;
                    if (isSubreport(o)) {
                        subreports.push_back(&o);
                    } else if (const std::vector<Object>* cells = tableCells(o)) {
                        for (const Object& cell : *cells)
                            if (cell.visible)
                                pieces.push_back(&cell);
                    } else {
                        pieces.push_back(&o);
                    }
                }
                // Subreports are added to the fixed objects after planning, so they print at the
                // start of every strip like the other objects outside the vertical bands.
                plan = planCrossing(band, pieces, layout->across);
                if (plan)
                    plan->fixed.insert(plan->fixed.end(), subreports.begin(), subreports.end());
            }
            it = m_crossings.emplace(&band, std::move(plan)).first;
        }
        // A band without a plan is cached as empty, so it is planned only once.
        return it->second ? &*it->second : nullptr;
    }

    // The objects lying across the vertical bands print once for every column those make, side
    // by side from the first vertical band's left: a data band's once for every row of its data
    // set, the others once. Columns that would pass the right margin go on in a strip below,
    // which starts again with the objects outside the vertical bands and with the vertical
    // headers printed on every page. Answers the height of all the strips.
    double layoutAcross(const Band& band, const Crossing& plan, std::vector<PendingObject>& pending)
    {
        const std::vector<AcrossBand>& across = *plan.across;
        const Page& page = *m_pages.layout()->page;
        // The room is the page's width inside its margins; columns are placed from the first
        // vertical band's left.
        const double room = m_pages.pageSize().width() - page.margins.left - page.margins.right;
        const double start = across.front().band->left;
        bool grows = band.stretch != StretchMode::None;
        double top = 0;
        double x = start;
        std::size_t stripBegin = pending.size();
        // m_line is set per row below and restored at the end, so the band's own line number is
        // kept.
        const int line = m_line;
        // Objects are laid out in band coordinates, then moved by dx and by the top of the current
        // strip.
        auto lay = [&](const std::vector<const Object*>& objects, double dx) {
            for (const Object* o : objects) {
                const std::size_t before = pending.size();
                if (isSubreport(*o))
                    grows = printSubreport(*o, pending) || grows;
                else if (o->kind != ObjectKind::Unknown || chart::isChart(*o))
                    layoutObject(*o, compile(*o, band), grows, pending);
                for (std::size_t k = before; k < pending.size(); ++k)
                    pending[k].rect.translate(dx, top);
            }
        };
        // A strip that would cross the foot of a page but fits on one begins on the next.
        const double firstFoot = m_sinks.empty() ? m_pages.roomLeft() : 0;
        const double pageRoom = m_pages.wholePageRoom();
        auto endStrip = [&] {
            double height = band.height;
            if (grows) {
                for (std::size_t k = stripBegin; k < pending.size(); ++k)
                    height = std::max(height, pending[k].rect.bottom() - top);
                for (std::size_t k = stripBegin; k < pending.size(); ++k)
                    if (pending[k].object->stretchMode == StretchMode::MaxHeight)
                        pending[k].rect.setBottom(std::max(pending[k].rect.bottom(), top + height));
            }
            // A strip that would cross a page foot and fits on one page moves down to that foot.
            // With firstFoot 300, pageRoom 1000, top 280 and height 50, the foot is 300 and 330
            // passes it, so the strip moves to 300. The first strip never moves.
            if (top > 0 && firstFoot > 0 && pageRoom > 0 && height <= pageRoom) {
                double foot = firstFoot;
                // Feet come every pageRoom after the first one; the first foot below top is the
                // one checked.
                while (foot <= top + 0.01)
                    foot += pageRoom;
                if (top + height > foot + 0.01) {
                    for (std::size_t k = stripBegin; k < pending.size(); ++k)
                        pending[k].rect.translate(0, foot - top);
                    top = foot;
                }
            }
            top += height;
            stripBegin = pending.size();
        };
        auto column = [&](std::size_t i) {
            const Band& vertical = *across[i].band;
            // A new strip starts when the column would pass the room, unless it is the first
            // column of the strip, so a column wider than the room still prints.
            if (x > start && x + vertical.width > room + 0.01) {
                endStrip();
                x = start;
                lay(plan.fixed, 0);
                // The headers before this column that reprint on a new page lead each strip, in
                // their order.
                for (std::size_t h = 0; h < i; ++h)
                    if (across[h].band->kind == BandKind::Header && across[h].band->reprintOnNewPage && across[h].band->visible) {
                        // dx takes the vertical band's own left to the current x.
                        lay(plan.cells[h], x - across[h].band->left);
                        x += across[h].band->width;
                    }
            }
            lay(plan.cells[i], x - vertical.left);
            x += vertical.width;
        };
        lay(plan.fixed, 0);
        for (std::size_t i = 0; i < across.size(); ++i) {
            const AcrossBand& a = across[i];
            if (!a.band->visible)
                continue;
            // Header and footer columns print once; a data band prints once per row of its data
            // set, or rowCount times without one.
            if (!isDataKind(a.band->kind)) {
                column(i);
            } else if (a.data) {
                int row = 0;
                for (a.data->first(); !a.data->eof(); a.data->next()) {
                    // The data set's line number and m_line both follow the row, so texts show it.
                    a.data->syncLineNo(++row);
                    m_line = row;
                    column(i);
                }
            } else {
                for (int row = 1; row <= a.band->rowCount; ++row) {
                    m_line = row;
                    column(i);
                }
            }
        }
        m_line = line;
        // The last strip is closed here, so its height counts in top.
        endStrip();
        return top;
    }

    // --- tables and subreports --------------------------------------------------------------

    static bool isSubreport(const Object& o)
    {
        return o.className.compare(QLatin1String("TfrxSubreport"), Qt::CaseInsensitive) == 0;
    }

    // The cells of a table object, read once; null for any other object.
    const std::vector<Object>* tableCells(const Object& o)
    {
        // Only unknown objects of class TfrxTableObject are tables. Their cells are read once and
        // kept, so the cell addresses that compile() caches by stay valid.
        if (o.kind != ObjectKind::Unknown || o.className.compare(QLatin1String("TfrxTableObject"), Qt::CaseInsensitive) != 0)
            return nullptr;
        auto it = m_tableCells.find(&o);
        if (it == m_tableCells.end()) {
            const QList<Object> cells = fr3TableCells(o);
            it = m_tableCells.emplace(&o, std::vector<Object>(cells.begin(), cells.end())).first;
        }
        return &it->second;
    }

    // Prints the bands of the subreport's page in its place, into the band being laid out;
    // answers whether it printed anything.
    bool printSubreport(const Object& o, std::vector<PendingObject>& pending)
    {
        const RawProperty* pageName = o.extras.find(QStringLiteral("Page"));
        // The page is named by the object's Page property; a missing property or page prints
        // nothing and leaves a warning.
        const PageLayout* layout = pageName ? m_tree.subreportLayout(pageName->text.trimmed()) : nullptr;
        if (!layout) {
            warn(QCoreApplication::translate("rpt::Prepare", "Subreport '%1': page '%2' not found").arg(o.name, pageName ? pageName->text : QString()));
            return false;
        }
        // A page printing itself through its own subreports stops after a few levels.
        if (m_sinks.size() >= 8)
            return false;
        // The band laid out again after a page break (no row printed since) shows the same
        // rows without adding them up twice.
        if (auto last = m_subreportRuns.find(&o); last != m_subreportRuns.end() && last->second.rowsAfter == m_rows) {
            pending.insert(pending.end(), last->second.objects.begin(), last->second.objects.end());
            return !last->second.objects.empty();
        }
        const std::size_t before = pending.size();
        // Totals in its title and summary start again on each print.
        for (const Band* b : {layout->title, layout->summary})
            if (b)
                m_aggregates.resetOwnedBy(b);
        // Bands of the subreport stack below one another from the object's top-left.
        m_sinks.push_back({&pending, o.rect.left(), o.rect.top(), 0});
        const int line = m_line;
        // Running the subreport's rows changes the active nodes and the line number; both are
        // restored after.
        const std::vector<DataNode*> active = m_active;
        if (layout->title)
            emitBand(*layout->title);
        for (DataNode* root : layout->roots)
            runNode(*root);
        if (layout->summary)
            emitBand(*layout->summary);
        m_active = active;
        m_line = line;
        m_sinks.pop_back();
        // Stored with the row count, so a band laid out again after a page break can reuse it.
        m_subreportRuns[&o] = {m_rows, std::vector<PendingObject>(pending.begin() + qsizetype(before), pending.end())};
        return pending.size() > before;
    }

    // Prints a band on the page, or into the subreport being laid out.
    void emitBand(const Band& band, bool body = true)
    {
        // Outside subreports the paginator prints the band and handles its visibility and child
        // bands.
        if (m_sinks.empty()) {
            m_pages.printBand(band, body);
            return;
        }
        if (!band.visible)
            return;
        std::vector<PendingObject> local;
        const double h = layoutBand(band, local);
        Sink& sink = m_sinks.back();
        // .fr3 bands inside a subreport are also moved by their own left.
        const double dx = sink.left + (m_report.format == TemplateFormat::Fr3 ? band.left : 0);
        for (PendingObject& p : local) {
            p.rect.translate(dx, sink.top + sink.height);
            sink.pending->push_back(std::move(p));
        }
        // The next band of the subreport goes below this one.
        sink.height += h;
        // A child band follows its parent; a band naming itself is skipped.
        if (!band.childBand.isEmpty())
            if (const Band* child = m_report.findBand(band.childBand); child && child != &band)
                emitBand(*child, body);
    }

    bool mayGrow(const Band& band)
    {
        auto it = m_bandGrows.find(&band);
        if (it != m_bandGrows.end())
            return it->second;
        // A band may grow when it stretches, is crossed by vertical bands or holds an object that
        // can grow, a subreport or a table; the answer is cached per band.
        bool grows = band.stretch != StretchMode::None || crossing(band);
        for (const Object& o : band.objects)
            grows = grows || o.canGrow || o.stretchMode != StretchMode::None || isSubreport(o) || tableCells(o);
        m_bandGrows.emplace(&band, grows);
        return grows;
    }

    // --- pages (PageContent) ----------------------------------------------------------------

    void pageBegun(const PageLayout& layout) override { m_aggregates.resetPage(layout.pageHeader, layout.pageFooter); }
    void keptRowsBegun() override
    {
        // The flag is cleared so that only page values read during these kept rows count.
        m_aggregates.markKeptRows();
        m_pageValueRead = false;
    }
    void keptRowsStayed() override { m_aggregates.stopKeptRows(); }
    void keptRowsLeaving(bool laidOut) override
    {
        m_aggregates.takeKeptRowsBack();
        // Kept rows that read a page value and were already laid out call for another pass.
        m_movedPageValues = m_movedPageValues || (laidOut && m_pageValueRead);
    }
    void keptRowsArrived() override { m_aggregates.addKeptRowsAgain(); }

    void repeatHeaders() override
    {
        // Active data nodes repeat their reprinting headers on a new page, except those that move
        // along with kept rows. Group headers repeat only once their group has started, that is,
        // once current is set.
        for (DataNode* n : m_active) {
            for (const Band* h : n->headers)
                if (h->reprintOnNewPage && !m_pages.movesAlong(*h))
                    m_pages.printBand(*h, false);
            for (const GroupLevel& g : n->groups)
                if (g.header && g.header->reprintOnNewPage && !g.current.isNull() && !m_pages.movesAlong(*g.header))
                    m_pages.printBand(*g.header, false);
        }
    }

    // Each new page also reports progress and may cancel.
    void pageAdded() override { step(); }

    // --- rows -------------------------------------------------------------------------------

    void step()
    {
        // The progress callback gets the page number and rows printed; a false answer cancels the
        // run.
        if (m_options.progress && !m_options.progress->step(m_pages.pageNo(), m_rows))
            throw Cancelled{};
    }

    QString groupValue(const GroupLevel& g)
    {
        // A group without an expression has a null value, which equals itself on every row, so it
        // never changes after the first row.
        if (!g.expression)
            return {};
        try {
            return g.expression->evaluate(*this).toText();
        } catch (const std::exception& e) {
            handleError(QCoreApplication::translate("rpt::Prepare", "Group band '%1'").arg(g.header ? g.header->name : g.footer ? g.footer->name
                                                                                                                                : QString()),
                        e);
            return {};
        }
    }

    void printGroupFooters(DataNode& n, std::size_t fromLevel)
    {
        // The cursor has already moved past the group's last row, so footers read the captured
        // snapshot of it.
        if (n.data)
            n.data->setUseSnapshot(true);
        // Footers print from the innermost level out to fromLevel; each level reset there starts a
        // fresh group.
        for (std::size_t i = n.groups.size(); i-- > fromLevel;) {
            if (n.groups[i].footer)
                emitBand(*n.groups[i].footer);
            n.groups[i].current.clear();
            // A group kept together ends its keep with its footer.
            if (n.groups[i].kept) {
                m_pages.endKeep();
                n.groups[i].kept = false;
            }
        }
        if (n.data)
            n.data->setUseSnapshot(false);
    }

    void printRow(DataNode& n)
    {
        // m_rows counts rows printed in this pass; subreport reuse and progress read it.
        ++m_rows;
        // A row kept together stays on one page with its detail rows; marked first, it is also
        // the row its footer may take along.
        const bool keep = n.band->keepTogether;
        // The row is marked before its keep begins, so a footer kept with the last row can take it
        // along.
        if (keepsFooter(n))
            m_pages.markRow(*n.band);
        if (keep)
            m_pages.beginKeep();
        emitBand(*n.band);
        // Totals are added up only in the final pass, so the counting pass does not add them
        // twice.
        if (m_pages.finalPass())
            m_aggregates.accumulate(n.band, *this);
        step();
        // Child nodes print inside the keep, so detail rows stay on the page of their row.
        for (DataNode* child : n.children)
            runNode(*child);
        if (keep)
            m_pages.endKeep();
    }

    // The rows of a data band that is not printed, walked only for the aggregates that count
    // them (flag 1).
    void countInvisibleRows(DataNode& n)
    {
        // Only the final pass counts, and only for bands whose aggregates count invisible rows.
        if (!m_pages.finalPass() || !m_aggregates.countsInvisible(n.band))
            return;
        // Without a data set the band counts rowCount rows: .fr3 may count none, other formats at
        // least one.
        const int times = n.data ? 0 : (m_report.format == TemplateFormat::Fr3 ? n.band->rowCount : std::max(1, n.band->rowCount));
        for (int i = 1; i <= times; ++i) {
            m_line = i;
            m_aggregates.accumulate(n.band, *this, false);
        }
        if (!n.data)
            return;
        int line = 0;
        for (n.data->first(); !n.data->eof(); n.data->next()) {
            n.data->syncLineNo(++line);
            m_line = line;
            m_aggregates.accumulate(n.band, *this, false);
        }
    }

    void endKeepHeader(bool& keepHeader)
    {
        if (keepHeader)
            m_pages.endKeep();
        keepHeader = false;
    }

    void runNode(DataNode& n)
    {
        // A band that does not print is only walked for the aggregates that count its rows.
        if (!n.band->visible) {
            countInvisibleRows(n);
            return;
        }
        // The headers kept with the first row move to the next page with it.
        bool keepHeader = !n.headers.empty() && n.band->extras.statesTrue(QStringLiteral("KeepHeader"));
        // A snapshot of the last row is needed when footers, group footers or a summary after the
        // top-level rows will print after the cursor has moved on.
        const bool needSnapshot = !n.footers.empty()
            || std::any_of(n.groups.begin(), n.groups.end(), [](const GroupLevel& g) { return g.footer; })
            || (m_pages.layout()->summary && m_active.empty()); // a summary after the rows shows the last row
        if (!n.data) {
            // Without a data set the band prints rowCount times; .fr3 may print none, other
            // formats at least once.
            const int times = m_report.format == TemplateFormat::Fr3 ? n.band->rowCount : std::max(1, n.band->rowCount);
            if (times <= 0)
                return;
            if (keepHeader)
                m_pages.beginKeep();
            for (const Band* h : n.headers) {
                m_aggregates.resetOwnedBy(h);
                emitBand(*h);
            }
            for (const Band* f : n.footers) m_aggregates.resetOwnedBy(f);
            m_active.push_back(&n);
            for (int i = 1; i <= times; ++i) {
                m_line = i;
                printRow(n);
                // The headers are kept together only with the first row; the keep ends after it.
                endKeepHeader(keepHeader);
            }
            m_active.pop_back();
            // Asked before the footers print, while the last row is still the marked one.
            const bool keptWithRow = keepsFooter(n) && m_pages.keepFromRow(*n.band);
            for (const Band* f : n.footers) emitBand(*f);
            if (keptWithRow)
                m_pages.endKeep();
            return;
        }
        RowCursor& ds = *n.data;
        ds.first();
        // An empty data set prints neither its headers nor its footers.
        if (ds.eof())
            return;
        if (keepHeader)
            m_pages.beginKeep();
        for (const Band* h : n.headers) {
            m_aggregates.resetOwnedBy(h);
            emitBand(*h);
        }
        for (const Band* f : n.footers) m_aggregates.resetOwnedBy(f);
        // Clearing the group values makes the first row start every group.
        for (GroupLevel& g : n.groups) g.current.clear();
        m_active.push_back(&n);
        int line = 0;
        bool firstRow = true;
        while (!ds.eof()) {
            ++line;
            ds.syncLineNo(line);
            m_line = line;
            if (!n.groups.empty()) {
                // changed becomes the first level whose value differs, or 0 on the first row. With
                // groups Country and City and only the city changing, it is 1: the City footer and
                // header print and Country goes on.
                std::size_t changed = n.groups.size();
                std::vector<QString> values(n.groups.size());
                for (std::size_t i = 0; i < n.groups.size(); ++i) {
                    values[i] = groupValue(n.groups[i]);
                    if (changed == n.groups.size() && (firstRow || values[i] != n.groups[i].current))
                        changed = i;
                }
                if (changed < n.groups.size()) {
                    if (!firstRow)
                        printGroupFooters(n, changed);
                    for (std::size_t i = changed; i < n.groups.size(); ++i) {
                        if (n.groups[i].header) m_aggregates.resetOwnedBy(n.groups[i].header);
                        if (n.groups[i].footer) m_aggregates.resetOwnedBy(n.groups[i].footer);
                        // Aggregates named as group values start again with every new group.
                        m_aggregates.resetValues("group");
                        if (n.groups[i].header && n.groups[i].header->keepTogether && !n.groups[i].kept) {
                            m_pages.beginKeep(); // the whole group on one page, up to its footer
                            n.groups[i].kept = true;
                        }
                        if (n.groups[i].header)
                            emitBand(*n.groups[i].header);
                        // Set once its header printed: a page the header itself starts does not
                        // repeat it above it.
                        n.groups[i].current = values[i].isNull() ? QStringLiteral("") : values[i];
                    }
                }
            }
            m_line = line;
            printRow(n);
            endKeepHeader(keepHeader);
            m_line = line;
            // Captured after the row printed and before next(), so footers printed later can show
            // this row.
            if (needSnapshot)
                ds.capture();
            ds.next();
            firstRow = false;
        }
        m_line = line;
        // Asked before the footers print, while the last row is still the marked one.
        const bool keptWithRow = keepsFooter(n) && m_pages.keepFromRow(*n.band);
        // All group levels end before the data band's own footers.
        printGroupFooters(n, 0);
        ds.setUseSnapshot(true);
        for (const Band* f : n.footers)
            emitBand(*f);
        ds.setUseSnapshot(false);
        if (keptWithRow)
            m_pages.endKeep();
        m_active.pop_back();
    }

    // A footer that is never printed alone at the top of a page: it takes the last row along.
    bool keepsFooter(const DataNode& n) const
    {
        // The band must have footers and state KeepFooter true.
        return !n.footers.empty() && n.band->extras.statesTrue(QStringLiteral("KeepFooter"));
    }

    // The pages, after a first pass that counts them when the report shows their number.
    void preparePages(bool needTotal)
    {
        if (needTotal) {
            // The counting pass only learns the page count; its pages are thrown away.
            runPass(false);
            m_totalPages = int(m_out.pages.size());
            m_out.pages.clear();
        }
        runPass(true);
    }

    void runPass(bool finalPass)
    {
        // Everything a pass adds up or caches per row starts again, so the final pass does not
        // depend on the counting pass.
        m_pages.startPass(finalPass);
        m_movedPageValues = false;
        m_subreportRuns.clear();
        m_rows = 0;
        m_line = 0;
        m_aggregates.resetAll();
        const std::vector<PageLayout>& layouts = m_tree.layouts();
        for (const PageLayout& layout : layouts) {
            // Each page layout is its own section with no active data nodes carried over.
            m_active.clear();
            m_pages.startSection(layout);
            for (DataNode* root : layout.roots)
                runNode(*root);
            if (layout.summary)
                m_pages.printBand(*layout.summary);
            // Only the last section is told it is the last.
            m_pages.endSection(&layout == &layouts.back());
        }
    }

    const Report& m_report;
    const PrepareOptions& m_options;
    PreparedReport& m_out;
    QDateTime m_start;
    QHash<QString, int> m_variableIndex;
    // Mutable because variable() is const, yet fills this cache on first use.
    mutable std::unordered_map<int, std::shared_ptr<Expression>> m_variableExpressions;
    mutable int m_variableDepth = 0;
    mutable DataCursors m_cursors;
    BandTree m_tree;
    Aggregates m_aggregates;
    Paginator m_pages;

    std::unordered_map<const Object*, CompiledObject> m_compiled; // nodes: their addresses stay
    // Holds pointers into m_compiled's nodes, one per object of the band, in band order.
    std::unordered_map<const Band*, std::vector<const CompiledObject*>> m_bandObjects;
    std::unordered_map<const Object*, const Band*> m_objectBand;
    QSet<QString> m_reported;
    // Cached answers of mayGrow().
    std::unordered_map<const Band*, bool> m_bandGrows;
    std::unordered_map<const Object*, std::vector<Object>> m_tableCells;
    std::unordered_map<const Band*, std::optional<Crossing>> m_crossings;
    bool m_anyAcross = false; // a page of the report has vertical bands
    // Subreports being laid out, innermost last: where their bands go inside the band that holds them.
    struct Sink {
        std::vector<PendingObject>* pending;
        double left;
        double top;
        double height;
    };
    std::vector<Sink> m_sinks;
    struct SubreportRun {
        int rowsAfter;                      // rows printed when it ended
        std::vector<PendingObject> objects; // what it printed, in its band's coordinates
    };
    std::unordered_map<const Object*, SubreportRun> m_subreportRuns;

    // Data nodes whose rows are printing, outermost first; repeatHeaders reads them and subreports
    // restore them.
    std::vector<DataNode*> m_active;
    int m_totalPages = 0;
    // A page number or per-page total was read since the kept rows being watched began.
    mutable bool m_pageValueRead = false;
    // Kept rows that had read such a value moved to the next page in this pass.
    bool m_movedPageValues = false;
    // m_rows counts printed rows in the pass; m_line is the line number that texts read.
    int m_rows = 0;
    int m_line = 0;
};

} // namespace

bool prepareReport(const Report& report, const PrepareOptions& options, PreparedReport& out)
{
    // One Preparer per run; out is replaced whatever it held.
    Preparer preparer(report, options, out);
    return preparer.run();
}

} // namespace rpt
