/*
 * Gives one car's kilometre data and deadline states. kilometraj reads the recent readings and the
 * last refuelling reading that stare needs to project a deadline by kilometres.
 * distantaFataDePrecedenta measures a revision against the one due before it.
 */
#include "termenemasina.h"

#include "statements.h"
#include "storedrows.h"

#include <QDateTime>
#include <QSqlQuery>

namespace termenemasina {

using storedrows::dateOf;
using storedrows::run;

Kilometraj kilometraj(const QSqlDatabase& db, int masina, const QDate& azi)
{
    Kilometraj result;
    const QString since = azi.addDays(-proiectiekm::ZileIstoric).toString(Qt::ISODate);
    // The car and the start day are each bound twice, in the order the statement takes them.
    QSqlQuery r = run(db, statements::odometerReadingsOfCarSince(), {masina, since, masina, since});
    while (r.next()) {
        const QDate day = dateOf(r.value(0));
        if (day.isValid() && !r.value(1).isNull())
            result.citiri << proiectiekm::Citire{day, r.value(1).toLongLong()};
    }
    QSqlQuery k = run(db, statements::lastOdometerOfCar(), {masina});
    if (k.next() && !k.value(0).isNull())
        result.ultimul = k.value(0).toLongLong();
    return result;
}

scadenta::Stare stare(const termene::Termen& termen, const Kilometraj& km, const QDate& azi)
{
    if (termen.efectuat)
        return {scadenta::Urgenta::Necunoscut, QDate(), QStringLiteral("efectuat")};
    std::optional<proiectiekm::Estimare> estimate;
    if (termen.km)
        estimate = proiectiekm::estimeaza(km.citiri, *termen.km, azi);
    // The last reading is passed only for a deadline by kilometres; a date-only deadline gets
    // none.
    return scadenta::stare(termen, azi, estimate, termen.km ? km.ultimul : std::nullopt);
}

std::optional<qint64> distantaFataDePrecedenta(const QSqlDatabase& db, int masina, termene::Tip tip, qint64 km,
                                               int termenId)
{
    QSqlQuery q = run(db, statements::previousDueReading(), {masina, termene::denumire(tip), km, termenId});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    // Example: a revision due at 135000, with the previous one due at 120000, gives 15000.
    return km - q.value(0).toLongLong();
}

} // namespace termenemasina
