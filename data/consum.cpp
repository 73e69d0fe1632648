#include "consum.h"

#include "dm.h"
#include "rounding.h"
#include "statements.h"

#include <dataset/error.h>
#include <dataset/sqlexec.h>

#include <QSqlQuery>

namespace consum {

namespace {

// Difference on 32-bit integers, wrapping as the odometer arithmetic always has.
qint32 wrappingDifference(qint32 a, qint32 b)
{
    return qint32(quint32(a) - quint32(b));
}

// The refuelling was saved before the command ran: dropping the recalculation's edit leaves it
// in the table, so the messages say what does change it.
const QString SavedAlready = QStringLiteral("Alimentarea este deja salvata: ");

// Locks the car's row until the transaction ends: recalculations of one car, and its
// deletion, run one after the other (always the car first, then its rows).
void lockCar(Tdm& dm, int carId)
{
    QSqlQuery q(dm.cnc.database());
    ds::sql::prepare(q, statements::lockCar() + ds::dialect::lockRowSuffix(dm.cnc.dialect()));
    q.addBindValue(carId);
    ds::sql::exec(q);
}

// The car's totals over all its refuellings as stored now, in this transaction: another user
// may have saved refuellings of this car since this program read them.
Totals storedTotals(Tdm& dm, int carId)
{
    QSqlQuery q(dm.cnc.database());
    ds::sql::prepare(q, statements::totalsOfCar());
    q.addBindValue(carId);
    ds::sql::exec(q);
    Totals totals;
    if (q.next()) {
        totals.litri = q.value(0).toLongLong();
        totals.km = q.value(1).toLongLong();
    }
    return totals;
}

} // namespace

void recalculeaza(Tdm& dm)
{
    ds::Dataset& istoric = *dm.adoIstoric;
    if (istoric.recordCount() <= 1)
        return;
    istoric.refresh();

    istoric.prior();   // stays on the first refuelling when the cursor stood there
    const qint32 previousKm = dm.field(QStringLiteral("adoIstoricKmTotal")).asInteger();
    istoric.next();
    istoric.edit();

    ds::Field& kmTotal = dm.field(QStringLiteral("adoIstoricKmTotal"));
    ds::Field& kmParcursi = dm.field(QStringLiteral("adoIstoricKmParcursi"));
    ds::Field& cantitate = dm.field(QStringLiteral("adoIstoricCantitateComb"));
    ds::Field& consum100 = dm.field(QStringLiteral("adoIstoricConsum100"));
    ds::Field& lei100 = dm.field(QStringLiteral("adoIstoricLei100"));
    ds::Field& raport = dm.field(QStringLiteral("adoIstoricRaport"));

    const qint32 distance = wrappingDifference(kmTotal.asInteger(), previousKm);
    kmParcursi.setValue(distance);
    if (distance == 0)
        throw ds::Error(QStringLiteral("Impartire la zero: kilometrajul este acelasi ca la alimentarea anterioara, "
                                       "deci distanta parcursa este 0 km. ") + SavedAlready
                        + QStringLiteral("corectati kilometrajul si apasati din nou OK, sau stergeti alimentarea."));

    const qint64 litresTimes100 = qint64(cantitate.asInteger()) * 100;
    consum100.setValue(rounding::R2(double(litresTimes100) / double(distance)));

    // The amount in ten-thousandths: amount * 100 / distance = raw / (100 * distance).
    const double costPer100 = double(dm.field(QStringLiteral("adoIstoricPrettotal")).asCurrency().raw())
        / (100.0 * double(distance));
    lei100.setValue(QVariant::fromValue(rounding::toCurrency(rounding::R2(costPer100))));

    // The ratio of the two values as stored.
    const double storedConsum = consum100.asFloat();
    if (storedConsum == 0)
        throw ds::Error(QStringLiteral("Impartire la zero: consumul la 100 km este 0, raportul cost/consum nu se "
                                       "poate calcula. ") + SavedAlready
                        + QStringLiteral("completati cantitatea de combustibil si apasati din nou OK, sau stergeti "
                                         "alimentarea."));
    raport.setValue(rounding::R2(lei100.asCurrency().toDouble() / storedConsum));
    ds::Dataset& car = *dm.adoCar;
    const int carId = dm.currentCarId();
    // The refuelling and the car are written together or not at all (a full disk, a database
    // held by another program): on failure the refuelling stays in edit with what was worked
    // out, the car as it was, and the user can save again.
    const QList<ds::Field*> computed{&kmParcursi, &consum100, &lei100, &raport};
    QList<QVariant> values;
    for (const ds::Field* f : computed)
        values.append(f->value());
    try {
        dm.cnc.transaction([&] {
            lockCar(dm, carId);
            istoric.post();

            const Totals totals = storedTotals(dm, carId);
            if (!car.isEditing())
                car.refresh();   // the car's row as stored now, so that its save compares with it
            car.edit();
            dm.field(QStringLiteral("adoCarKmParcursi")).setValue(kmParcursi.asInteger());
            dm.field(QStringLiteral("adoCarSoldLitri")).setValue(totals.litri);
            dm.field(QStringLiteral("adoCarSoldKM")).setValue(kmTotal.asInteger());
            dm.field(QStringLiteral("adoCarUltimaincarcare")).setValue(dm.field(QStringLiteral("adoIstoricDataAlimentarii")).asDateTime());
            dm.field(QStringLiteral("adoCarCombustibil")).setValue(QString::number(cantitate.asInteger()));
            dm.field(QStringLiteral("adoCarKmParcursiTotal")).setValue(totals.km);
            car.post();
        });
    } catch (const ds::Error&) {
        if (car.isEditing())
            car.cancel();
        if (!istoric.isEditing()) {
            // The refuelling was posted inside the undone transaction: read it back as the file
            // has it and put the worked-out values into its edit again.
            istoric.refresh();
            istoric.edit();
            for (int i = 0; i < computed.size(); ++i)
                computed[i]->setValue(values[i]);
        }
        throw;
    }
}

Totals totalsOf(const ds::Dataset& refuellings)
{
    const int litres = refuellings.fieldByName(QStringLiteral("CantitateComb")).index();
    const int distance = refuellings.fieldByName(QStringLiteral("KmParcursi")).index();
    Totals totals;
    for (int row = 0; row < refuellings.rowCount(); ++row) {
        const QVariant km = refuellings.valueAt(row, distance);
        if (km.isNull())
            continue;
        totals.km += km.toInt();
        totals.litri += refuellings.valueAt(row, litres).toInt();
    }
    return totals;
}

} // namespace consum
