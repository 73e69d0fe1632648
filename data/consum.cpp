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

// Locks the car's row until the transaction ends: recalculations of one car, and its
// deletion, run one after the other.
void lockCar(Tdm& dm, int carId)
{
    QSqlQuery q(dm.cnc.database());
    ds::sql::prepare(q, statements::lockCar() + ds::dialect::lockRowSuffix(dm.cnc.dialect()));
    q.addBindValue(carId);
    ds::sql::exec(q);
}

// The car's totals over all its refuellings as stored now, in this transaction.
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

void recalculate(Tdm& dm, bool& refuellingSaved);

} // namespace

void recalculeaza(Tdm& dm)
{
    if (dm.adoIstoric->recordCount() <= 1)
        return;
    // The refuelling and the car are written in one transaction: both or neither.
    bool refuellingSaved = false;
    try {
        dm.cnc.transaction([&] { recalculate(dm, refuellingSaved); });
    } catch (...) {
        // The refuelling's write was undone with the car's: show the rows as they are stored.
        if (refuellingSaved)
            dm.adoIstoric->refresh();
        throw;
    }
}

namespace {

void recalculate(Tdm& dm, bool& refuellingSaved)
{
    ds::Dataset& istoric = *dm.adoIstoric;
    const int carId = dm.currentCarId();
    lockCar(dm, carId);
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
                                       "deci distanta parcursa este 0 km. Corectati kilometrajul sau anulati "
                                       "modificarea."));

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
                                       "poate calcula. Completati cantitatea de combustibil sau anulati "
                                       "modificarea."));
    raport.setValue(rounding::R2(lei100.asCurrency().toDouble() / storedConsum));
    istoric.post();
    refuellingSaved = true;

    // From the store, not from the rows this program holds: another user may have saved
    // refuellings of this car since they were read.
    const Totals totals = storedTotals(dm, carId);
    ds::Dataset& car = *dm.adoCar;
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
}

} // namespace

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
