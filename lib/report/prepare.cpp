#include "prepare.h"

#include "report/displayformat.h"
#include "report/expression.h"
#include "report/renderfont.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace rpt {

namespace {

// ---------------------------------------------------------------------------------------------
// Data sets as the bands see them: the application's data set, plus a copy of the last row
// read, so that footers printed after the cursor moved on (a group changed, the rows ended)
// still show the row they close.
class RowCursor : public DataSet {
public:
    explicit RowCursor(DataSet* real) : m_real(real) {}

    void first() override { m_real->first(); m_hasSnapshot = false; }
    void next() override { m_real->next(); }
    bool eof() const override { return m_real->eof(); }
    QVariant value(const QString& fieldName) const override
    {
        if (m_hasSnapshot && (m_useSnapshot || m_real->eof())) {
            auto it = m_snapshot.constFind(fieldName.toLower());
            if (it != m_snapshot.constEnd())
                return *it;
        }
        return m_real->value(fieldName);
    }
    bool hasField(const QString& fieldName) const override { return m_real->hasField(fieldName); }
    QStringList fieldNames() const override { return m_real->fieldNames(); }
    void disableDisplay() override { m_real->disableDisplay(); }
    void enableDisplay() override { m_real->enableDisplay(); }

    void capture()
    {
        m_snapshot.clear();
        if (m_real->eof())
            return;
        for (const QString& f : m_real->fieldNames())
            m_snapshot.insert(f.toLower(), m_real->value(f));
        m_hasSnapshot = true;
    }
    void setUseSnapshot(bool on) { m_useSnapshot = on; }
    void syncLineNo(int n) { setLineNo(n); m_real->setLineNo(n); }

private:
    DataSet* m_real;
    QHash<QString, QVariant> m_snapshot;
    bool m_hasSnapshot = false;
    bool m_useSnapshot = false;
};

struct GroupLevel {
    const Band* header = nullptr;
    const Band* footer = nullptr;
    std::shared_ptr<Expression> expression;
    QString current;
};

struct DataNode {
    const Band* band = nullptr;
    RowCursor* data = nullptr;
    std::vector<const Band*> headers;
    std::vector<const Band*> footers;
    std::vector<GroupLevel> groups;
    std::vector<DataNode*> children;
};

struct PageLayout {
    const Page* page = nullptr;
    const Band* title = nullptr;
    const Band* summary = nullptr;
    const Band* pageHeader = nullptr;
    const Band* pageFooter = nullptr;
    const Band* columnHeader = nullptr;
    const Band* columnFooter = nullptr;
    std::vector<DataNode*> roots;
};

struct CompiledObject {
    TextTemplate text;
    QString error;        // the text could not be compiled
    int style = 0;
    bool isText = false;
    bool hasFormat = false;
    FormatKind formatKind = FormatKind::Text;
    QString formatStr;
    QChar decimalSeparator = u'.';
    TextGaps gaps;
};

struct Accumulator {
    const AggregateCall* call = nullptr;
    const Band* target = nullptr; // data band whose rows it adds up
    const Band* owner = nullptr;  // band whose printing it serves (decides when it starts over)
    QString resetOn;              // for template values: "rvtPage", "rvtGroup"...
    bool exact = true;
    qint64 exactSum = 0;
    double sum = 0;
    qint64 count = 0;
    Value min, max;

