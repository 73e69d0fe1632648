#pragma once

#include "anomalies.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The figures behind the charts and the anomaly pass, read with the statements of
// data/chartstatements.h. Every function throws ds::Error with the store's text on failure.
namespace chartdata {

// Both days included.
struct Period {
    QDate from;
    QDate to;
};

// A value of one month (the month's first day).
struct MonthValue {
    QDate month;
    double value = 0;
};

// A value of one car in one month.
struct CarMonthValue {
    int car = 0;
    QString serial;
    QDate month;
    double value = 0;
};

// Litres and kilometres of a car's measured refuellings.
struct CarConsumption {
    int car = 0;
    QString serial;
    double litres = 0;
    double km = 0;
    double consumption() const { return km > 0 ? litres * 100.0 / km : 0; }
};

// One car's refuellings in order of entry.
std::vector<anomalies::Refuelling> refuellingsOfCar(const QSqlDatabase& db, int car);
// Every refuelling of the fleet, handed over car by car (each car's in order of entry).
void forEachCar(const QSqlDatabase& db, const std::function<void(const std::vector<anomalies::Refuelling>&)>& visit);
anomalies::FleetPrices fleetPrices(const QSqlDatabase& db);

std::vector<MonthValue> monthlyCostOfCar(const QSqlDatabase& db, int car);
std::vector<CarMonthValue> fleetMonthlyCost(const QSqlDatabase& db, const Period& period);
std::vector<CarMonthValue> fleetMonthlyKm(const QSqlDatabase& db, const Period& period);
// Highest consumption first.
std::vector<CarConsumption> fleetConsumption(const QSqlDatabase& db, const Period& period);

// Registration numbers by car id.
QHash<int, QString> carSerials(const QSqlDatabase& db);
// The id of the (first) car with this registration number.
std::optional<int> carWithSerial(const QSqlDatabase& db, const QString& serial);

// The month "yyyy-MM" of a statement's result as its first day; invalid when not a month.
QDate monthFromText(const QString& text);

} // namespace chartdata
