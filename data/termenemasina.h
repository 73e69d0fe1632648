#pragma once

#include "proiectiekm.h"
#include "scadenta.h"
#include "termene.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>

#include <optional>

// One car's deadlines as its page shows them: how far off each is, from the car's own
// odometer readings, and the distance a revision repeats.
namespace termenemasina {

// What the projection of a deadline by kilometres needs of a car.
struct Kilometraj {
    QList<proiectiekm::Citire> citiri;   // readings of the last proiectiekm::ZileIstoric days
    std::optional<qint64> ultimul;       // the reading of its last refuelling
};

// Reads the readings of car `masina` as of `azi` (refuellings and trips' ends).
Kilometraj kilometraj(const QSqlDatabase& db, int masina, const QDate& azi);

// How far off `termen` is as of `azi`; a done deadline has no urgency.
scadenta::Stare stare(const termene::Termen& termen, const Kilometraj& km, const QDate& azi);

// The distance between a revision due at `km` and the car's revision due before it (the
// deadline `termenId` itself left out); none when the car has no such revision.
std::optional<qint64> distantaFataDePrecedenta(const QSqlDatabase& db, int masina, termene::Tip tip, qint64 km,
                                               int termenId);

} // namespace termenemasina
