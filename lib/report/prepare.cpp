#include "prepare.h"

#include "report/barcode.h"
#include "report/displayformat.h"
#include "report/expression.h"
#include "report/htmltext.h"
#include "report/objectvalue.h"
#include "report/paginator.h"
#include "report/prepareaggregates.h"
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

struct CompiledObject {
    TextTemplate text;
    QString error;        // the text could not be compiled
    int style = 0;
    bool isText = false;
    bool printsValue = false; // a text, a barcode's data, a check box's state
    bool hasFormat = false;
    FormatKind formatKind = FormatKind::Text;
    QString formatStr;
    QChar decimalSeparator = u'.';
    TextGaps gaps;
};

struct Cancelled {};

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
    Preparer(const Report& report, const PrepareOptions& options, PreparedReport& out)
        : m_report(report)
        , m_options(options)
        , m_out(out)
        , m_cursors(options.data)
        , m_tree(report, m_cursors, [this](const QString& text) { warn(text); })
        , m_aggregates([this](const QString& where, const std::exception& e) { handleError(where, e); })
        , m_pages(report, out, options.userData, *this)
    {
        m_start = options.startMoment.isValid() ? options.startMoment : QDateTime::currentDateTime();
        m_start = m_start.addMSecs(-m_start.time().msec());
        for (int i = 0; i < report.variables.size(); ++i)
            if (!report.variables[i].isCategory())
                m_variableIndex.insert(report.variables[i].name.trimmed().toLower(), i);
    }

    bool run()
    {
        m_out = PreparedReport();
        m_out.settings = m_report.settings;
        m_out.format = m_report.format;
        m_out.title = m_report.title.isEmpty() ? m_report.name : m_report.title;
        m_out.preparedAt = m_start;
        if (!scriptIsEmpty(m_report.script))
            warn(QCoreApplication::translate("rpt::Prepare", "The report's script was not run"));
        m_tree.build();
        compileAll();
        bindAggregates();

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
            if (needTotal) {
                runPass(false);
                m_totalPages = int(m_out.pages.size());
                m_out.pages.clear();
            }
            runPass(true);
        } catch (const Cancelled&) {
            m_out.pages.clear();
            restore();
            return false;
        } catch (...) {
            restore();
            throw;
        }
        if (!needTotal)
            m_totalPages = int(m_out.pages.size());
        restore();
        return true;
    }

    // --- EvalScope -------------------------------------------------------------------------

    DataSet* findDataSet(const QString& name) const override { return m_cursors.find(name); }

    std::optional<Value> variable(const QString& name) const override
    {
        const QString key = name.trimmed().toLower();
        auto it = m_variableIndex.constFind(key);
        if (it != m_variableIndex.constEnd())
            return variableValue(*it);
        return m_aggregates.namedValue(key);
    }

    std::optional<Value> systemValue(const QString& n) const override
    {
        if (n == QLatin1String("page") || n == QLatin1String("page#"))
            return Value::integer(m_pages.pageNo());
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

    Value aggregate(const AggregateCall& call) override { return m_aggregates.result(call); }

private:
    // --- variables --------------------------------------------------------------------------

    Value variableValue(int index) const
    {
        const Variable& v = m_report.variables[index];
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
        for (const PageLayout& layout : m_tree.layouts())
            for (const Band& band : layout.page->bands)
                for (const Object& o : band.objects)
                    compile(o, band);
    }

    CompiledObject& compile(const Object& o, const Band& band)
    {
        auto it = m_compiled.find(&o);
        if (it != m_compiled.end())
            return it->second;
        CompiledObject c;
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
            if (!o.displayFormat.format.isEmpty() && !kind.isEmpty() && kind != QLatin1String("fktext")) {
                c.hasFormat = true;
                c.formatKind = kind == QLatin1String("fknumeric") ? FormatKind::Numeric
                    : kind == QLatin1String("fkdatetime")        ? FormatKind::DateTime
                    : kind == QLatin1String("fkboolean")         ? FormatKind::Boolean
                                                                 : FormatKind::Text;
                c.formatStr = o.displayFormat.format;
                if (const RawProperty* d = o.extras.find(QStringLiteral("DisplayFormat.DecimalSeparator")); d && !d->text.isEmpty())
                    c.decimalSeparator = d->text[0];
            }
            c.gaps = textGaps(o, m_report.format);
            m_out.styles[std::size_t(c.style)].gapX = c.gaps.x;
            m_out.styles[std::size_t(c.style)].gapY = c.gaps.y;
        } else if (o.kind == ObjectKind::Unknown) {
            warn(QCoreApplication::translate("rpt::Prepare", "Object '%1' (%2) is not drawn").arg(o.name, o.className));
        }
        m_objectBand[&o] = &band;
        return m_compiled.emplace(&o, std::move(c)).first->second;
    }

    bool mentionsTotal() const
    {
        for (const auto& [obj, c] : m_compiled)
            if (c.text.mentions(QStringLiteral("pagescount")) || c.text.mentions(QStringLiteral("totalpages#"))
                || c.text.mentions(QStringLiteral("totalpages")))
                return true;
        return false;
    }

    void bindAggregates()
    {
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
        QString what;
        if (auto ee = dynamic_cast<const ExpressionError*>(&e))
            what = ee->message();
        else if (auto de = dynamic_cast<const DataError*>(&e))
            what = de->message();
        else
            what = QString::fromStdString(e.what());
        const QString message = QStringLiteral("%1: %2").arg(where, what);
        if (!m_options.expressionErrors)
            throw ReportError(message);
        if (!m_reported.contains(message)) {
            m_reported.insert(message);
            m_options.expressionErrors(message);
        }
    }

    void warn(const QString& text)
    {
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
        if (c.text.isConstant())
            return c.text.segments().front().literal;
        try {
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
        // is not evaluated there.
        if (!m_pages.finalPass() && !mayGrow(band))
            return height;
        bool grows = band.stretch != StretchMode::None;
        for (const Object& o : band.objects) {
            if (!o.visible || o.kind == ObjectKind::Unknown)
                continue;
            const CompiledObject& c = compile(o, band);
            PendingObject p{&o, c.style, o.rect, {}, {}};
            if (c.printsValue)
                p.text = objectText(o, c);
            if (c.isText) {
                const QString shown = o.allowHtml && hasHtmlTags(p.text) ? parseHtmlText(p.text).plain : p.text;
                if (o.autoWidth && !shown.isEmpty()) {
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
                const bool objectGrows = o.canGrow || o.stretchMode == StretchMode::ActualHeight
                    || (grows && o.stretchMode != StretchMode::None);
                if (objectGrows && !shown.isEmpty()) {
                    const double wrap = o.wordWrap ? std::max(1.0, p.rect.width() - 2 * c.gaps.x) : 0;
                    const double need = measureText(o.font, shown, wrap).height() + 2 * c.gaps.y;
                    if (need > p.rect.height())
                        p.rect.setHeight(need);
                    grows = true;
                }
            }
            if (o.kind == ObjectKind::Picture && !o.dataField.isEmpty())
                p.picture = pictureFromData(o);
            pending.push_back(p);
        }
        if (grows) {
            for (const PendingObject& p : pending)
                height = std::max(height, p.rect.bottom());
            // Cells that keep one common height take the band's height.
            for (PendingObject& p : pending)
                if (p.object->stretchMode == StretchMode::MaxHeight)
                    p.rect.setBottom(std::max(p.rect.bottom(), height));
        }
        return height;
    }

    bool mayGrow(const Band& band)
    {
        auto it = m_bandGrows.find(&band);
        if (it != m_bandGrows.end())
            return it->second;
        bool grows = band.stretch != StretchMode::None;
        for (const Object& o : band.objects)
            grows = grows || o.canGrow || o.stretchMode != StretchMode::None;
        m_bandGrows.emplace(&band, grows);
        return grows;
    }

    // --- pages (PageContent) ----------------------------------------------------------------

    void pageBegun(const PageLayout& layout) override
    {
        if (layout.pageFooter)
            m_aggregates.resetOwnedBy(layout.pageFooter);
        if (layout.pageHeader)
            m_aggregates.resetOwnedBy(layout.pageHeader);
        m_aggregates.resetValues("page");
    }

    void repeatHeaders() override
    {
        for (DataNode* n : m_active) {
            for (const Band* h : n->headers)
                if (h->reprintOnNewPage)
                    m_pages.printBand(*h, false);
            for (const GroupLevel& g : n->groups)
                if (g.header && g.header->reprintOnNewPage && !g.current.isNull())
                    m_pages.printBand(*g.header, false);
        }
    }

    void pageAdded() override { step(); }

    // --- rows -------------------------------------------------------------------------------

    void step()
    {
        if (m_options.progress && !m_options.progress->step(m_pages.pageNo(), m_rows))
            throw Cancelled{};
    }

    QString groupValue(const GroupLevel& g)
    {
        if (!g.expression)
            return {};
        try {
            return g.expression->evaluate(*this).toText();
        } catch (const std::exception& e) {
            handleError(QCoreApplication::translate("rpt::Prepare", "Group band '%1'").arg(g.header ? g.header->name : g.footer ? g.footer->name : QString()), e);
            return {};
        }
    }

    void printGroupFooters(DataNode& n, std::size_t fromLevel)
    {
        if (n.data)
            n.data->setUseSnapshot(true);
        for (std::size_t i = n.groups.size(); i-- > fromLevel;) {
            if (n.groups[i].footer)
                m_pages.printBand(*n.groups[i].footer);
            n.groups[i].current.clear();
        }
        if (n.data)
            n.data->setUseSnapshot(false);
    }

    void printRow(DataNode& n)
    {
        ++m_rows;
        m_pages.printBand(*n.band);
        if (m_pages.finalPass())
            m_aggregates.accumulate(n.band, *this);
        step();
        for (DataNode* child : n.children)
            runNode(*child);
    }

    void runNode(DataNode& n)
    {
        if (!n.band->visible)
            return;
        const bool needSnapshot = !n.footers.empty()
            || std::any_of(n.groups.begin(), n.groups.end(), [](const GroupLevel& g) { return g.footer; })
            || (m_pages.layout()->summary && m_active.empty()); // a summary after the rows shows the last row
        if (!n.data) {
            const int times = m_report.format == TemplateFormat::Fr3 ? n.band->rowCount : std::max(1, n.band->rowCount);
            if (times <= 0)
                return;
            for (const Band* h : n.headers) { m_aggregates.resetOwnedBy(h); m_pages.printBand(*h); }
            for (const Band* f : n.footers) m_aggregates.resetOwnedBy(f);
            m_active.push_back(&n);
            for (int i = 1; i <= times; ++i) {
                m_line = i;
                printRow(n);
            }
            m_active.pop_back();
            for (const Band* f : n.footers) m_pages.printBand(*f);
            return;
        }
        RowCursor& ds = *n.data;
        ds.first();
        if (ds.eof())
            return;
        for (const Band* h : n.headers) { m_aggregates.resetOwnedBy(h); m_pages.printBand(*h); }
        for (const Band* f : n.footers) m_aggregates.resetOwnedBy(f);
        for (GroupLevel& g : n.groups) g.current.clear();
        m_active.push_back(&n);
        int line = 0;
        bool firstRow = true;
        while (!ds.eof()) {
            ++line;
            ds.syncLineNo(line);
            m_line = line;
            if (!n.groups.empty()) {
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
                        n.groups[i].current = values[i].isNull() ? QStringLiteral("") : values[i];
                        if (n.groups[i].header) m_aggregates.resetOwnedBy(n.groups[i].header);
                        if (n.groups[i].footer) m_aggregates.resetOwnedBy(n.groups[i].footer);
                        m_aggregates.resetValues("group");
                        if (n.groups[i].header)
                            m_pages.printBand(*n.groups[i].header);
                    }
                }
            }
            m_line = line;
            printRow(n);
            m_line = line;
            if (needSnapshot)
                ds.capture();
            ds.next();
            firstRow = false;
        }
        m_line = line;
        printGroupFooters(n, 0);
        ds.setUseSnapshot(true);
        for (const Band* f : n.footers)
            m_pages.printBand(*f);
        ds.setUseSnapshot(false);
        m_active.pop_back();
    }

    void runPass(bool finalPass)
    {
        m_pages.startPass(finalPass);
        m_rows = 0;
        m_line = 0;
        m_aggregates.resetAll();
        const std::vector<PageLayout>& layouts = m_tree.layouts();
        for (const PageLayout& layout : layouts) {
            m_active.clear();
            m_pages.startSection(layout);
            for (DataNode* root : layout.roots)
                runNode(*root);
            if (layout.summary)
                m_pages.printBand(*layout.summary);
            m_pages.endSection(&layout == &layouts.back());
        }
    }

    const Report& m_report;
    const PrepareOptions& m_options;
    PreparedReport& m_out;
    QDateTime m_start;
    QHash<QString, int> m_variableIndex;
    mutable std::unordered_map<int, std::shared_ptr<Expression>> m_variableExpressions;
    mutable int m_variableDepth = 0;
    mutable DataCursors m_cursors;
    BandTree m_tree;
    Aggregates m_aggregates;
    Paginator m_pages;

    std::unordered_map<const Object*, CompiledObject> m_compiled;
    std::unordered_map<const Object*, const Band*> m_objectBand;
    QSet<QString> m_reported;
    std::unordered_map<const Band*, bool> m_bandGrows;

    std::vector<DataNode*> m_active;
    int m_totalPages = 0;
    int m_rows = 0;
    int m_line = 0;
};

} // namespace

bool prepareReport(const Report& report, const PrepareOptions& options, PreparedReport& out)
{
    Preparer preparer(report, options, out);
    return preparer.run();
}

} // namespace rpt
