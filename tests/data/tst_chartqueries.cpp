// The grouped figures behind the charts and the anomaly pass, on a small fleet worked out by
// hand: period bounds, distances against the refuelling entered before (also one before the
// period), odometers that go back, amounts kept as text, the order of entry.
#include <data/anomalypass.h>
#include <data/chartqueries.h>
#include <dataset/connection.h>
#include <testdatabase.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both ends of a period are whole days: the oneDay case shows that a refuelling at 18:30 on the
// end date still counts.
const chartdata::Period JanFeb{QDate(2025, 1, 1), QDate(2025, 2, 28)};

// One car-month per entry, in the order returned, so the comparisons check the ordering as well as
// the values.
QString rows(const std::vector<chartdata::CarMonthValue>& values)
{
    QStringList out;
    for (const auto& v : values)
        out << QStringLiteral("%1 %2 %3 %4").arg(v.car).arg(v.serial, v.month.toString(QStringLiteral("yyyy-MM"))).arg(v.value);
    return out.join(u'|');
}

} // namespace

class TstChartQueries : public QObject {
    Q_OBJECT
    TestDatabase db;
    // Declared after db, so it is bound once db has been built; every slot shares this one
    // database, filled once in initTestCase and only read afterwards.
    ds::Connection& connection = db.connection();

private slots:
    void initTestCase()
    {
        db.exec(u"insert into Masini (id, SerialNumber) values (1, 'CJ-01-AAA'), (2, 'B-02-BBB'), (3, 'SB-03-CCC')"_s);
        // The numbers in the comments are the order of entry, which the anomaly test reads back as
        // event ids 4 and 8.
        db.exec(u"insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, Prettotal) values "
                "(1, '2024-12-20 00:00:00', 40, 1000, 280),"_s    // 1: before the period
                "(1, '2025-01-10 00:00:00', 40, 1500, 300),"    // 2: 500 km
                "(1, '2025-01-31 18:30:00', 30, 1900, 210),"    // 3: 400 km, last day of January
                "(1, '2025-02-15 00:00:00', 35, 1850, 245),"    // 4: odometer back
                "(1, '2025-03-01 00:00:00', 20, 2100, 140),"    // 5: after the period
                "(2, '2025-01-05 00:00:00', 50, 5000, 350),"    // 6: first of the car
                "(2, '2025-02-05 00:00:00', 60, 5600, '390.0000')," // 7: 600 km, amount kept as text
                "(2, '2025-01-20 00:00:00', 10, 5700, 80),"     // 8: entered after 7, dated before it
                "(2, '2025-02-20 00:00:00', 0, 5800, 0)");      // 9: no litres
    }

    void monthlyCostOfTheFleet()
    {
        // Car 1 January is 300 + 210 = 510, the December row lying outside; car 2 January is 350 +
        // 80 = 430; February's 390 is the text amount plus the zero of row 9; rows come by month,
        // then by car.
        QCOMPARE(rows(chartdata::fleetMonthlyCost(connection.database(), JanFeb)),
                 QStringLiteral("1 CJ-01-AAA 2025-01 510|2 B-02-BBB 2025-01 430|1 CJ-01-AAA 2025-02 245|"
                                "2 B-02-BBB 2025-02 390"));
        const chartdata::Period oneDay{QDate(2025, 1, 31), QDate(2025, 1, 31)};
        QCOMPARE(rows(chartdata::fleetMonthlyCost(connection.database(), oneDay)), QStringLiteral("1 CJ-01-AAA 2025-01 210"));
    }

    void monthlyKmOfTheFleet()
    {
        // Distance is taken against the car's previous entry: car 1 January is 500 + 400 = 900,
        // row 2 measured from the December row; row 4 goes back and gives car 1 no February value;
        // car 2's row 8 is 5700 - 5600 = 100 though dated earlier, and February is 600 + 100 =
        // 700.
        QCOMPARE(rows(chartdata::fleetMonthlyKm(connection.database(), JanFeb)),
                 QStringLiteral("1 CJ-01-AAA 2025-01 900|2 B-02-BBB 2025-01 100|2 B-02-BBB 2025-02 700"));
    }

