// The anomaly rules: each small history holds the one fault it must show, and nothing else of
// it is flagged; the usual consumption range; the measures the charts draw.
#include <data/anomalies.h>

#include <QTest>

using anomalies::Refuelling;

namespace {

// The nine default weekly rows run from this day to 26 April 2024, in March and April.
const QDate Start(2024, 3, 1);

// A car that refuels every week, 500 km and about 40 litres at 7 lei a litre: 8 l/100 km, with
// a little spread. Event ids are 1, 2, 3, ...
std::vector<Refuelling> steadyCar(int count = 9)
{
    // Eleven amounts, reused from the start by i % 11 if more rows are asked for.
    static const double litres[] = {40, 41, 39, 40.5, 39.5, 40, 41.5, 38.5, 40, 40.5, 39};
    std::vector<Refuelling> rows;
    for (int i = 0; i < count; ++i) {
        const double l = litres[i % 11];
        // Row i: event id i + 1, then 7, the date i weeks after Start, odometer 10000 + 500 × i,
        // the litres and their price at 7 lei. Row 2, say, is 11000 km and 39 l for 273 lei, 7.8
        // l/100 km over the 500 km before it.
        rows.push_back({i + 1, 7, Start.addDays(7 * i), 10000 + 500 * i, l, l * 7.0});
    }
    return rows;
}

// The rest of the fleet paid 7 lei a litre, 20 refuellings in each month the car refuels in.
anomalies::FleetPrices fleetAtSeven(const std::vector<Refuelling>& car)
{
    // Each month the car refuels in gets the car's own totals plus 20 refuellings of 40 l at 7
    // lei. The others of the month therefore average 7 lei a litre.
    anomalies::FleetPrices prices;
    for (const Refuelling& r : car) {
        anomalies::MonthTotals& m = prices[anomalies::monthKey(r.date)];
        m.amount += r.amount;
        m.litres += r.litres;
        m.count += 1;
    }
    for (auto it = prices.begin(); it != prices.end(); ++it) {
        it->amount += 20 * 40 * 7.0;
        it->litres += 20 * 40;
        it->count += 20;
    }
    return prices;
}

} // namespace

// Lets std::vector<Refuelling> be a QTest data column.
Q_DECLARE_METATYPE(std::vector<Refuelling>)

