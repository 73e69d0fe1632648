#pragma once

#include "anomalies.h"
#include "chartqueries.h"

#include <QSqlDatabase>

#include <optional>
#include <vector>

// The anomaly rules over the whole fleet: every car's refuellings against its own history and
// the fleet's monthly prices.
namespace anomalies {

struct FleetFinding {
    Finding finding;
    QString serial;   // the car's registration number
};

// Flagged refuellings of every car, by car and order of entry; with a period, only those dated
// in it (the history before the period still counts for the rules). Throws ds::Error.
std::vector<FleetFinding> checkFleet(const QSqlDatabase& db, const std::optional<chartdata::Period>& period = {},
                                     const Rules& rules = {});

} // namespace anomalies
