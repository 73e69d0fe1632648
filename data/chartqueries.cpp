/*
 * Reads the figures behind the charts and the anomaly pass. Each function runs one statement
 * through storedrows::run, choosing the month bucketing by the connection's driver, and turns the
 * rows into plain structs. Periods become a half-open pair of day strings. forEachCar streams the
 * whole fleet sorted by car and groups consecutive rows, so only one car's refuellings are held at
 * a time.
 */
#include "chartqueries.h"

#include "chartstatements.h"
#include "storedrows.h"

#include <dataset/dialect.h>

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>

namespace chartdata {

using storedrows::dateOf;
using storedrows::run;

namespace {

// Any driver other than the PostgreSQL one is treated as SQLite.
ds::Dialect dialectOf(const QSqlDatabase& db)
{
    return db.driverName() == ds::dialect::driverName(ds::Dialect::PostgreSQL) ? ds::Dialect::PostgreSQL
                                                                                : ds::Dialect::SQLite;
}

// The first day and the day after the last, as "yyyy-MM-dd": the stored text compares with them
// on SQLite, and PostgreSQL reads them as those days' midnight.
QVariantList bounds(const Period& period)
{
    // The end bound is the day after `to`, used with "<", so the last day's times all count; a
    // period ending on the 30th gets the 1st of the next month as its bound.
    return {period.from.toString(Qt::ISODate), period.to.addDays(1).toString(Qt::ISODate)};
}

anomalies::Refuelling refuellingAt(const QSqlQuery& q)
{
    // Column order follows the select lists of refuellingsOfCar and refuellingsOfFleet: id, car,
    // date, odometer, litres, amount.
    return {q.value(0).toLongLong(), q.value(1).toInt(), dateOf(q.value(2)), q.value(3).toLongLong(),
            q.value(4).toDouble(), q.value(5).toDouble()};
}

std::vector<CarMonthValue> carMonthValues(QSqlQuery q)
{
    std::vector<CarMonthValue> values;
    while (q.next())
        values.push_back({q.value(0).toInt(), q.value(1).toString(), monthFromText(q.value(2).toString()),
                          q.value(3).toDouble()});
    return values;
}

} // namespace

QDate monthFromText(const QString& text)
{
    // "yyyy-MM", or a longer date: the first day of that month.
    if (text.size() < 7)
        return {};
    return dateOf(QVariant(text.left(7) + QStringLiteral("-01")));
}

std::vector<anomalies::Refuelling> refuellingsOfCar(const QSqlDatabase& db, int car)
{
    QSqlQuery q = run(db, chartstatements::refuellingsOfCar(), {car});
    std::vector<anomalies::Refuelling> rows;
    while (q.next())
        rows.push_back(refuellingAt(q));
    return rows;
}

void forEachCar(const QSqlDatabase& db, const std::function<void(const std::vector<anomalies::Refuelling>&)>& visit)
{
    QSqlQuery q = run(db, chartstatements::refuellingsOfFleet());
    std::vector<anomalies::Refuelling> rows;
    while (q.next()) {
        anomalies::Refuelling r = refuellingAt(q);
        // This grouping relies on the statement ordering by car: a change of car id closes the
        // previous car's run.
        if (!rows.empty() && rows.back().car != r.car) {
            visit(rows);
            rows.clear();
        }
        rows.push_back(r);
    }
    // The last car's rows are still pending after the loop. An empty table never calls visit.
    if (!rows.empty())
        visit(rows);
}

anomalies::FleetPrices fleetPrices(const QSqlDatabase& db)
{
    QSqlQuery q = run(db, chartstatements::fleetPricesByMonth(dialectOf(db)));
    anomalies::FleetPrices prices;
    while (q.next())
        prices.insert(anomalies::monthKey(monthFromText(q.value(0).toString())),
                      {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt()});
    return prices;
}

std::vector<MonthValue> monthlyCostOfCar(const QSqlDatabase& db, int car)
{
    QSqlQuery q = run(db, chartstatements::monthlyCostOfCar(dialectOf(db)), {car});
    std::vector<MonthValue> values;
    while (q.next())
        values.push_back({monthFromText(q.value(0).toString()), q.value(1).toDouble()});
    return values;
}

std::vector<CarMonthValue> fleetMonthlyCost(const QSqlDatabase& db, const Period& period)
{
    return carMonthValues(run(db, chartstatements::fleetMonthlyCost(dialectOf(db)), bounds(period)));
}

std::vector<CarMonthValue> fleetMonthlyKm(const QSqlDatabase& db, const Period& period)
{
    return carMonthValues(run(db, chartstatements::fleetMonthlyKm(dialectOf(db)), bounds(period)));
}

std::vector<CarConsumption> fleetConsumption(const QSqlDatabase& db, const Period& period)
{
    QSqlQuery q = run(db, chartstatements::fleetConsumption(), bounds(period));
    std::vector<CarConsumption> cars;
    while (q.next())
        cars.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
    // Stable sorting keeps car-id order among equal consumptions; cars with no kilometres report 0
    // and sort last.
    std::stable_sort(cars.begin(), cars.end(), [](const CarConsumption& a, const CarConsumption& b) {
        return a.consumption() > b.consumption();
    });
    return cars;
}

QHash<int, QString> carSerials(const QSqlDatabase& db)
{
    QSqlQuery q = run(db, chartstatements::carSerials());
    QHash<int, QString> serials;
    while (q.next())
        serials.insert(q.value(0).toInt(), q.value(1).toString());
    return serials;
}

std::optional<int> carWithSerial(const QSqlDatabase& db, const QString& serial)
{
    QSqlQuery q = run(db, chartstatements::carWithSerial(), {serial});
    // The statement orders by id, so with duplicate numbers the lowest id is returned.
    if (q.next())
        return q.value(0).toInt();
    return std::nullopt;
}

} // namespace chartdata
