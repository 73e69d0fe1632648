/*
 * Keeps one Accumulator per aggregate call, keyed by the call's address, and one per named
 * template value, whose calls this class creates and owns. Every bindCall must come before
 * bindValues, which builds the index from data band to accumulators. accumulate walks that index
 * for each row, and the reset methods start accumulators over as bands and pages print. result and
 * namedValue read the totals back, and the kept-rows methods save and replay per-page totals when
 * rows move on to the next page.
 */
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
    // The report's first data band here is the first root of the first layout in tree.layouts()
    // that has one; with no data band anywhere the aggregate has no target and never adds up.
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
    // Only the totals go back to zero; call, target, owner, resetOn and onPage stay, so the
    // accumulator keeps serving the same band.
    exact = true;
    exactSum = 0;
    sum = 0;
    count = 0;
    min = max = Value();
}

void Accumulator::add(const Value& v)
{
    // Every row counts before the function is looked at, nulls included, so AVG divides by the
    // number of rows added, not by the number of non-null values.
    ++count;
    if (call->function == AggregateCall::Function::Count)
        return;
    if (call->function == AggregateCall::Function::Min || call->function == AggregateCall::Function::Max) {
        if (v.isNull())
            return;
        Value& slot = call->function == AggregateCall::Function::Min ? min : max;
        const double x = v.toDouble();
        if (slot.isNull() || (call->function == AggregateCall::Function::Min ? x < slot.toDouble() : x > slot.toDouble()))
            slot = v;
        return;
    }
    // SUM and AVG add exactly, in ten-thousandths, while every value has an exact decimal, and a
    // Double never has one. The first value without one turns the total so far into a double once,
    // and the rest add as doubles: 1.5 and 2.25 give exactSum 37500, then a real 0.1 gives sum
    // 3.85.
    const auto e = v.type() == Value::Type::Double ? std::nullopt : v.exactDecimal();
    if (exact && e) {
        exactSum += *e;
    } else {
        if (exact) {
            sum = double(exactSum) / 10000.0;
            exact = false;
        }
        sum += v.toDouble();
    }
}

