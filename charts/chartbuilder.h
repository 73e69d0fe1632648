#pragma once

#include "chartkind.h"

#include <data/anomalies.h>
#include <data/chartqueries.h>

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QChart;
class QObject;
QT_END_NAMESPACE

// Charts built from the figures of data/chartqueries.h, without a window: the program's chart
// window shows them, odexctl writes them to files. Titles, axes and texts are the program's.
namespace charts {

// What to draw: one car's chart (car id and registration number; with a period only what lies
// in it, the car's usual range still taken over its whole history) or the fleet's over a period
// (without one, the twelve months up to the current one).
struct ChartRequest {
    ChartKind kind = ChartKind::CarConsumption;
    int car = 0;
    QString serial;
    std::optional<chartdata::Period> period;
};

// The twelve months up to and including the month of `today`.
chartdata::Period lastTwelveMonths(const QDate& today);

// A chart with the description of each of its points: per series (or bar set), one text per
// point in the order of the points, for the tooltips.
struct BuiltChart {
    std::unique_ptr<QChart> chart;
    QHash<const QObject*, QStringList> pointTexts;
    QString note;   // a sentence under the chart: what the band means, what was left out
    BuiltChart();
    BuiltChart(BuiltChart&&) noexcept;
    BuiltChart& operator=(BuiltChart&&) noexcept;
    ~BuiltChart();
};

// Cars shown one by one in the stacked charts; the others are summed as one.
constexpr int StackedCars = 10;
// Cars shown in the consumption per car.
constexpr int RankedCars = 30;

// Reads the figures and builds the chart. Throws ds::Error when a statement fails.
BuiltChart buildChart(const QSqlDatabase& db, const ChartRequest& request);

// The builders, from figures already read.
BuiltChart carConsumptionChart(const QString& serial, const std::vector<anomalies::Refuelling>& refuellings,
                               const std::optional<chartdata::Period>& within = {});
BuiltChart carCostChart(const QString& serial, const std::vector<anomalies::Refuelling>& refuellings,
                        const std::optional<chartdata::Period>& within = {});
BuiltChart carMonthlyCostChart(const QString& serial, const std::vector<chartdata::MonthValue>& months,
                               const std::optional<chartdata::Period>& within = {});
BuiltChart fleetMonthlyChart(ChartKind kind, const chartdata::Period& period,
                             const std::vector<chartdata::CarMonthValue>& values);
BuiltChart fleetConsumptionChart(const chartdata::Period& period, const std::vector<chartdata::CarConsumption>& cars);

// "dd.mm.yyyy - dd.mm.yyyy".
QString periodText(const chartdata::Period& period);

} // namespace charts