    void reset()
    {
        exact = true;
        exactSum = 0;
        sum = 0;
        count = 0;
        min = max = Value();
    }
};

struct Cancelled {};

bool isDataKind(BandKind k)
{
    return k == BandKind::MasterData || k == BandKind::DetailData || k == BandKind::SubdetailData;
}

int dataLevel(BandKind k)
{
    return k == BandKind::MasterData ? 0 : (k == BandKind::DetailData ? 1 : 2);
}

QString stripHtmlOutsideBrackets(const QString& text)
{
    QString out;
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'[')
            ++depth;
        else if (c == u']' && depth > 0)
            --depth;
        if (depth == 0 && c == u'<') {
            const int end = text.indexOf(u'>', i);
            if (end > i) {
                i = end;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool scriptIsEmpty(const QString& script)
{
    QString s = script;
    s.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}|//[^\\n]*")));
    s = s.simplified().toLower();
    return s.isEmpty() || s == QLatin1String("begin end.") || s == QLatin1String("begin end");
}

// ---------------------------------------------------------------------------------------------

class Preparer : public EvalScope {
public:
    Preparer(const Report& report, const PrepareOptions& options, PreparedReport& out)
        : m_report(report), m_options(options), m_out(out)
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
        if (!scriptIsEmpty(m_report.script))
            warn(QCoreApplication::translate("rpt::Prepare", "The report's script was not run"));
        buildLayouts();
        compileAll();
        bindAggregates();

        const bool needTotal = m_report.settings.doublePass || mentionsTotal();
        if (m_options.progress)
            m_options.progress->begin();
        // Bound controls stop following the data sets while the rows are run through; data
        // sets first met in an expression later on are switched off when they are met.
        for (auto& [name, cursor] : m_cursors)
            cursor->disableDisplay();
        m_displayOff = true;
        auto restore = [&] {
            m_displayOff = false;
            for (auto& [name, cursor] : m_cursors)
                cursor->enableDisplay();
            if (m_options.progress)
                m_options.progress->end();
        };
        try {
            if (needTotal) {
                m_finalPass = false;
                runPass();
                m_totalPages = int(m_out.pages.size());
                m_out.pages.clear();
            }
            m_finalPass = true;
            runPass();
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

    DataSet* findDataSet(const QString& name) const override { return cursorFor(name); }

    std::optional<Value> variable(const QString& name) const override
    {
        const QString key = name.trimmed().toLower();
        auto it = m_variableIndex.constFind(key);
        if (it != m_variableIndex.constEnd())
            return variableValue(*it);
        auto acc = m_valueAccumulators.constFind(key);
        if (acc != m_valueAccumulators.constEnd())
            return aggregateResult(**acc);
        return std::nullopt;
    }

    std::optional<Value> systemValue(const QString& n) const override
    {
        if (n == QLatin1String("page") || n == QLatin1String("page#"))
            return Value::integer(m_pageNo);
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

    Value aggregate(const AggregateCall& call) override
    {
        auto it = m_accumulators.find(&call);
        if (it == m_accumulators.end())
            return Value::integer(0);
        return aggregateResult(it->second);
    }

private:
    // --- data sets and variables ------------------------------------------------------------

    RowCursor* cursorFor(const QString& name) const
    {
        const QString key = name.trimmed().toLower();
        auto it = m_cursors.find(key);
        if (it != m_cursors.end())
            return it->second.get();
        DataSet* real = m_options.data ? m_options.data->find(name.trimmed()) : nullptr;
        if (!real)
            return nullptr;
        auto cursor = std::make_unique<RowCursor>(real);
        RowCursor* raw = cursor.get();
        if (m_displayOff)
            raw->disableDisplay();
        m_cursors.emplace(key, std::move(cursor));
        return raw;
    }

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

    // --- structure --------------------------------------------------------------------------

    DataNode* newNode(const Band* band)
    {
        m_nodes.push_back(std::make_unique<DataNode>());
        DataNode* n = m_nodes.back().get();
        n->band = band;
        m_nodeOfBand[band] = n;
        if (!band->dataSet.trimmed().isEmpty()) {
            n->data = cursorFor(band->dataSet);
            if (!n->data)
                throw ReportError(QCoreApplication::translate("rpt::Prepare", "Band '%1': unknown dataset '%2'").arg(band->name, band->dataSet));
        }
        return n;
    }

    std::shared_ptr<Expression> groupExpression(const Band& band)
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

    void buildLayouts()
    {
        // Pages that subreport objects print inside other pages are not printed on their own.
        QSet<QString> subreportPages;
        for (const Page& page : m_report.pages)
            for (const Band& band : page.bands)
                for (const Object& o : band.objects)
                    if (o.className.compare(QLatin1String("TfrxSubreport"), Qt::CaseInsensitive) == 0)
                        if (const RawProperty* p = o.extras.find(QStringLiteral("Page")))
                            subreportPages.insert(p->text.toLower());
        for (const Page& page : m_report.pages) {
            if (page.kind != PageKind::Report || !page.visible || subreportPages.contains(page.name.toLower()))
                continue;
            PageLayout layout;
            layout.page = &page;
            QSet<QString> childNames;
            for (const Band& b : page.bands)
                if (!b.childBand.isEmpty())
                    childNames.insert(b.childBand.toLower());
            std::vector<const Band*> bands;
            for (const Band& b : page.bands)
                if (!childNames.contains(b.name.toLower()))
                    bands.push_back(&b);
            if (m_report.format == TemplateFormat::Fr3)
                std::stable_sort(bands.begin(), bands.end(), [](const Band* a, const Band* b) { return a->top < b->top; });

            for (const Band* b : bands) {
                switch (b->kind) {
                case BandKind::ReportTitle: if (!layout.title) layout.title = b; break;
                case BandKind::ReportSummary: if (!layout.summary) layout.summary = b; break;
                case BandKind::PageHeader: if (!layout.pageHeader) layout.pageHeader = b; break;
                case BandKind::PageFooter: if (!layout.pageFooter) layout.pageFooter = b; break;
                case BandKind::ColumnHeader: if (!layout.columnHeader) layout.columnHeader = b; break;
                case BandKind::ColumnFooter: if (!layout.columnFooter) layout.columnFooter = b; break;
                case BandKind::Overlay:
                case BandKind::Unknown:
                    warn(QCoreApplication::translate("rpt::Prepare", "Band '%1' (%2) is not printed").arg(b->name, b->className));
                    break;
                default:
                    break;
                }
            }
            if (m_report.format == TemplateFormat::Fr3)
                linkPositional(bands, layout);
            else
                linkExplicit(bands, layout);
            m_layouts.push_back(layout);
        }
    }

    // .fr3: data bands nest by kind in the order they lie on the page; headers belong to the
    // data band below them, footers to the one above.
    void linkPositional(const std::vector<const Band*>& bands, PageLayout& layout)
    {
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
                previous->footers.push_back(b);
                m_ownerNode[b] = previous;
            } else if (b->kind == BandKind::GroupFooter && previous) {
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
    void linkExplicit(const std::vector<const Band*>& bands, PageLayout& layout)
    {
        for (const Band* b : bands)
            if (isDataKind(b->kind))
                newNode(b);
        auto nodeNamed = [&](const QString& name) -> DataNode* {
            for (const Band* b : bands)
                if (isDataKind(b->kind) && b->name.compare(name, Qt::CaseInsensitive) == 0)
                    return m_nodeOfBand[b];
            return nullptr;
        };
        DataNode* previous = nullptr;
        for (const Band* b : bands) {
            if (!isDataKind(b->kind))
                continue;
            DataNode* n = m_nodeOfBand[b];
            DataNode* parent = b->parentBand.isEmpty() ? nullptr : nodeNamed(b->parentBand);
            if (parent && parent != n)
                parent->children.push_back(n);
            else
                layout.roots.push_back(n);
            previous = n;
        }
        // Groups of each detail band, in the order the report lists them.
        for (const Group& g : m_report.groups) {
            DataNode* n = nodeNamed(g.detailBand);
            if (!n)
                continue;
            GroupLevel level;
            for (const Band* b : bands) {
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
        previous = nullptr;
        DataNode* lastData = nullptr;
        for (const Band* b : bands) {
            if (isDataKind(b->kind)) {
                lastData = m_nodeOfBand[b];
                continue;
            }
            if (b->kind != BandKind::Header && b->kind != BandKind::Footer)
                continue;
            DataNode* n = b->detailBand.isEmpty() ? nullptr : nodeNamed(b->detailBand);
            if (!n && b->kind == BandKind::Footer)
                n = lastData;
            if (!n && b->kind == BandKind::Header) {
                // The first data band after the header.
                bool after = false;
                for (const Band* c : bands) {
                    if (c == b) after = true;
                    else if (after && isDataKind(c->kind)) { n = m_nodeOfBand[c]; break; }
                }
            }
            if (!n)
                continue;
            (b->kind == BandKind::Header ? n->headers : n->footers).push_back(b);
            m_ownerNode[b] = n;
        }
        (void)previous;
    }

    // --- objects ----------------------------------------------------------------------------

    void compileAll()
    {
        for (const PageLayout& layout : m_layouts)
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
        if (c.isText) {
            QString text = o.text;
            if (text.isEmpty() && !o.dataField.isEmpty() && !o.dataSet.isEmpty())
                text = QStringLiteral("[%1.\"%2\"]").arg(o.dataSet, o.dataField);
            const RawProperty* html = o.extras.find(QStringLiteral("AllowHTMLTags"));
            if (html && html->text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                text = stripHtmlOutsideBrackets(text);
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

    // --- aggregates -------------------------------------------------------------------------

    const Band* defaultTarget(const Band* owner) const
    {
        if (isDataKind(owner->kind))
            return owner;
        auto it = m_ownerNode.find(owner);
        if (it != m_ownerNode.end())
            return it->second->band;
        for (const PageLayout& l : m_layouts)
            if (!l.roots.empty())
                return l.roots.front()->band;
        return nullptr;
    }

    void bindAggregates()
    {
        for (auto& [obj, c] : m_compiled) {
            const Band* owner = m_objectBand[obj];
            for (AggregateCall* call : c.text.aggregates()) {
                Accumulator acc;
                acc.call = call;
                acc.owner = owner;
                if (!call->bandName.isEmpty()) {
                    acc.target = m_report.findBand(call->bandName);
                    if (!acc.target)
                        throw ReportError(QCoreApplication::translate("rpt::Prepare", "Object '%1': unknown band '%2'").arg(obj->name, call->bandName));
                } else {
                    acc.target = defaultTarget(owner);
                }
                m_accumulators.emplace(call, acc);
            }
        }
        // Named aggregate values of .prt templates, read as variables.
        for (const AggregateValue& v : m_report.values) {
            auto call = std::make_unique<AggregateCall>();
            const QString f = v.function.toLower();
            call->function = f.contains(QLatin1String("count")) ? AggregateCall::Function::Count
                : f.contains(QLatin1String("avg"))              ? AggregateCall::Function::Avg
                : f.contains(QLatin1String("min"))              ? AggregateCall::Function::Min
                : f.contains(QLatin1String("max"))              ? AggregateCall::Function::Max
                                                                : AggregateCall::Function::Sum;
            if (!v.formula.trimmed().isEmpty()) {
                try {
                    m_valueFormulas.push_back(std::make_unique<Expression>(Expression::parse(v.formula)));
                } catch (const ExpressionError& e) {
                    throw ReportError(QCoreApplication::translate("rpt::Prepare", "Value '%1': %2").arg(v.name, e.message()));
                }
            }
            Accumulator acc;
            acc.call = call.get();
            acc.resetOn = v.resetOn.toLower();
            m_valueFormulaOf[call.get()] = v.formula.trimmed().isEmpty() ? nullptr : m_valueFormulas.back().get();
            for (const auto& [band, node] : m_nodeOfBand)
                if (band->dataSet.compare(v.dataSet, Qt::CaseInsensitive) == 0 && !acc.target)
                    acc.target = band;
            auto inserted = m_accumulators.emplace(call.get(), acc);
            m_valueAccumulators.insert(v.name.trimmed().toLower(), &inserted.first->second);
            m_valueCalls.push_back(std::move(call));
        }
        for (auto& [call, acc] : m_accumulators)
            if (acc.target)
                m_accumulatorsByTarget[acc.target].push_back(&acc);
    }

    Value aggregateResult(const Accumulator& a) const
    {
        switch (a.call->function) {
        case AggregateCall::Function::Count:
            return Value::integer(a.count);
        case AggregateCall::Function::Sum:
            return a.exact ? Value::decimal(a.exactSum) : Value::real(a.sum);
        case AggregateCall::Function::Avg:
            if (a.count == 0)
                return Value::integer(0);
            return Value::real((a.exact ? double(a.exactSum) / 10000.0 : a.sum) / double(a.count));
        case AggregateCall::Function::Min:
            return a.min;
        case AggregateCall::Function::Max:
            return a.max;
        }
        return {};
    }

    void accumulate(const Band* dataBand)
    {
        if (!m_finalPass)
            return;
        auto it = m_accumulatorsByTarget.find(dataBand);
        if (it == m_accumulatorsByTarget.end())
            return;
        for (Accumulator* a : it->second) {
            Value v;
            const ExprNode* arg = a->call->argument;
            const Expression* formula = nullptr;
            if (auto f = m_valueFormulaOf.find(a->call); f != m_valueFormulaOf.end())
                formula = f->second;
            try {
                if (formula)
                    v = formula->evaluate(*this);
                else if (arg)
                    v = Expression::evaluateNode(arg, *this);
            } catch (const std::exception& e) {
                handleError(QCoreApplication::translate("rpt::Prepare", "Aggregate of band '%1'").arg(dataBand->name), e);
                continue;
            }
            ++a->count;
            if (a->call->function == AggregateCall::Function::Count)
                continue;
            if (a->call->function == AggregateCall::Function::Min || a->call->function == AggregateCall::Function::Max) {
                if (v.isNull())
                    continue;
                Value& slot = a->call->function == AggregateCall::Function::Min ? a->min : a->max;
                const double x = v.toDouble();
                if (slot.isNull() || (a->call->function == AggregateCall::Function::Min ? x < slot.toDouble() : x > slot.toDouble()))
                    slot = v;
                continue;
            }
            const auto e = v.type() == Value::Type::Double ? std::nullopt : v.exactDecimal();
            if (a->exact && e) {
                a->exactSum += *e;
            } else {
                if (a->exact) {
                    a->sum = double(a->exactSum) / 10000.0;
                    a->exact = false;
                }
                a->sum += v.toDouble();
            }
        }
    }

    void resetOwnedBy(const Band* owner)
    {
        for (auto& [call, acc] : m_accumulators)
            if (acc.owner == owner && owner)
                acc.reset();
    }

    void resetValues(const char* resetOn)
    {
        for (Accumulator* a : m_valueAccumulators)
            if (a->resetOn.contains(QLatin1String(resetOn)))
                a->reset();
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

    // --- pages ------------------------------------------------------------------------------

    struct PendingObject {
        const Object* object;
        const CompiledObject* compiled;
        QRectF rect;
        QString text;
        QImage picture;
    };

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
    double layoutBand(const Band& band, std::vector<PendingObject>& pending)
    {
        pending.clear();
        double height = band.height;
        // The counting pass needs only heights; a band whose height cannot follow its texts
        // is not evaluated there.
        if (!m_finalPass && !mayGrow(band))
            return height;
        bool grows = band.stretch != StretchMode::None;
        for (const Object& o : band.objects) {
            if (!o.visible || o.kind == ObjectKind::Unknown)
                continue;
            const CompiledObject& c = compile(o, band);
            PendingObject p{&o, &c, o.rect, {}, {}};
            if (c.isText) {
                p.text = objectText(o, c);
                if (o.autoWidth && !p.text.isEmpty()) {
                    const double w = measureText(o.font, p.text, 0).width() + 2 * c.gaps.x;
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
                if (objectGrows && !p.text.isEmpty()) {
                    const double wrap = o.wordWrap ? std::max(1.0, p.rect.width() - 2 * c.gaps.x) : 0;
                    const double need = measureText(o.font, p.text, wrap).height() + 2 * c.gaps.y;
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

    void place(const Band& band, std::vector<PendingObject>& pending, double top)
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
            placed.style = p.compiled->style;
            placed.picture = std::move(p.picture);
            if (m_finalPass && m_options.userData)
                placed.userData = m_options.userData(*p.object, placed);
            page.objects.push_back(std::move(placed));
        }
    }

    double bottomLimit() const
    {
        double limit = pageSize().height() - m_layout->page->margins.bottom;
        if (m_layout->pageFooter && m_layout->pageFooter->visible && (m_pageInSection > 1 || footerOnFirstPage()))
            limit -= m_layout->pageFooter->height;
        if (m_layout->columnFooter && m_layout->columnFooter->visible)
            limit -= m_layout->columnFooter->height;
        return limit;
    }

    // A .prt page footer prints on the first page too unless its template says otherwise.
    bool footerOnFirstPage() const
    {
        const Band* footer = m_layout->pageFooter;
        if (m_report.format == TemplateFormat::Prt && !footer->extras.find(QStringLiteral("PrintOnFirstPage")))
            return true;
        return footer->printOnFirstPage;
    }

    QSizeF pageSize() const
    {
        const Page& p = *m_layout->page;
        double w = p.width;
        double h = p.height;
        if ((p.orientation == Orientation::Landscape) != (w > h))
            std::swap(w, h);
        return {w, h};
    }

    // A data band printed in several columns: "prcdTopBottomLeftRight" (and the .fr3 default)
    // fills a column top to bottom before the next; "prcdLeftRightTopBottom" puts rows side
    // by side and starts a new line of columns when all are used.
    void startColumns(const Band& band)
    {
        m_columns.band = &band;
        m_columns.index = 0;
        m_columns.top = m_columns.bottom = m_y;
        m_columns.across = band.columnDirection.contains(QLatin1String("LeftRightTopBottom"), Qt::CaseInsensitive);
    }

    // Bands printed after the columns start below the longest column.
    void endColumns()
    {
        m_y = std::max(m_y, m_columns.bottom);
        m_columns = {};
    }

    double columnStep(const Band& band) const
    {
        if (band.columnWidth > 0)
            return band.columnWidth + band.columnGap;
        const Page& p = *m_layout->page;
        return (pageSize().width() - p.margins.left - p.margins.right + band.columnGap) / band.columnCount;
    }

    // Prints a band at the current position, starting a new page first when it does not fit.
    void printBand(const Band& band, bool body = true)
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
        double h = layoutBand(band, pending);
        if (m_y + h > bottomLimit() + 0.01 && m_pageHasBody) {
            if (inColumns && !m_columns.across && m_columns.index + 1 < band.columnCount && m_y > m_columns.top) {
                ++m_columns.index; // the next column, from the top where the columns began
                m_y = m_columns.top;
            } else {
                newPage();
                if (inColumns)
                    startColumns(band);
                h = layoutBand(band, pending); // page numbers and the like are read again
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

    void finishPage()
    {
        if (m_out.pages.empty())
            return;
        const Band* footer = m_layout->pageFooter;
        if (m_layout->columnFooter && m_layout->columnFooter->visible) {
            std::vector<PendingObject> pending;
            layoutBand(*m_layout->columnFooter, pending);
            place(*m_layout->columnFooter, pending, m_y);
        }
        if (footer && footer->visible && (m_pageInSection > 1 || footerOnFirstPage())
            && (!m_lastPage || footer->printOnLastPage || m_pageInSection == 1)) {
            std::vector<PendingObject> pending;
            const double h = layoutBand(*footer, pending);
            place(*footer, pending, pageSize().height() - m_layout->page->margins.bottom - h);
        }
    }

    void newPage()
    {
        m_columns = {};
        finishPage();
        m_out.pages.push_back({});
        m_out.pages.back().size = pageSize();
        ++m_pageNo;
        ++m_pageInSection;
        m_y = m_layout->page->margins.top;
        m_pageHasBody = false;
        if (m_layout->pageFooter)
            resetOwnedBy(m_layout->pageFooter);
        if (m_layout->pageHeader)
            resetOwnedBy(m_layout->pageHeader);
        resetValues("page");
        if (m_pageInSection == 1 && m_layout->title)
            printBand(*m_layout->title, false);
        if (m_layout->pageHeader && (m_pageInSection > 1 || m_layout->pageHeader->printOnFirstPage))
            printBand(*m_layout->pageHeader, false);
        if (m_layout->columnHeader)
            printBand(*m_layout->columnHeader, false);
        // Headers that repeat on every page while their rows go on.
        if (m_pageInSection > 1) {
            for (DataNode* n : m_active) {
                for (const Band* h : n->headers)
                    if (h->reprintOnNewPage)
                        printBand(*h, false);
                for (const GroupLevel& g : n->groups)
                    if (g.header && g.header->reprintOnNewPage && !g.current.isNull())
                        printBand(*g.header, false);
            }
        }
        step();
    }

    void step()
    {
        if (m_options.progress && !m_options.progress->step(m_pageNo, m_rows))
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
                printBand(*n.groups[i].footer);
            n.groups[i].current.clear();
        }
        if (n.data)
            n.data->setUseSnapshot(false);
    }

    void printRow(DataNode& n)
    {
        ++m_rows;
        printBand(*n.band);
        accumulate(n.band);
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
            || (m_layout->summary && m_active.empty()); // a summary after the rows shows the last row
        if (!n.data) {
            const int times = m_report.format == TemplateFormat::Fr3 ? n.band->rowCount : std::max(1, n.band->rowCount);
            if (times <= 0)
                return;
            for (const Band* h : n.headers) { resetOwnedBy(h); printBand(*h); }
            for (const Band* f : n.footers) resetOwnedBy(f);
            m_active.push_back(&n);
            for (int i = 1; i <= times; ++i) {
                m_line = i;
                printRow(n);
            }
            m_active.pop_back();
            for (const Band* f : n.footers) printBand(*f);
            return;
        }
        RowCursor& ds = *n.data;
        ds.first();
        if (ds.eof())
            return;
        for (const Band* h : n.headers) { resetOwnedBy(h); printBand(*h); }
        for (const Band* f : n.footers) resetOwnedBy(f);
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
                        if (n.groups[i].header) resetOwnedBy(n.groups[i].header);
                        if (n.groups[i].footer) resetOwnedBy(n.groups[i].footer);
                        resetValues("group");
                        if (n.groups[i].header)
                            printBand(*n.groups[i].header);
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
            printBand(*f);
        ds.setUseSnapshot(false);
        m_active.pop_back();
    }

    void runPass()
    {
        m_out.pages.clear();
        m_pageNo = 0;
        m_rows = 0;
        m_line = 0;
        m_lastPage = false;
        m_pendingInUse = false;
        for (auto& [call, acc] : m_accumulators)
            acc.reset();
        for (const PageLayout& layout : m_layouts) {
            m_layout = &layout;
            m_pageInSection = 0;
            m_active.clear();
            newPage();
            for (DataNode* root : layout.roots)
                runNode(*root);
            if (layout.summary)
                printBand(*layout.summary);
            if (&layout == &m_layouts.back())
                m_lastPage = true;
            finishPage();
        }
    }

    const Report& m_report;
    const PrepareOptions& m_options;
    PreparedReport& m_out;
    QDateTime m_start;
    QHash<QString, int> m_variableIndex;
    mutable std::unordered_map<int, std::shared_ptr<Expression>> m_variableExpressions;
    mutable int m_variableDepth = 0;
    mutable std::unordered_map<QString, std::unique_ptr<RowCursor>> m_cursors;
    bool m_displayOff = false;

    std::vector<std::unique_ptr<DataNode>> m_nodes;
    std::unordered_map<const Band*, DataNode*> m_nodeOfBand;
    std::unordered_map<const Band*, DataNode*> m_ownerNode;
    std::vector<PageLayout> m_layouts;
    std::unordered_map<const Object*, CompiledObject> m_compiled;
    std::unordered_map<const Object*, const Band*> m_objectBand;

    std::unordered_map<const AggregateCall*, Accumulator> m_accumulators;
    std::unordered_map<const Band*, std::vector<Accumulator*>> m_accumulatorsByTarget;
    std::vector<std::unique_ptr<AggregateCall>> m_valueCalls;
    std::vector<std::unique_ptr<Expression>> m_valueFormulas;
    std::unordered_map<const AggregateCall*, const Expression*> m_valueFormulaOf;
    QHash<QString, Accumulator*> m_valueAccumulators;
    QSet<QString> m_reported;

    std::unordered_map<const Band*, bool> m_bandGrows;
    std::vector<PendingObject> m_pending;
    bool m_pendingInUse = false;

    const PageLayout* m_layout = nullptr;
    std::vector<DataNode*> m_active;
    bool m_finalPass = true;
    bool m_lastPage = false;
    bool m_pageHasBody = false;
    int m_totalPages = 0;
    int m_pageNo = 0;
    int m_pageInSection = 0;
    int m_rows = 0;
    int m_line = 0;
    double m_y = 0;
    struct {
        const Band* band = nullptr; // the data band being printed in columns
        int index = 0;              // its current column
        double top = 0;             // where its columns begin on this page
        double bottom = 0;          // the lowest point any of its columns reached
        bool across = false;
    } m_columns;
};

} // namespace

bool prepareReport(const Report& report, const PrepareOptions& options, PreparedReport& out)
{
    Preparer preparer(report, options, out);
    return preparer.run();
}

} // namespace rpt
