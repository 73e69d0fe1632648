#include "termenemasina.h"

#include "statements.h"

#include <dataset/sqlexec.h>

#include <QDateTime>
#include <QSqlQuery>

namespace termenemasina {

namespace {

QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& parameters)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    ds::sql::prepare(q, statement);
    for (const QVariant& parameter : parameters)
        q.addBindValue(parameter);
    ds::sql::exec(q);
    return q;
}

// A stored date-time ("yyyy-MM-dd HH:mm:ss" text on SQLite, a timestamp on PostgreSQL).
QDate dateOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

Kilometraj kilometraj(const QSqlDatabase& db, int masina, const QDate& azi)
{
    Kilometraj result;
    const QString since = azi.addDays(-proiectiekm::ZileIstoric).toString(Qt::ISODate);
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
    return scadenta::stare(termen, azi, estimate, termen.km ? km.ultimul : std::nullopt);
}

std::optional<qint64> distantaFataDePrecedenta(const QSqlDatabase& db, int masina, termene::Tip tip, qint64 km,
                                               int termenId)
{
    QSqlQuery q = run(db, statements::previousDueReading(), {masina, termene::denumire(tip), km, termenId});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return km - q.value(0).toLongLong();
}

} // namespace termenemasina