class TstAnomalies : public QObject {
    Q_OBJECT
private slots:
    void findsTheOneFault_data()
    {
        QTest::addColumn<std::vector<Refuelling>>("history");
        QTest::addColumn<qint64>("flaggedEvent");   // 0: nothing flagged
        QTest::addColumn<int>("reason");

        QTest::newRow("steady car") << steadyCar() << qint64(0) << 0;

        auto doubled = steadyCar();
        // Event 6: 80 l over 500 km is 16 l/100 km, twice the usual 8.
        doubled[5].litres = 80;
        doubled[5].amount = 80 * 7.0;
        QTest::newRow("consumption twice the usual") << doubled << qint64(6) << int(anomalies::Consumption);

        auto low = steadyCar();
        low[4].litres = 15;
        low[4].amount = 15 * 7.0;
        QTest::newRow("consumption far below the usual") << low << qint64(5) << int(anomalies::Consumption);

        auto backwards = steadyCar();
        backwards[3].odometer = backwards[2].odometer - 10;   // a new instrument cluster, say
        // The later readings move down by 510, so the next distance is 500 again and the backward
        // step is the only fault.
        for (std::size_t i = 4; i < backwards.size(); ++i)
            backwards[i].odometer -= 510;
        QTest::newRow("odometer below the previous") << backwards << qint64(4) << int(anomalies::Odometer);

        auto repeated = steadyCar();
        repeated[3].odometer = repeated[2].odometer;   // a top-up typed with the same reading
        repeated[3].litres = 5;
        repeated[3].amount = 5 * 7.0;
        // Event 4 covers 0 km. The later readings move down by 500, so event 5 again covers 500
        // km.
        for (std::size_t i = 4; i < repeated.size(); ++i)
            repeated[i].odometer -= 500;
        QTest::newRow("odometer equal to the previous") << repeated << qint64(4) << int(anomalies::Odometer);

        auto far = steadyCar();
        // Event 7 comes a day after event 6 and 4000 km further on. The later readings move up by
        // 3500, so the next step is 500 km.
        far[6].date = far[5].date.addDays(1);
        far[6].odometer = far[5].odometer + 4000;
        for (std::size_t i = 7; i < far.size(); ++i)
            far[i].odometer += 3500;
        QTest::newRow("4000 km in one day") << far << qint64(7) << int(anomalies::Distance);

        auto earlier = steadyCar();
        earlier[2].date = earlier[1].date.addDays(-3);
        QTest::newRow("date before the previous refuelling") << earlier << qint64(3) << int(anomalies::Distance);

        auto dear = steadyCar();
        dear[7].amount = dear[7].litres * 9.5;
        QTest::newRow("price per litre far above the fleet's") << dear << qint64(8) << int(anomalies::Price);

        auto cheap = steadyCar();
        cheap[1].amount = cheap[1].litres * 4.0;
        QTest::newRow("price per litre far below the fleet's") << cheap << qint64(2) << int(anomalies::Price);

        auto shortHistory = steadyCar(4);
        // Four rows give three consumptions, too few for a range, so even 90 l over 500 km is not
        // flagged.
        shortHistory[3].litres = 90;
        shortHistory[3].amount = 90 * 7.0;
        QTest::newRow("too few refuellings for a usual range") << shortHistory << qint64(0) << 0;

        auto undated = steadyCar();
        for (Refuelling& r : undated)
            r.date = QDate();
        QTest::newRow("no dates: no distance or price check") << undated << qint64(0) << 0;
    }

    void findsTheOneFault()
    {
        QFETCH(std::vector<Refuelling>, history);
        QFETCH(qint64, flaggedEvent);
        QFETCH(int, reason);

        // The fleet prices come from the same history, so every month of the car has them.
        const auto findings = anomalies::checkCar(history, fleetAtSeven(history));
        QStringList got;
        for (const anomalies::Finding& f : findings)
            got << QStringLiteral("%1:%2 %3").arg(f.refuelling.eventId).arg(f.reasons).arg(f.text());
        if (flaggedEvent == 0) {
            QVERIFY2(findings.empty(), qPrintable(got.join(u'\n')));
            return;
        }
        QVERIFY2(findings.size() == 1, qPrintable(got.join(u'\n')));
        QCOMPARE(findings.front().refuelling.eventId, flaggedEvent);
        // Both the reason flags and the single text must show that one rule fired, and no other.
        QCOMPARE(findings.front().reasons, reason);
        QCOMPARE(findings.front().texts.size(), 1);
    }

    // The price check leaves the refuelling out of the fleet's figure and needs enough others.
    void priceNeedsOtherRefuellingsOfTheMonth()
    {
        const Refuelling dear{1, 7, QDate(2024, 5, 10), 10000, 40, 40 * 9.5};
        const int minOthers = anomalies::Rules().minFleetRefuellings;
        anomalies::FleetPrices prices;
        // First only minOthers − 1 others at 280 lei for 40 l, 7 lei a litre: nothing is flagged.
        // Then minOthers others, and the refuelling is flagged. The text shows the fleet's 7.00
        // lei/L, so its own 9.50 lei/L was kept out of that figure.
        prices[anomalies::monthKey(dear.date)] = {dear.amount + (minOthers - 1) * 280.0,
                                                  dear.litres + (minOthers - 1) * 40.0, minOthers};
        QVERIFY(anomalies::checkCar({dear}, prices).empty());
        prices[anomalies::monthKey(dear.date)] = {dear.amount + minOthers * 280.0, dear.litres + minOthers * 40.0,
                                                  minOthers + 1};
        const auto findings = anomalies::checkCar({dear}, prices);
        QCOMPARE(int(findings.size()), 1);
        QCOMPARE(findings.front().reasons, int(anomalies::Price));
        QVERIFY2(findings.front().text().contains(QLatin1String("9.50 lei/L")), qPrintable(findings.front().text()));
        QVERIFY2(findings.front().text().contains(QLatin1String("(7.00 lei/L)")), qPrintable(findings.front().text()));
    }

