#pragma once

#include <QString>
#include <QStringList>

// The SQL texts that the data module sends, exactly as the program has always sent them:
// lines joined by carriage return + line feed.
namespace statements {

inline QString serviceRecordsOfCar()   // adoFisaMasina, parameter idm
{
    return QStringLiteral("select * from FisaMasina\r\n"
                          "where id_masina=:idm\r\n");
}

inline QString refuellingsInPeriod()   // adoIstoricParc, parameters pd1, pd2
{
    return QStringLiteral("Select *, istoric.kmParcursi as KmParcursi from Istoric\r\n"
                          "Inner Join MAsini On MAsini.id=IStoric.nrauto\r\n"
                          " Where  dataalimentarii between :pd1 and :pd2\r\n"
                          "Order by nrauto, istoric.dataAlimentarii");
}

inline QString tripsOfCar()            // adoCurse, parameter idm
{
    return QStringLiteral("select ic.id, Id_masina,Id_Sofer, S.nume,Destinatia, Data, Inceputulactivitatii, "
                          "Kmbordstart, Sfarsitulactivitatii, Kmbordsfarsit, Kminterespersonal, M.serialnumber, "
                          "S.nume from (IstoricCurse IC\r\n"
                          "Inner Join Masini M on M.id=IC.id_masina)\r\n"
                          "Inner JOin Soferi S on S.id=IC.id_sofer\r\n"
                          "Where id_masina=:idm\r\n"
                          "Order by Data asc");
}

inline QString destinationsOfCar()     // adoDestinatii, parameter idm
{
    return QStringLiteral("Select distinct destinatia from IstoricCurse where id_masina=:idm\r\n"
                          "Order by Destinatia asc ");
}

// The deletions of a car's dependent rows, each followed by the car's id as decimal text.
inline QString deleteRefuellingsOfCar() { return QStringLiteral("Delete from Istoric Where nrauto= "); }
inline QString deleteServiceRecordsOfCar() { return QStringLiteral("Delete from FisaMasina Where id_masina= "); }
inline QString deleteTripsOfCar() { return QStringLiteral("Delete from IstoricCurse Where id_masina= "); }
inline QString deleteDeadlinesOfCar() { return QStringLiteral("Delete from Termene Where id_masina= "); }
// The deletion of one trip, followed by the trip's id.
inline QString deleteTrip() { return QStringLiteral("Delete from IstoricCurse where id="); }

// Counts behind the record rules that protect the trips list; one bound parameter, the id.
inline QString countTripsOfDriver() { return QStringLiteral("select count(*) from IstoricCurse where Id_Sofer = ?"); }
inline QString countDriversWithId() { return QStringLiteral("select count(*) from Soferi where ID = ?"); }
// Counts behind the rule that keeps a company while drivers or cars still belong to it.
inline QString countDriversOfCompany() { return QStringLiteral("select count(*) from Soferi where Id_firma = ?"); }
inline QString countCarsOfCompany() { return QStringLiteral("select count(*) from Masini where Id_firma = ?"); }

// Whole tables for the import and export of the records. Table and column names come from the
// program's own description of the tables (data/fleettables.h), never from a file read.
inline QString selectTable(const QString& table, const QStringList& columns, const QString& orderBy)
{
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table
        + (orderBy.isEmpty() ? QString() : QStringLiteral(" order by ") + orderBy);
}
inline QString insertRow(const QString& table, const QStringList& columns)
{
    return QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") values (") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
        + QStringLiteral(")");
}
inline QString countRows(const QString& table) { return QStringLiteral("select count(*) from ") + table; }
inline QString largestKey(const QString& table, const QString& key)
{
    return QStringLiteral("select coalesce(max(") + key + QStringLiteral("), 0) from ") + table;
}

// The recalculation, inside its transaction: lock the car's row (the dialect adds what locks
// it), then read the car's running totals from all its refuellings whose distance is worked out.
// One bound parameter, the car's id.
inline QString lockCar() { return QStringLiteral("select id from Masini where id = ?"); }
inline QString totalsOfCar()
{
    return QStringLiteral("select sum(CantitateComb), sum(KmParcursi) from Istoric where nrauto = ? and KmParcursi is not null");
}

// The deadlines not done, of every car, with the car's registration number, in order of entry.
inline QString openDeadlines()
{
    return QStringLiteral("select T.id, T.id_masina, M.SerialNumber, T.Tip, T.DataScadenta, T.KmScadenta, T.Emitent "
                          "from Termene T inner join Masini M on M.id = T.id_masina "
                          "where T.Efectuat is null or T.Efectuat = false order by T.id");
}
// The odometer readings of the refuellings and of the trips' ends from a day on (the day bound
// twice, as "yyyy-MM-dd"): car, date, reading.
inline QString odometerReadingsSince()
{
    return QStringLiteral("select nrauto, DataAlimentarii, KmTotal from Istoric where DataAlimentarii >= ? "
                          "union all "
                          "select Id_masina, Data, Kmbordsfarsit from IstoricCurse where Data >= ?");
}
// Each car's odometer reading as of its last refuelling.
inline QString lastOdometerOfCars() { return QStringLiteral("select id, SoldKM from Masini"); }
// One car's odometer readings from a day on: car, day (bound twice, as "yyyy-MM-dd"), car again.
inline QString odometerReadingsOfCarSince()
{
    return QStringLiteral("select DataAlimentarii, KmTotal from Istoric where nrauto = ? and DataAlimentarii >= ? "
                          "union all "
                          "select Data, Kmbordsfarsit from IstoricCurse where Id_masina = ? and Data >= ?");
}
// One car's odometer reading as of its last refuelling.
inline QString lastOdometerOfCar() { return QStringLiteral("select SoldKM from Masini where id = ?"); }
// adoTipuriTermen: the kinds of deadline as a list of rows, in the order given (the program's
// own names, never typed by a user).
inline QString deadlineKinds(const QStringList& kinds)
{
    QStringList rows;
    for (qsizetype i = 0; i < kinds.size(); ++i)
        rows << QStringLiteral("select %1 as Ordine, '%2' as Tip").arg(i).arg(QString(kinds.at(i)).replace(QLatin1Char('\''), QStringLiteral("''")));
    return rows.join(QStringLiteral(" union all ")) + QStringLiteral(" order by Ordine");
}
// adoTermenePerioada, parameters pd1, pd2: the deadlines due in a period with their car, car by car.
inline QString deadlinesInPeriod()
{
    return QStringLiteral("select T.id, T.id_masina, T.Tip, T.DataScadenta, T.KmScadenta, T.Emitent, T.Cost, T.Nota, "
                          "T.Efectuat, M.SerialNumber, M.ProductName, M.Proprietar "
                          "from Termene T inner join Masini M on M.id = T.id_masina "
                          "where T.DataScadenta between :pd1 and :pd2 "
                          "order by M.SerialNumber, T.id_masina, T.DataScadenta, T.id");
}
// Whether a deadline is marked done, as stored; parameter its id.
inline QString deadlineDone() { return QStringLiteral("select Efectuat from Termene where id = ?"); }
// The due reading of a car's revision before a reading: car, kind, reading, the revision's own id.
inline QString previousDueReading()
{
    return QStringLiteral("select max(KmScadenta) from Termene where id_masina = ? and Tip = ? and KmScadenta < ? "
                          "and id <> ?");
}

} // namespace statements
