#pragma once

#include <QString>

// The grouped statements behind the charts and the anomaly pass. Dates are compared as the
// stored text "yyyy-MM-dd HH:mm:ss" against bounds "yyyy-MM-dd" (the end bound excluded); the
// previous refuelling of a car is the one entered before it (lower EventID).
namespace chartstatements {

// The month of a stored date as "yyyy-MM": the one place where the statements bucket dates.
inline QString monthOf(const QString& column) { return QStringLiteral("substr(%1, 1, 7)").arg(column); }

// Each refuelling with the odometer of the car's refuelling before it (null for the first).
inline QString refuellingsWithPrevious()
{
    return QStringLiteral("select nrauto, DataAlimentarii, KmTotal, CantitateComb, "
                          "lag(KmTotal) over (partition by nrauto order by EventID) as KmAnterior from Istoric");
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
inline QString fleetPricesByMonth()
{
    return QStringLiteral("select %1 as luna, sum(Prettotal), sum(CantitateComb), count(*) from Istoric "
                          "where CantitateComb > 0 and Prettotal > 0 group by %1")
        .arg(monthOf(QStringLiteral("DataAlimentarii")));
}

// Amount paid per month by one car; parameter: the car's id.
inline QString monthlyCostOfCar()
{
    return QStringLiteral("select %1 as luna, sum(Prettotal) from Istoric where nrauto = ? group by %1 order by luna")
        .arg(monthOf(QStringLiteral("DataAlimentarii")));
}

// Amount paid per car and month in a period; parameters: first day, day after the last.
inline QString fleetMonthlyCost()
{
    return QStringLiteral("select i.nrauto, m.SerialNumber, %1 as luna, sum(i.Prettotal) from Istoric i "
                          "inner join Masini m on m.id = i.nrauto "
                          "where i.DataAlimentarii >= ? and i.DataAlimentarii < ? "
                          "group by i.nrauto, m.SerialNumber, %1 order by luna, i.nrauto")
        .arg(monthOf(QStringLiteral("i.DataAlimentarii")));
}

// Kilometres per car and month in a period, each distance counted in the month of the
// refuelling that ends it; parameters: first day, day after the last.
inline QString fleetMonthlyKm()
{
    return QStringLiteral("select s.nrauto, m.SerialNumber, %1 as luna, sum(s.KmTotal - s.KmAnterior) from (%2) s "
                          "inner join Masini m on m.id = s.nrauto "
                          "where s.KmTotal > s.KmAnterior and s.DataAlimentarii >= ? and s.DataAlimentarii < ? "
                          "group by s.nrauto, m.SerialNumber, %1 order by luna, s.nrauto")
        .arg(monthOf(QStringLiteral("s.DataAlimentarii")), refuellingsWithPrevious());
}

// Litres and kilometres of the measured refuellings (odometer above the previous one) per car in
// a period; parameters: first day, day after the last.
inline QString fleetConsumption()
{
    return QStringLiteral("select s.nrauto, m.SerialNumber, sum(s.CantitateComb), sum(s.KmTotal - s.KmAnterior) "
                          "from (%1) s inner join Masini m on m.id = s.nrauto "
                          "where s.KmTotal > s.KmAnterior and s.DataAlimentarii >= ? and s.DataAlimentarii < ? "
                          "group by s.nrauto, m.SerialNumber")
        .arg(refuellingsWithPrevious());
}

// Registration numbers of the cars.
inline QString carSerials() { return QStringLiteral("select id, SerialNumber from Masini"); }

// The id of the car with a registration number; parameter: the number.
inline QString carWithSerial() { return QStringLiteral("select id from Masini where SerialNumber = ? order by id"); }

} // namespace chartstatements