    void usualRange()
    {
        // Median 8, absolute deviations 1, 0, 0, 1, 12: their median 1.
        const anomalies::Band band = anomalies::consumptionBand({7, 8, 8, 9, 20});
        QVERIFY(band.valid);
        QCOMPARE(band.median, 8.0);
        // spread is the deviations' median times MadToSpread, here 1 × MadToSpread, and the band
        // reaches three spreads above the median.
        QCOMPARE(band.spread, anomalies::MadToSpread);
        QCOMPARE(band.high(), 8.0 + 3 * anomalies::MadToSpread);
        QVERIFY(!band.contains(20));
        QVERIFY(band.contains(9));

        // Even count: the middle two averaged; equal values keep the floor of 5% of the median.
        const anomalies::Band flat = anomalies::consumptionBand({6, 6, 6, 6, 6, 6});
        QCOMPARE(flat.median, 6.0);
        // Deviations are all 0, so the floor applies: 5% of 6 is 0.3.
        QCOMPARE(flat.spread, 0.3);
        QCOMPARE(anomalies::consumptionBand({5, 6, 7, 8, 9, 10}).median, 7.5);

        // Four values are too few for a valid band, and an invalid band contains every value, 100
        // included.
        QVERIFY(!anomalies::consumptionBand({8, 8, 8, 8}).valid);
        QVERIFY(anomalies::consumptionBand({8, 8, 8, 8}).contains(100));
    }

    void measuresAgainstThePreviousRefuelling()
    {
        std::vector<Refuelling> rows = {
            {1, 1, QDate(2024, 1, 1), 10000, 40, 280},
            {2, 1, QDate(2024, 1, 8), 10412, 37, 185.5},
            {3, 1, QDate(2024, 1, 8), 10400, 30, 200},   // backwards
            {4, 1, QDate(2024, 1, 8), 11500, 30, 200},   // same day: up to 1500 km
            {5, 1, QDate(2024, 1, 9), 13100, 30, 200},   // 1600 km in a day
        };
        const auto m = anomalies::measure(rows);
        QVERIFY(!m[0].hasPrevious);
        QVERIFY(m[1].plausible);
        // 412 km from 10000 to 10412. 37 l give 3700 / 412 ≈ 8.98 l/100 km, and 185.5 lei give
        // 18550 / 412 ≈ 45.02 lei/100 km.
        QCOMPARE(m[1].distance, qint64(412));
        QCOMPARE(m[1].consumption, 3700.0 / 412);
        QCOMPARE(m[1].costPer100, 18550.0 / 412);
        QVERIFY(m[2].hasPrevious && !m[2].plausible);
        // A backward reading still has a previous row, but its −12 km makes it implausible.
        QCOMPARE(m[2].distance, qint64(-12));
        // 1100 km on the same day stays within the 1500 km; 1600 km the next day does not.
        QVERIFY(m[3].plausible);
        QVERIFY(!m[4].plausible);
    }

    void rulesAreExplained()
    {
        const QString text = anomalies::rulesText();
        // The explanation must name these thresholds, among them the 1500 km and the five
        // refuellings.
        for (const char* part : {"mediana", "1500 km", "25%", "aceeasi luna", "5 alimentari"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
    }
};

QTEST_GUILESS_MAIN(TstAnomalies)
#include "tst_anomalies.moc"
