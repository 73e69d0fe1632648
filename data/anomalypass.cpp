/*
 * Runs the per-car anomaly rules over the whole fleet. Fleet prices and registration numbers are
 * loaded once, then each car's full history goes through checkCar. Each finding is kept only if it
 * falls in the optional period, and is tagged with its car's serial.
 */
#include "anomalypass.h"

namespace anomalies {

std::vector<FleetFinding> checkFleet(const QSqlDatabase& db, const std::optional<chartdata::Period>& period,
                                     const Rules& rules)
{
    const FleetPrices prices = chartdata::fleetPrices(db);
    const QHash<int, QString> serials = chartdata::carSerials(db);
    std::vector<FleetFinding> found;
    chartdata::forEachCar(db, [&](const std::vector<Refuelling>& refuellings) {
        for (Finding& f : checkCar(refuellings, prices, rules)) {
            const QDate date = f.refuelling.date;
            // With a period, undated findings are dropped too; checkCar still saw the earlier
            // history, so the rules can use it.
            if (period && (!date.isValid() || date < period->from || date > period->to))
                continue;
            const QString serial = serials.value(f.refuelling.car);
            found.push_back({std::move(f), serial});
        }
    });
    return found;
}

} // namespace anomalies