Value Accumulator::result() const
{
    switch (call->function) {
    case AggregateCall::Function::Count:
        return Value::integer(count);
    case AggregateCall::Function::Sum:
        return exact ? Value::decimal(exactSum) : Value::real(sum);
    case AggregateCall::Function::Avg:
        // With no row added, AVG answers integer 0 rather than dividing by zero.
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
    // emplace leaves the first binding in place when the same call is bound twice.
    m_accumulators.emplace(call, acc);
}

void Aggregates::bindValues(const Report& report, const BandTree& tree)
{
    // Named aggregate values of .prt templates, read as variables.
    for (const AggregateValue& v : report.values) {
        // Each named value gets a call of its own, kept in m_valueCalls so the accumulator's call
        // pointer stays valid. The function is the first of count, avg, min or max found in its
        // lower-cased text, else SUM.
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
        // back() is the formula parsed just above, because both branches test the same condition;
        // a value without a formula maps to null, so accumulate falls back to the call's argument.
        m_valueFormulaOf[call.get()] = v.formula.trimmed().isEmpty() ? nullptr : m_valueFormulas.back().get();
        // The target is the first node band, in the tree's iteration order, whose data set matches
        // the value's, case aside. owner stays null, so resetOwnedBy never touches named values.
        for (const auto& [band, node] : tree.nodes())
            if (band->dataSet.compare(v.dataSet, Qt::CaseInsensitive) == 0 && !acc.target)
                acc.target = band;
        auto inserted = m_accumulators.emplace(call.get(), acc);
        // Pointers to unordered_map elements survive rehashing. A later value with the same
        // trimmed, lower-case name replaces the earlier one in this lookup.
        m_valueAccumulators.insert(v.name.trimmed().toLower(), &inserted.first->second);
        m_valueCalls.push_back(std::move(call));
    }
    // A call bound after this point, or one without a target, is never accumulated.
    for (auto& [call, acc] : m_accumulators)
        if (acc.target)
            m_accumulatorsByTarget[acc.target].push_back(&acc);
}

Value Aggregates::result(const AggregateCall& call, bool* perPage) const
{
    auto it = m_accumulators.find(&call);
    if (it == m_accumulators.end())
        return Value::integer(0);
    // perPage is only ever set, never cleared, so one flag passed through several lookups tells
    // whether any of them was per page.
    if (perPage && it->second.onPage)
        *perPage = true;
    return it->second.result();
}

std::optional<Value> Aggregates::namedValue(const QString& key, bool* perPage) const
{
    auto acc = m_valueAccumulators.constFind(key);
    if (acc == m_valueAccumulators.constEnd())
        return std::nullopt;
    if (perPage && (*acc)->onPage)
        *perPage = true;
    return (*acc)->result();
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
        // A named value's formula wins over the call's argument; with neither, a null Value is
        // added, which COUNT still counts.
        if (auto f = m_valueFormulaOf.find(a->call); f != m_valueFormulaOf.end())
            formula = f->second;
        try {
            if (formula)
                v = formula->evaluate(scope);
            else if (arg)
                v = Expression::evaluateNode(arg, scope);
        } catch (const std::exception& e) {
            // The failure is reported and only this accumulator skips the row, so the row is not
            // counted there either.
            m_onError(QCoreApplication::translate("rpt::Prepare", "Aggregate of band '%1'").arg(dataBand->name), e);
            continue;
        }
        a->add(v);
        // The value is logged as evaluated now, so addKeptRowsAgain replays it without evaluating
        // the row a second time.
        if (m_logKeptRows && a->onPage)
            m_keptRows.push_back({a, std::move(v)});
    }
}

void Aggregates::resetAll()
{
    for (auto& [call, acc] : m_accumulators)
        acc.reset();
}

void Aggregates::resetOwnedBy(const Band* owner)
{
    // A null owner matches nothing, which keeps named values out of this reset.
    for (auto& [call, acc] : m_accumulators)
        if (acc.owner == owner && owner && !acc.call->runningTotal)
            acc.reset();
}

void Aggregates::resetValues(const char* resetOn)
{
    // resetOn was lower-cased when bound, so the argument must be lower case: "page" matches
    // "rvtPage".
    for (Accumulator* a : m_valueAccumulators)
        if (a->resetOn.contains(QLatin1String(resetOn)))
            a->reset();
}

void Aggregates::resetPage(const Band* pageHeader, const Band* pageFooter)
{
    m_onPage.clear();
    for (auto& [call, acc] : m_accumulators) {
        const bool pageBand = acc.owner && (acc.owner == pageHeader || acc.owner == pageFooter);
        acc.onPage = pageBand || acc.resetOn.contains(QLatin1String("page"));
        if (!acc.onPage)
            continue;
        m_onPage.push_back(&acc);
        if (!call->runningTotal)
            acc.reset();
    }
}

void Aggregates::markKeptRows()
{
    m_keptRows.clear();
    m_pageTotalsBeforeKept.clear();
    for (Accumulator* acc : m_onPage)
        m_pageTotalsBeforeKept.emplace_back(acc, *acc);
    m_logKeptRows = true;
}

void Aggregates::stopKeptRows()
{
    m_logKeptRows = false;
    m_keptRows.clear();
    m_pageTotalsBeforeKept.clear();
}

void Aggregates::takeKeptRowsBack()
{
    // The log stays, so addKeptRowsAgain can still replay it after the next page's resetPage.
    for (const auto& [acc, before] : m_pageTotalsBeforeKept)
        *acc = before;
}

void Aggregates::addKeptRowsAgain()
{
    for (const KeptRow& row : m_keptRows)
        row.accumulator->add(row.value);
}

} // namespace rpt::prep
