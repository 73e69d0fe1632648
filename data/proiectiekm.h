#pragma once

#include <QDate>
#include <QList>

#include <optional>

// When will a car reach an odometer reading? Estimated from the car's own readings of the last
// days (refuellings and trips), by a fit that one mistyped reading cannot pull away.
namespace proiectiekm {

struct Citire {
    QDate data;
    qint64 km = 0;
};

struct Estimare {
    double kmPeZi = 0;      // the fitted pace
    qint64 kmAzi = 0;       // the fitted reading today
    QDate data;             // when the fitted line reaches the reading asked for
};

// Readings older than this many days before `azi` are not used.
constexpr int ZileIstoric = 90;

// The fitted pace and reading of `citiri` (any order) as of `azi`: the Theil-Sen line (the median
// of the slopes between every two readings of different days, through the median of the
// intercepts). None when fewer than three readings on at least two days lie in the last
// ZileIstoric days, when they span less than a week, or when the car does not move.
std::optional<Estimare> potrivire(const QList<Citire>& citiri, const QDate& azi);

// The day the fitted line reaches `kmScadent` (today when already past); none as for potrivire().
std::optional<Estimare> estimeaza(const QList<Citire>& citiri, qint64 kmScadent, const QDate& azi);

} // namespace proiectiekm
