/*
 * Maps each chart kind to its command-line name, its caption and whether it belongs to one car,
 * from one table that the lookups below scan in order.
 */
#include "chartkind.h"

#include <iterator>

namespace charts {

namespace {
const ChartKindInfo kinds[] = {
    {ChartKind::CarConsumption, "consumption", QStringLiteral("Consumul masinii la fiecare alimentare"), true},
    {ChartKind::CarCostPer100, "cost", QStringLiteral("Costul la 100 km al masinii"), true},
    {ChartKind::CarMonthlyCost, "monthly-cost", QStringLiteral("Costul carburantului masinii pe luni"), true},
    {ChartKind::FleetMonthlyCost, "fleet-cost", QStringLiteral("Costul carburantului parcului pe luni"), false},
    {ChartKind::FleetConsumption, "fleet-consumption", QStringLiteral("Consumul mediu pe masina"), false},
    {ChartKind::FleetMonthlyKm, "fleet-km", QStringLiteral("Kilometri pe masina pe luni"), false},
};
} // namespace

const ChartKindInfo& info(ChartKind kind)
{
    for (const ChartKindInfo& k : kinds)
        if (k.kind == kind)
            return k;
    // A kind missing from the table falls back to the first entry rather than failing.
    return kinds[0];
}

// These bounds let callers loop over every entry in the table's order.
const ChartKindInfo* begin() { return std::begin(kinds); }
const ChartKindInfo* end() { return std::end(kinds); }

std::optional<ChartKind> kindNamed(const QString& name)
{
    // The name must match exactly, case included: "cost" is found, "Cost" gives nullopt.
    for (const ChartKindInfo& k : kinds)
        if (name == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

} // namespace charts
