/*
 * Builds the fleet's open deadlines in three steps. It reads them in one query, reads odometer
 * readings only when some deadline counts kilometres, and then derives each one's state through
 * scadenta::stare with a kilometre projection. The result is sorted by due day, and scadenteIn
 * then filters that list by a window of days. Both functions take the same `azi`, so the states
 * and the window agree.
 */
#include "termenedeschise.h"

#include "proiectiekm.h"
#include "statements.h"
#include "storedrows.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace termenedeschise {

using storedrows::dateOf;
using storedrows::run;

QList<Termen> toate(const QSqlDatabase& db, const QDate& azi)
{
    QList<Termen> open;
    QSqlQuery q = run(db, statements::openDeadlines());
    while (q.next()) {
        Termen t;
        t.id = q.value(0).toInt();
        t.masina = q.value(1).toInt();
        t.nrAuto = q.value(2).toString();
        t.termen.tip = termene::tipDinDenumire(q.value(3).toString());
        const QDate due = dateOf(q.value(4));
        if (due.isValid())
            t.termen.data = due;
        if (!q.value(5).isNull())
            t.termen.km = q.value(5).toLongLong();
        t.emitent = q.value(6).toString();
        open << t;
    }

    // The odometer readings of the cars with a deadline by kilometres, from one query.
    QHash<int, QList<proiectiekm::Citire>> readings;
    QHash<int, qint64> lastKnown;
    // The two odometer queries run only when some deadline has a due reading, so a fleet of
    // date-only deadlines costs a single query.
    if (std::any_of(open.cbegin(), open.cend(), [](const Termen& t) { return t.termen.km.has_value(); })) {
        const QString since = azi.addDays(-proiectiekm::ZileIstoric).toString(Qt::ISODate);
        // The statement takes the start day as two parameters, both the same ISO date ZileIstoric
        // days before azi.
        QSqlQuery r = run(db, statements::odometerReadingsSince(), {since, since});
        while (r.next()) {
            const int car = r.value(0).toInt();
            const QDate day = dateOf(r.value(1));
            const qint64 km = r.value(2).toLongLong();
            // Rows with no valid day or no reading are dropped, so the projection sees only
            // complete readings.
            if (day.isValid() && !r.value(2).isNull())
                readings[car] << proiectiekm::Citire{day, km};
        }
        QSqlQuery k = run(db, statements::lastOdometerOfCars());
        while (k.next())
            if (!k.value(1).isNull())
                lastKnown.insert(k.value(0).toInt(), k.value(1).toLongLong());
    }

    for (Termen& t : open) {
        std::optional<proiectiekm::Estimare> estimate;
        std::optional<qint64> known;
        if (t.termen.km) {
            // readings.value gives an empty list for a car with no reading in the window.
            estimate = proiectiekm::estimeaza(readings.value(t.masina), *t.termen.km, azi);
            if (lastKnown.contains(t.masina))
                known = lastKnown.value(t.masina);
        }
        t.stare = scadenta::stare(t.termen, azi, estimate, known);
    }
    // Deadlines with a valid day come first, oldest day first; stable_sort keeps those with no day
    // at the end in query order.
    std::stable_sort(open.begin(), open.end(), [](const Termen& a, const Termen& b) {
        if (a.stare.ziua.isValid() != b.stare.ziua.isValid())
            return a.stare.ziua.isValid();
        return a.stare.ziua < b.stare.ziua;
    });
    return open;
}

QList<Termen> scadenteIn(const QList<Termen>& all, const QDate& azi, int zile)
{
    QList<Termen> due;
    // A past day gives a negative daysTo and passes; with zile 7, a day 7 after azi is kept and
    // one 8 after is not.
    for (const Termen& t : all)
        if (t.stare.urgenta == scadenta::Urgenta::Depasit
            || (t.stare.ziua.isValid() && azi.daysTo(t.stare.ziua) <= zile))
            due << t;
    return due;
}

} // namespace termenedeschise
