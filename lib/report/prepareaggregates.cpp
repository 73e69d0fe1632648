#include "prepareaggregates.h"

#include "report/prepare.h"
#include "report/preparetree.h"
#include <QCoreApplication>

#include <algorithm>

namespace rpt::prep {

namespace {

// The data band an aggregate without a band name adds up: its own band when that is a data
// band, else the data band its band goes with, else the first data band of the report.
const Band* defaultTarget(const Band* owner, const BandTree& tree)
{
    if (isDataKind(owner->kind))
        return owner;
    if (const DataNode* node = tree.ownerOf(owner))
        return node->band;
    for (const PageLayout& l : tree.layouts())
        if (!l.roots.empty())
            return l.roots.front()->band;
    return nullptr;
}

} // namespace

void Accumulator::reset()
{
    exact = true;
    exactSum = 0;
    sum = 0;
    count = 0;
    min = max = Value();
}

Value Accumulator::result() const
{
    switch (call->function) {
    case AggregateCall::Function::Count:
        return Value::integer(count);
    case AggregateCall::Function::Sum:
        return exact ? Value::decimal(exactSum) : Value::real(sum);
    case AggregateCall::Function::Avg:
        if (count == 0)
            return Value::integer(0);
        return Value::real((exact ? double(exactSum) / 10000.0 : sum) / double(count));
    case AggregateCall::Function::Min:
        return min;
    case AggregateCall::Function::Max:
        return max;
    }
    return {};
}

void Aggregates::bindCall(const AggregateCall* call, const Band* owner, const QString& objectName, const Report& report,
                          const BandTree& tree)
{
    Accumulator acc;
    acc.call = call;
    acc.owner = owner;
    if (!call->bandName.isEmpty()) {
        acc.target = report.findBand(call->bandName);
        if (!acc.target)
            throw ReportError(QCoreApplication::translate("rpt::Prepare", "Object '%1': unknown band '%2'").arg(objectName, call->bandName));
    } else {
        acc.target = defaultTarget(owner, tree);
    }
    m_accumulators.emplace(call, acc);
}

void Aggregates::bindValues(const Report& report, const BandTree& tree)
{
    // Named aggregate values of .prt templates, read as variables.
    for (const AggregateValue& v : report.values) {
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
        for (const auto& [band, node] : tree.nodes())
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

Value Aggregates::result(const AggregateCall& call) const
{
    auto it = m_accumulators.find(&call);
    if (it == m_accumulators.end())
        return Value::integer(0);
    return it->second.result();
}

std::optional<Value> Aggregates::namedValue(const QString& key) const
{
    auto acc = m_valueAccumulators.constFind(key);
    if (acc != m_valueAccumulators.constEnd())
        return (*acc)->result();
    return std::nullopt;
}

bool Aggregates::countsInvisible(const Band* dataBand) const
{
    auto it = m_accumulatorsByTarget.find(dataBand);
    if (it == m_accumulatorsByTarget.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const Accumulator* a) { return a->call->countInvisible; });
}

void Aggregates::accumulate(const Band* dataBand, EvalScope& scope, bool printed)
{
    auto it = m_accumulatorsByTarget.find(dataBand);
    if (it == m_accumulatorsByTarget.end())
        return;
    for (Accumulator* a : it->second) {
        if (!printed && !a->call->countInvisible)
            continue;
        Value v;
        const ExprNode* arg = a->call->argument;
        const Expression* formula = nullptr;
        if (auto f = m_valueFormulaOf.find(a->call); f != m_valueFormulaOf.end())
            formula = f->second;
        try {
            if (formula)
                v = formula->evaluate(scope);
            else if (arg)
                v = Expression::evaluateNode(arg, scope);
        } catch (const std::exception& e) {
            m_onError(QCoreApplication::translate("rpt::Prepare", "Aggregate of band '%1'").arg(dataBand->name), e);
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

void Aggregates::resetAll()
{
    for (auto& [call, acc] : m_accumulators)
        acc.reset();
}

void Aggregates::resetOwnedBy(const Band* owner)
{
    for (auto& [call, acc] : m_accumulators)
        if (acc.owner == owner && owner && !acc.call->runningTotal)
            acc.reset();
}

void Aggregates::resetValues(const char* resetOn)
{
    for (Accumulator* a : m_valueAccumulators)
        if (a->resetOn.contains(QLatin1String(resetOn)))
            a->reset();
}

} // namespace rpt::prep
