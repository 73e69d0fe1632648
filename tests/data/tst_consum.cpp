// The consumption recalculation: distance, litres and cost per 100 km, their ratio, the
// two-decimal rounding, division by zero, and the car's figures and running totals.
#include <data/consum.h>
#include <data/dm.h>
#include <data/rounding.h>
#include <dataset/error.h>
#include <dataset/shortdate.h>
#include <testdatabase.h>

#include <QTest>

#include <cmath>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Ids matching the two Masini rows the Fixture inserts.
enum { Car = 1, OtherCar = 2 };

// Turns a value into an SQL literal for the insert built in Fixture: null gives NULL, a string is
// wrapped in single quotes, anything else goes in as its text, so 180.4 stays a number.
QString sql(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    return v.toString();
}

// One refuelling as the user typed it; `km` empty until a recalculation works it out.
struct Refuelling {
    int car = Car;
    QVariant date = QStringLiteral("2008-03-01 00:00:00");
    // litres, amount, date and km are QVariant so a case can leave them null, which the fixture
    // writes as NULL.
    QVariant litres;
    int odometer = 0;
    QVariant amount;
    QVariant km;
};

// Two cars with no figures yet and the refuellings given, in order of entry.
struct Fixture {
    TestDatabase db;
    std::unique_ptr<Tdm> module;

    // The module is built only after every row is inserted; the tests then move its Istoric
    // dataset over these rows.
    explicit Fixture(const QList<Refuelling>& refuellings)
    {
        db.exec(u"insert into Firme (ID, Denumire) values (1, 'Transport Nord SRL')"_s);
        db.exec(u"insert into Masini (id, SerialNumber, SoldKM, SoldLitri, KmParcursi, Combustibil, KmParcursiTotal, "
                "Id_firma) values (1, 'CJ-01-AAA', 0, 0, 0, '', 0, 1), (2, 'CJ-02-BBB', 0, 0, 0, '', 0, 1)"_s);
        db.keysInserted();
        // Rows go in list order, which becomes the order of entry; an empty km leaves KmParcursi
        // NULL for the recalculation to fill.
        for (const Refuelling& r : refuellings)
            db.exec(QStringLiteral("insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, Prettotal, "
                                   "KmParcursi) values (%1, %2, %3, %4, %5, %6)")
                        .arg(r.car).arg(sql(r.date), sql(r.litres)).arg(r.odometer).arg(sql(r.amount), sql(r.km)));
        module = std::make_unique<Tdm>(db.baseDirectory());
        module->DataModuleCreate();
    }

    Tdm& dm() const { return *module; }
    ds::Dataset& istoric() const { return *module->adoIstoric; }
    ds::Field& f(const char* name) const { return module->field(QString::fromLatin1(name)); }
};

// The car row as text, so that "the car is not touched" is one comparison.
QString carRow(const TestDatabase& db)
{
    // The columns are SoldKM, SoldLitri, KmParcursi, Combustibil, KmParcursiTotal and the last
    // refuelling date; only the date is wrapped in coalesce, because it starts NULL and a NULL
    // would make the whole concatenation NULL.
    return db.scalar(u"select SoldKM || '|' || SoldLitri || '|' || KmParcursi || '|' || Combustibil || '|' || "
                     "KmParcursiTotal || '|' || coalesce(cast(Ultimaincarcare as varchar(19)), '-') from Masini where id=1"_s)
        .toString();
}

// Currency held as a whole number of ten-thousandths: 45.02 is 450200.
qint64 rawLei100(const Fixture& f) { return f.f("adoIstoricLei100").asCurrency().raw(); }

} // namespace

