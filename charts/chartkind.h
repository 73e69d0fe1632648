#pragma once

#include <QString>

#include <optional>

// The charts the program draws: three of one car over its whole history, three of the fleet
// over a period.
namespace charts {

enum class ChartKind {
    CarConsumption,     // l/100 km per refuelling, with the car's median and usual range
    CarCostPer100,      // lei/100 km per refuelling
    CarMonthlyCost,     // fuel paid per month
    FleetMonthlyCost,   // fuel paid per month, stacked by car
    FleetConsumption,   // average l/100 km per car, highest first
    FleetMonthlyKm,     // kilometres per month, stacked by car
};

struct ChartKindInfo {
    ChartKind kind;
    const char* name;    // on the command line
    QString caption;     // in the window's list
    bool ofCar;          // one car's, else the fleet's over a period
};

const ChartKindInfo& info(ChartKind kind);
const ChartKindInfo* begin();
const ChartKindInfo* end();
std::optional<ChartKind> kindNamed(const QString& name);

} // namespace charts
