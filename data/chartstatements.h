#pragma once

#include <dataset/dialect.h>

#include <QString>

// The grouped statements behind the charts and the anomaly pass. Dates are compared against
// bounds "yyyy-MM-dd" (the end bound excluded): as stored text "yyyy-MM-dd HH:mm:ss" on SQLite,
// as timestamps on PostgreSQL, where the bound reads as that day's midnight. The previous
// refuelling of a car is the one entered before it (lower EventID).
namespace chartstatements {

// The month of a stored date as "yyyy-MM": the one place where the statements bucket dates.
inline QString monthOf(ds::Dialect dialect, const QString& column)
{
    if (dialect == ds::Dialect::PostgreSQL)
        return QStringLiteral("to_char(%1, 'YYYY-MM')").arg(column);
    return QStringLiteral("substr(%1, 1, 7)").arg(column);
}

// The refuellings `i` with the car's refuelling entered just before each, `p` (the first of a
// car has none and is left out). The previous one is found through the index on the car.
inline QString refuellingsWithPrevious()
{
    return QStringLiteral("Istoric i inner join Istoric p on p.EventID = (select max(q.EventID) from Istoric q "
                          "where q.nrauto = i.nrauto and q.EventID < i.EventID)");
}

// One car's refuellings in order of entry; parameter: the car's id.
inline QString refuellingsOfCar()
{
    return QStringLiteral("select EventID, nrauto, DataAlimentarii, KmTotal, CantitateComb, Prettotal from Istoric "
                          "where nrauto = ? order by EventID");
}

// Every refuelling of the fleet, car by car, each car's in order of entry.
inline QString refuellingsOfFleet()
{
    return QStringLiteral("select EventID, nrauto, DataAlimentarii, KmTotal, CantitateComb, Prettotal from Istoric "
                          "order by nrauto, EventID");
}

// Amount, litres and count of the fleet's priced refuellings per month.
inline QString fleetPricesByMonth(ds::Dialect dialect)
{
    return QStringLiteral("select %1 as luna, sum(Prettotal), sum(CantitateComb), count(*) from Istoric "
                          "where CantitateComb > 0 and Prettotal > 0 group by %1")
        .arg(monthOf(dialect, QStringLiteral("DataAlimentarii")));
}

// Amount paid per month by one car; parameter: the car's id.
inline QString monthlyCostOfCar(ds::Dialect dialect)
{
    return QStringLiteral("select %1 as luna, sum(Prettotal) from Istoric where nrauto = ? group by %1 order by luna")
        .arg(monthOf(dialect, QStringLiteral("DataAlimentarii")));
}

// Amount paid per car and month in a period; parameters: first day, day after the last. The
// sums are made before the cars' numbers are joined to them.
inline QString fleetMonthlyCost(ds::Dialect dialect)
{
    return QStringLiteral("select a.nrauto, m.SerialNumber, a.luna, a.suma from "
                          "(select nrauto, %1 as luna, sum(Prettotal) as suma from Istoric "
                          "where DataAlimentarii >= ? and DataAlimentarii < ? group by nrauto, %1) a "
                          "inner join Masini m on m.id = a.nrauto order by a.luna, a.nrauto")
        .arg(monthOf(dialect, QStringLiteral("DataAlimentarii")));
}

// Kilometres per car and month in a period, each distance counted in the month of the
// refuelling that ends it; parameters: first day, day after the last.
inline QString fleetMonthlyKm(ds::Dialect dialect)
{
    return QStringLiteral("select a.nrauto, m.SerialNumber, a.luna, a.km from "
                          "(select i.nrauto, %1 as luna, sum(i.KmTotal - p.KmTotal) as km from %2 "
                          "where i.KmTotal > p.KmTotal and i.DataAlimentarii >= ? and i.DataAlimentarii < ? "
                          "group by i.nrauto, %1) a "
                          "inner join Masini m on m.id = a.nrauto order by a.luna, a.nrauto")
        .arg(monthOf(dialect, QStringLiteral("i.DataAlimentarii")), refuellingsWithPrevious());
}

// Litres and kilometres of the measured refuellings (odometer above the previous one) per car in
// a period, car by car; parameters: first day, day after the last.
inline QString fleetConsumption()
{
    return QStringLiteral("select a.nrauto, m.SerialNumber, a.litri, a.km from "
                          "(select i.nrauto, sum(i.CantitateComb) as litri, sum(i.KmTotal - p.KmTotal) as km from %1 "
                          "where i.KmTotal > p.KmTotal and i.DataAlimentarii >= ? and i.DataAlimentarii < ? "
                          "group by i.nrauto) a "
                          "inner join Masini m on m.id = a.nrauto order by a.nrauto")
        .arg(refuellingsWithPrevious());
}

// Registration numbers of the cars.
inline QString carSerials() { return QStringLiteral("select id, SerialNumber from Masini"); }

// The id of the car with a registration number; parameter: the number.
inline QString carWithSerial() { return QStringLiteral("select id from Masini where SerialNumber = ? order by id"); }

} // namespace chartstatements