class TestConsum : public QObject {
    Q_OBJECT

private slots:
    void r2RoundsTheExactQuotientHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // A 5 in the third decimal mostly goes down, since c lies just above 0.01; the division
        // in plain double precision would land on 37.5 and 12.5 and give 0.38 and 0.12.
        QTest::newRow("0.375") << 0.375 << 0.37;
        QTest::newRow("0.125") << 0.125 << 0.12;
        // 300 / 800 = 0.375 sits on a half and goes down to 0.37, the same as the first row.
        QTest::newRow("3 L over 800 km") << 300.0 / 800.0 << 0.37;
        QTest::newRow("-0.375") << -0.375 << -0.37;
        QTest::newRow("0.385 goes up") << 0.385 << 0.39;
        QTest::newRow("2.675") << 2.675 << 2.67;
        QTest::newRow("12.345") << 12.345 << 12.35;
        QTest::newRow("1.005") << 1.005 << 1.0;
        QTest::newRow("exact half of c: to the even 0") << 0.01 / 2 << 0.0;
        // The worked example's figures: 3700 / 412 = 8.9805 gives 8.98, 18550 / 412 = 45.024 gives
        // 45.02, and the ratio of those rounded values, 5.0134, gives 5.01.
        QTest::newRow("consumption of the worked example") << 3700.0 / 412.0 << 8.98;
        QTest::newRow("cost of the worked example") << 18550.0 / 412.0 << 45.02;
        QTest::newRow("ratio of the worked example") << 45.02 / 8.98 << 5.01;
        QTest::newRow("whole") << 100.0 << 100.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void r2RoundsTheExactQuotientHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        const double rounded = rounding::R2(value);
        // The result is the whole number of hundredths times c: compare the hundredths exactly.
        QCOMPARE(std::llround(rounded * 100), std::llround(expected * 100));
        // The result must also be exactly the double that nearbyint of its hundredths times 0.01
        // gives, so no stray low-order digits remain.
        QCOMPARE(rounded, std::nearbyint(rounded / 0.01) * 0.01);
    }

    void currencyRounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");
        // 45.02 times 10000 is 450200.00000000006 in doubles: rounding, not truncation.
        QTest::newRow("45.02") << rounding::R2(45.02) << qint64(450200);
        // A half in the fourth decimal goes to the even neighbour: 2.5 ten-thousandths gives 2,
        // 3.5 gives 4.
        QTest::newRow("half, down to even") << 0.00025 << qint64(2);
        QTest::newRow("half, up to even") << 0.00035 << qint64(4);
        // R2 first takes -45.024 to -45.02, which then converts to -450200.
        QTest::newRow("negative") << rounding::R2(-45.024) << qint64(-450200);
    }

    void currencyRounding()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(rounding::toCurrency(value).raw(), raw);
    }

    void workedExample()
    {
        // Another car's refuelling entered in between does not count as the previous one.
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180.40, {}},
                   {OtherCar, u"2008-03-02 00:00:00"_s, 50, 30000, 230, {}},
                   {Car, u"2008-03-05 00:00:00"_s, 37, 10412, 185.50, {}}});
        f.istoric().last();
        // The previous refuelling of the same car is EventID 1 at 10000, so EventID 3 at 10412
        // gets 412 km, 37 × 100 / 412 = 8.98 L/100 km, 185.50 × 100 / 412 = 45.02 lei/100 km and a
        // ratio of 45.02 / 8.98 = 5.01.
        consum::recalculeaza(f.dm());

        QCOMPARE(f.istoric().state(), ds::State::Browse);
        QCOMPARE(f.istoric().currentRow(), 1);
        QCOMPARE(f.f("adoIstoricKmParcursi").asInteger(), 412);
        QCOMPARE(f.f("adoIstoricConsum100").asFloat(), 8.98);
        QCOMPARE(rawLei100(f), qint64(450200));
        QCOMPARE(f.f("adoIstoricRaport").asFloat(), 5.01);
        QCOMPARE(f.db.scalar(u"select KmParcursi || '|' || Consum100 || '|' || round(Lei100, 2) || '|' || Raport "
                             "from Istoric where EventID=3"_s).toString(),
                 QStringLiteral("412|8.98|45.02|5.01"));
        // The first refuelling keeps its empty distance.
        QVERIFY(f.db.scalar(u"select KmParcursi from Istoric where EventID=1"_s).isNull());

        QCOMPARE(f.dm().adoCar->state(), ds::State::Browse);
        // In carRow order: odometer 10412, litres 37, distance 412, Combustibil 37, total distance
        // 412, and the refuelling's date.
        QCOMPARE(carRow(f.db), QStringLiteral("10412|37|412|37|412|2008-03-05 00:00:00"));
        QCOMPARE(f.f("adoCarSoldLitri").asInteger(), 37);
        QCOMPARE(f.f("adoCarUltimaincarcare").asDateTime(), QDateTime(QDate(2008, 3, 5), QTime(0, 0)));
    }

    // One recalculation of the second refuelling against a first at odometer `previous`.
    void outcomes_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("odometer");
        QTest::addColumn<QVariant>("litres");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<bool>("fails");
        // Row values after the run: distance, consumption, cost (ten-thousandths), ratio; an
        // empty QVariant where the field stays empty.
        QTest::addColumn<QVariant>("km");
        QTest::addColumn<QVariant>("consum");
        QTest::addColumn<QVariant>("lei");
        QTest::addColumn<QVariant>("raport");

        const QVariant none;
        // 0.375 L/100 km rounds to 0.37; 10 lei over 800 km is 1.25, raw 12500; the ratio uses the
        // rounded figures, 1.25 / 0.37 = 3.378, giving 3.38.
        QTest::newRow("3 L over 800 km") << 10000 << 10800 << QVariant(3) << QVariant(10.0) << false
                                         << QVariant(800) << QVariant(0.37) << QVariant(12500LL) << QVariant(3.38);
        // A lower odometer is not rejected: -400 km gives -10 L/100 km, -45 lei/100 km and a
        // positive ratio of 4.5.
        QTest::newRow("negative distance") << 10400 << 10000 << QVariant(40) << QVariant(180.0) << false
                                           << QVariant(-400) << QVariant(-10.0) << QVariant(-450000LL)
                                           << QVariant(4.5);
        // An empty amount counts as 0, so cost and ratio are 0.
        QTest::newRow("empty amount") << 10000 << 10400 << QVariant(40) << none << false
                                      << QVariant(400) << QVariant(10.0) << QVariant(0LL) << QVariant(0.0);
        // Zero distance stops at the first division: the distance 0 is set on the row and
        // everything after it stays empty.
        QTest::newRow("zero distance") << 10000 << 10000 << QVariant(40) << QVariant(180.0) << true
                                       << QVariant(0) << none << none << none;
        // Zero litres get as far as consumption 0 and cost 100 × 100 / 400 = 25 lei, raw 250000;
        // the ratio then divides by 0 and fails; empty litres act the same, and so does 0 / 0 in
        // the last row.
        QTest::newRow("zero litres") << 10000 << 10400 << QVariant(0) << QVariant(100.0) << true
                                     << QVariant(400) << QVariant(0.0) << QVariant(250000LL) << none;
        QTest::newRow("empty litres") << 10000 << 10400 << none << QVariant(100.0) << true
                                      << QVariant(400) << QVariant(0.0) << QVariant(250000LL) << none;
        QTest::newRow("zero litres, zero amount") << 10000 << 10400 << QVariant(0) << QVariant(0) << true
                                                  << QVariant(400) << QVariant(0.0) << QVariant(0LL) << none;
    }

    void outcomes()
    {
        QFETCH(int, previous);
        QFETCH(int, odometer);
        QFETCH(QVariant, litres);
        QFETCH(QVariant, amount);
        QFETCH(bool, fails);
        QFETCH(QVariant, km);
        QFETCH(QVariant, consum);
        QFETCH(QVariant, lei);
        QFETCH(QVariant, raport);

        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, previous, 180, {}},
                   {Car, u"2008-03-05 00:00:00"_s, litres, odometer, amount, {}}});
        const QString carBefore = carRow(f.db);
        f.istoric().last();
        if (fails) {
            try {
                consum::recalculeaza(f.dm());
                QFAIL("no error");
            } catch (const ds::Error& error) {
                QVERIFY2(error.text().startsWith(QStringLiteral("Impartire la zero: ")), qPrintable(error.text()));
            }
            // The row stays in Edit with the values computed before the division in its buffer,
            // which is why the field checks below see them while the table holds none.
            QCOMPARE(f.istoric().state(), ds::State::Edit);
            QCOMPARE(carRow(f.db), carBefore);
            QCOMPARE(f.dm().adoCar->state(), ds::State::Browse);
            // Nothing was stored: no infinity, no NaN.
            QCOMPARE(f.db.count(u"Istoric"_s, u"KmParcursi is not null or Consum100 is not null or Lei100 is not null "
                                           "or Raport is not null"_s), 0);
        } else {
            consum::recalculeaza(f.dm());
            QCOMPARE(f.istoric().state(), ds::State::Browse);
            QCOMPARE(f.db.scalar(u"select KmParcursi from Istoric where EventID=2"_s).toInt(), km.toInt());
        }
        // A null expected value means the field must be empty; currency goes by its raw
        // ten-thousandths, floats by hundredths so 0.37 matches however the double is stored, and
        // anything else as an integer.
        auto same = [](const ds::Field& field, const QVariant& expected) {
            if (expected.isNull())
                return field.isNull();
            if (field.type() == ds::FieldType::Currency)
                return field.asCurrency().raw() == expected.toLongLong();
            if (field.type() == ds::FieldType::Float)
                return std::llround(field.asFloat() * 100) == std::llround(expected.toDouble() * 100);
            return !field.isNull() && field.asInteger() == expected.toInt();
        };
        QVERIFY(same(f.f("adoIstoricKmParcursi"), km));
        QVERIFY(same(f.f("adoIstoricConsum100"), consum));
        QVERIFY(same(f.f("adoIstoricLei100"), lei));
        QVERIFY(same(f.f("adoIstoricRaport"), raport));
        // Whenever consumption was set it must be a finite number, never an infinity from a
        // division.
        QVERIFY(!f.f("adoIstoricConsum100").isNull() ? std::isfinite(f.f("adoIstoricConsum100").asFloat()) : true);
        if (!fails)
            QCOMPARE(f.f("adoCarKmParcursiTotal").asInteger(), km.toInt());   // the totals follow the rows
    }

    // The refuelling was saved before the command ran: cancelling the recalculation's edit does
    // not take it back, so the message tells the user what does.
    void divisionByZeroSaysTheRefuellingIsAlreadySaved_data()
    {
        QTest::addColumn<int>("odometer");
        QTest::addColumn<int>("litres");
        QTest::addColumn<QString>("message");
        // Each cause has its own wording: the zero-distance text points at the odometer, the
        // zero-litres one at the fuel quantity.
        QTest::newRow("zero distance")
            << 10000 << 40
            << "Impartire la zero: kilometrajul este acelasi ca la alimentarea anterioara, deci distanta parcursa "
               "este 0 km. Alimentarea este deja salvata: corectati kilometrajul si apasati din nou OK, sau "
               "stergeti alimentarea.";
        QTest::newRow("zero litres")
            << 10400 << 0
            << "Impartire la zero: consumul la 100 km este 0, raportul cost/consum nu se poate calcula. Alimentarea "
               "este deja salvata: completati cantitatea de combustibil si apasati din nou OK, sau stergeti "
               "alimentarea.";
    }

    void divisionByZeroSaysTheRefuellingIsAlreadySaved()
    {
        QFETCH(int, odometer);
        QFETCH(int, litres);
        QFETCH(QString, message);
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, {}},
                   {Car, u"2008-03-05 00:00:00"_s, litres, odometer, 100, {}}});
        f.istoric().last();
        try {
            consum::recalculeaza(f.dm());
            QFAIL("no error");
        } catch (const ds::Error& error) {
            QCOMPARE(error.text(), message);
        }
        // What the message says: the refuelling is in the table, whatever becomes of the edit.
        f.istoric().cancel();
        // One row with the typed odometer and date must remain after cancel, as the message
        // promises.
        QCOMPARE(f.db.count(u"Istoric"_s, QStringLiteral("KmTotal=%1 and cast(DataAlimentarii as varchar(19)) like '2008-03-05%'").arg(odometer)), 1);
    }

    void atMostOneSavedRefuellingDoesNothing_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("typing");
        QTest::newRow("no refuelling") << 0 << false;
        QTest::newRow("one refuelling") << 1 << false;
        QTest::newRow("one saved, one being typed") << 1 << true;
    }

    // With at most one saved refuelling there is nothing to measure against: nothing is stored,
    // the car row is unchanged, and a row being typed is neither saved nor taken out of Insert,
    // unlike the edit that aPendingChangeIsSavedFirst shows being saved.
    void atMostOneSavedRefuellingDoesNothing()
    {
        QFETCH(int, saved);
        QFETCH(bool, typing);
        QList<Refuelling> rows;
        if (saved)
            rows.append({Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, {}});
        Fixture f(rows);
        const QString carBefore = carRow(f.db);
        if (typing) {
            f.istoric().append();
            f.f("adoIstoricKmTotal").setValue(10400);
            f.f("adoIstoricCantitateComb").setValue(30);
        }
        consum::recalculeaza(f.dm());
        QCOMPARE(f.istoric().state(), typing ? ds::State::Insert : ds::State::Browse);
        QCOMPARE(f.db.count(u"Istoric"_s), saved);
        QCOMPARE(carRow(f.db), carBefore);
        QVERIFY(f.f("adoIstoricKmParcursi").isNull());
    }

    void onTheFirstRefuellingTheSecondIsRecalculated()
    {
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, {}},
                   {Car, u"2008-03-05 00:00:00"_s, 30, 10500, 150, {}},
                   {Car, u"2008-03-09 00:00:00"_s, 20, 10800, 100, {}}});
        f.istoric().first();
        // From the first refuelling the run moves to the second, gives it 10500 - 10000 = 500 km
        // and sets the car from it; the third keeps its empty distance, so only one row has
        // KmParcursi.
        consum::recalculeaza(f.dm());
        QCOMPARE(f.istoric().currentRow(), 1);
        QCOMPARE(f.f("adoIstoricKmParcursi").asInteger(), 500);
        QCOMPARE(f.db.count(u"Istoric"_s, u"KmParcursi is not null"_s), 1);
        QCOMPARE(carRow(f.db), QStringLiteral("10500|30|500|30|500|2008-03-05 00:00:00"));
    }

    void anOlderRefuellingSetsTheCarFromItself()
    {
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, {}},
                   {Car, u"2008-03-05 00:00:00"_s, 30, 10500, 150, {}},
                   {Car, u"2008-03-09 00:00:00"_s, 20, 10800, 100, {}}});
        f.istoric().last();
        // Recalculating the newest first gives 300 km and sets the car from the third refuelling:
        // 10800, 20 L, 300 km.
        consum::recalculeaza(f.dm());
        QCOMPARE(carRow(f.db), QStringLiteral("10800|20|300|20|300|2008-03-09 00:00:00"));
        f.istoric().prior();
        // The totals add the third row's figures from the previous run: 30 + 20 = 50 L and 500 +
        // 300 = 800 km.
        consum::recalculeaza(f.dm());
        QCOMPARE(f.istoric().currentRow(), 1);
        // Last distance, odometer, date and litres of the older refuelling; the totals over both.
        QCOMPARE(carRow(f.db), QStringLiteral("10500|50|500|30|800|2008-03-05 00:00:00"));
    }

    void runningTwiceGivesTheSameValuesAndTotals()
    {
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180.40, {}},
                   {Car, u"2008-03-05 00:00:00"_s, 37, 10412, 185.50, {}}});
        f.istoric().last();
        consum::recalculeaza(f.dm());
        const QString rowOnce = f.db.scalar(u"select KmParcursi || '|' || Consum100 || '|' || round(Lei100, 2) || '|' || Raport "
                                            "from Istoric where EventID=2"_s).toString();
        const QString carOnce = carRow(f.db);
        // A second run on the same row must change nothing: the row's values are worked out again,
        // not added to, and the car's totals are not counted twice.
        consum::recalculeaza(f.dm());
        QCOMPARE(f.db.scalar(u"select KmParcursi || '|' || Consum100 || '|' || round(Lei100, 2) || '|' || Raport "
                             "from Istoric where EventID=2"_s).toString(), rowOnce);
        QCOMPARE(carRow(f.db), carOnce);
        QCOMPARE(carOnce, QStringLiteral("10412|37|412|37|412|2008-03-05 00:00:00"));
    }

    void aPendingChangeIsSavedFirst()
    {
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, {}},
                   {Car, u"2008-03-05 00:00:00"_s, 30, 10500, 150, {}}});
        f.istoric().last();
        f.istoric().edit();
        f.f("adoIstoricKmTotal").setValue(10600);
        // The typed odometer 10600 is posted before the distance is taken, so the stored row reads
        // 10600 with 600 km from 10000.
        consum::recalculeaza(f.dm());
        QCOMPARE(f.db.scalar(u"select KmTotal || '|' || KmParcursi from Istoric where EventID=2"_s).toString(),
                 QStringLiteral("10600|600"));
    }

    void anEmptyDateGivesTheZeroDate()
    {
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, {}},
                   {Car, QVariant(), 30, 10500, 150, {}}});
        f.istoric().last();
        // A NULL date on the refuelling gives the car the zero date of shortdate, checked also as
        // its literal value.
        consum::recalculeaza(f.dm());
        QCOMPARE(f.f("adoCarUltimaincarcare").asDateTime(), ds::shortdate::zeroDateTime());
        QCOMPARE(f.f("adoCarUltimaincarcare").asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    }

    void totalsCountOnlyWorkedOutRefuellings()
    {
        // A refuelling whose distance was typed by hand counts; one left empty does not.
        Fixture f({{Car, u"2008-03-01 00:00:00"_s, 40, 10000, 180, 250},
                   {Car, u"2008-03-05 00:00:00"_s, 30, 10500, 150, {}},
                   {Car, u"2008-03-09 00:00:00"_s, 20, 10800, 100, {}}});
        f.istoric().moveTo(1);
        consum::recalculeaza(f.dm());
        // Row 1's typed 250 km counts with its 40 L, and the second row gets 10500 - 10000 = 500
        // km with 30 L: 70 L and 750 km; the third, left empty, adds nothing.
        QCOMPARE(consum::totalsOf(f.istoric()), (consum::Totals{70, 750}));
        QCOMPARE(f.f("adoCarSoldLitri").asInteger(), 70);
        QCOMPARE(f.f("adoCarKmParcursiTotal").asInteger(), 750);
    }
};

QTEST_GUILESS_MAIN(TestConsum)
#include "tst_consum.moc"
