#pragma once

// A chart object while a report is prepared: read once from the template, then drawn each time
// it prints, with the points of its series read from the data at that moment.

#include "report/chart.h"
#include "report/datainterface.h"
#include "report/expression.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace rpt::chart {

class ChartPrint {
public:
    using Warn = std::function<void(const QString&)>;
    using OnError = std::function<void(const QString& where, const std::exception&)>;

    // Reads the chart of `o` (a chart object); what cannot be read or is left out is told
    // through `warn`, once.
    ChartPrint(const Object& o, const Warn& warn);

    // The picture the template object prints when the chart cannot be drawn: an empty framed
    // box; a null picture when the chart can.
    const QImage& placeholder() const { return m_placeholder; }

    // The chart drawn with its points at the current rows: the series reading a data set run
    // through its rows, evaluating their X and Y expressions in `scope`, and leave it at the row
    // it was on. Failing expressions go to `onError` and leave their points out.
    QImage picture(EvalScope& scope, const DataRegistry* data, const OnError& onError) const;

private:
    struct Sources {
        std::shared_ptr<Expression> x;
        std::shared_ptr<Expression> y;
        QString error;
    };

    void readRows(Series& series, const Sources& sources, EvalScope& scope, const DataRegistry* data, const OnError& onError) const;

    QString m_name;
    QSizeF m_size;
    std::optional<Chart> m_chart;
    std::vector<Sources> m_sources; // per series
    QImage m_placeholder;
    // The last picture with the points it shows: a chart printed again with the same points
    // shares it instead of taking the memory of another.
    mutable std::vector<Series> m_lastSeries;
    mutable QImage m_lastPicture;
};

} // namespace rpt::chart