    void consumptionPerCarHighestFirst()
    {
        // Litres are summed only over refuellings whose distance counts: car 2 has 60 + 10 + 0 =
        // 70 L over 800 km, 8.75 L/100 km, its first 50 L left out; car 1 has 40 + 30 over 900 km,
        // about 7.78, so it comes second.
        const auto cars = chartdata::fleetConsumption(connection.database(), JanFeb);
        QCOMPARE(int(cars.size()), 2);
        QCOMPARE(cars[0].serial, QStringLiteral("B-02-BBB"));
        QCOMPARE(cars[0].litres, 70.0);
        QCOMPARE(cars[0].km, 800.0);
        QCOMPARE(cars[0].consumption(), 8.75);
        QCOMPARE(cars[1].serial, QStringLiteral("CJ-01-AAA"));
        QCOMPARE(cars[1].litres, 70.0);
        QCOMPARE(cars[1].km, 900.0);
    }

    void fleetPricesPerMonth()
    {
        // No period here: every month with refuellings appears, December to March making 4;
        // January is 300 + 210 + 350 + 80 = 940 over 40 + 30 + 50 + 10 = 130 L in 4 refuellings.
        const anomalies::FleetPrices prices = chartdata::fleetPrices(connection.database());
        QCOMPARE(prices.size(), 4);
        const anomalies::MonthTotals january = prices.value(anomalies::monthKey(QDate(2025, 1, 1)));
        QCOMPARE(january.amount, 940.0);
        QCOMPARE(january.litres, 130.0);
        QCOMPARE(january.count, 4);
        const anomalies::MonthTotals february = prices.value(anomalies::monthKey(QDate(2025, 2, 1)));
        QCOMPARE(february.amount, 635.0);
        QCOMPARE(february.count, 2);   // the refuelling without litres is not priced
    }

    void oneCarInOrderOfEntry()
    {
        // Car 2's rows come back in order of entry, so index 2 holds the January refuelling
        // entered after the February one, and the text amount is read as 390.
        const auto refuellings = chartdata::refuellingsOfCar(connection.database(), 2);
        QCOMPARE(int(refuellings.size()), 4);
        QCOMPARE(refuellings[1].date, QDate(2025, 2, 5));
        QCOMPARE(refuellings[1].amount, 390.0);
        QCOMPARE(refuellings[2].date, QDate(2025, 1, 20));
        QCOMPARE(refuellings[2].odometer, qint64(5700));

        const auto months = chartdata::monthlyCostOfCar(connection.database(), 1);
        QStringList got;
        for (const auto& m : months)
            got << m.month.toString(QStringLiteral("yyyy-MM")) + u' ' + QString::number(m.value);
        QCOMPARE(got.join(u'|'), QStringLiteral("2024-12 280|2025-01 510|2025-02 245|2025-03 140"));

        // The serial must match whole: a prefix finds no car, and car 3, with no refuellings,
        // gives an empty list.
        QCOMPARE(chartdata::carWithSerial(connection.database(), QStringLiteral("B-02-BBB")), std::optional<int>(2));
        QCOMPARE(chartdata::carWithSerial(connection.database(), QStringLiteral("B-02")), std::optional<int>());
        QVERIFY(chartdata::refuellingsOfCar(connection.database(), 3).empty());
    }

    void fleetAnomaliesInAPeriod()
    {
        // All-time findings, one per car here, with the reasons value compared as a number; the
        // February period keeps only event 4, since event 8 is dated January.
        const auto all = anomalies::checkFleet(connection.database());
        QStringList got;
        for (const auto& f : all)
            got << QStringLiteral("%1 %2 %3").arg(f.serial).arg(f.finding.refuelling.eventId).arg(f.finding.reasons);
        QCOMPARE(got.join(u'|'), QStringLiteral("CJ-01-AAA 4 2|B-02-BBB 8 4"));

        const auto february = anomalies::checkFleet(connection.database(), chartdata::Period{QDate(2025, 2, 1), QDate(2025, 2, 28)});
        QCOMPARE(int(february.size()), 1);
        QCOMPARE(february.front().finding.refuelling.eventId, qint64(4));
    }
};

QTEST_GUILESS_MAIN(TstChartQueries)
#include "tst_chartqueries.moc"
