#pragma once

// The aggregates of a preparation: the SUM, COUNT, AVG, MIN and MAX calls in the texts and the
// named values of .prt templates, each adding up the rows of one data band and starting over
// when the band it serves prints again, or on every page or group.

#include "report/expression.h"
#include "report/model.h"
#include "report/value.h"

#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rpt::prep {

class BandTree;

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
    bool onPage = false; // shown per page: served by a page band, or starting over per page

    void reset();
    // Adds one row's value.
    void add(const Value& v);
    Value result() const;
};

class Aggregates {
public:
    // Receives an expression that failed while a row was added, with where it stood.
    using ErrorHandler = std::function<void(const QString& where, const std::exception& e)>;

    explicit Aggregates(ErrorHandler onError) : m_onError(std::move(onError)) { }

    // An aggregate call of object `objectName` in band `owner`: it adds up the rows of the band
    // it names, or else of the data band its owner goes with. Throws ReportError for an unknown
    // band.
    void bindCall(const AggregateCall* call, const Band* owner, const QString& objectName, const Report& report,
                  const BandTree& tree);
    // The named values of the report, read as variables; then the calls are ready to add up.
    // Throws ReportError for a formula that cannot be read.
    void bindValues(const Report& report, const BandTree& tree);

    // The current result of a call; 0 for a call that is not bound. `perPage`, when given, is
    // set when the result is one shown per page (and left as it was otherwise).
    Value result(const AggregateCall& call, bool* perPage = nullptr) const;
    // The current result of a named value (name trimmed, in lower case), if there is one.
    std::optional<Value> namedValue(const QString& key, bool* perPage = nullptr) const;

    // Adds the current row of `dataBand` to the aggregates over it, evaluated in `scope`. The
    // row of a band that is not printed (`printed` false) counts only for the calls whose flag
    // 1 asks for rows of invisible bands.
    void accumulate(const Band* dataBand, EvalScope& scope, bool printed = true);
    // Whether some call counts the rows of `dataBand` while it is not printed.
    bool countsInvisible(const Band* dataBand) const;
    void resetAll();
    // Starts over the calls `owner` serves, except running totals (flag 2), which never do.
    void resetOwnedBy(const Band* owner);
    // Starts over the named values that reset on `resetOn` ("page", "group").
    void resetValues(const char* resetOn);
    // A page begins: the calls its page bands serve (but running totals) and the named values
    // that reset per page start over.
    void resetPage(const Band* pageHeader, const Band* pageFooter);

    // Rows kept together move to the next page when it breaks inside them, after they were
    // counted on the page they leave. From markKeptRows on, what the rows add to the totals
    // shown per page is noted: takeKeptRowsBack gives the page they leave its totals from before them,
    // addKeptRowsAgain adds them to the page they move to once it has started over.
    void markKeptRows();
    void stopKeptRows();
    void takeKeptRowsBack();
    void addKeptRowsAgain();

private:
    ErrorHandler m_onError;
    std::unordered_map<const AggregateCall*, Accumulator> m_accumulators;
    std::unordered_map<const Band*, std::vector<Accumulator*>> m_accumulatorsByTarget;
    std::vector<std::unique_ptr<AggregateCall>> m_valueCalls;
    std::vector<std::unique_ptr<Expression>> m_valueFormulas;
    std::unordered_map<const AggregateCall*, const Expression*> m_valueFormulaOf;
    QHash<QString, Accumulator*> m_valueAccumulators;

    struct KeptRow {
        Accumulator* accumulator;
        Value value;
    };
    std::vector<Accumulator*> m_onPage; // the accumulators shown on the current page
    bool m_logKeptRows = false;
    std::vector<KeptRow> m_keptRows;
    std::vector<std::pair<Accumulator*, Accumulator>> m_pageTotalsBeforeKept;
};

} // namespace rpt::prep
