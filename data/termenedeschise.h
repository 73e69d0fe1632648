#pragma once

#include "scadenta.h"
#include "termene.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The whole fleet's open deadlines, each with how far off it is, most urgent first.
namespace termenedeschise {

struct Termen {
    int id = 0;
    int masina = 0;
    QString nrAuto;           // the car's registration number
    termene::Termen termen;
    QString emitent;
    scadenta::Stare stare;
};

// Every deadline not done, of every car, as of `azi`: a deadline by kilometres is projected from
// the car's odometer readings (refuellings and trips) of the last days. Sorted by the day each
// falls due (overdue first); those whose day is unknown come last.
QList<Termen> toate(const QSqlDatabase& db, const QDate& azi);

// Those overdue or due within `zile` days.
QList<Termen> scadenteIn(const QList<Termen>& toate, const QDate& azi, int zile);

} // namespace termenedeschise
