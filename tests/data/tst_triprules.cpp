// The trip rules: where a new trip starts, its date and start time, the destinations offered,
// the driver required on saving, the re-read after a save, and the trips of the current car.
#include <data/dm.h>
#include <dataset/error.h>
#include <dataset/shortdate.h>
#include <fixedclock.h>
#include <fleetfixture.h>
#include <testdatabase.h>

#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds the fleet database and the data module under test; the module is owned here and lives as
// long as the fixture.
struct Fixture {
    TestDatabase db;
    std::unique_ptr<Tdm> module;

    // The prepare callback runs after the fleet rows are loaded and before the module is created,
    // so rows it writes are already stored when DataModuleCreate runs.
    explicit Fixture(const std::function<void(TestDatabase&)>& prepare = {})
    {
        fleet::load(db);
        if (prepare)
            prepare(db);
        module = std::make_unique<Tdm>(db.baseDirectory());
        module->DataModuleCreate();
    }

    Tdm& dm() const { return *module; }
    // adoCurse is the trip dataset every test drives; trip() looks its fields up by name on it.
    ds::Dataset& trips() const { return *module->adoCurse; }
    ds::Field& trip(const char* name) const { return module->adoCurse->fieldByName(QString::fromLatin1(name)); }

    // Moves the car dataset to the car with this id; a missing id throws instead of leaving the
    // cursor where it was, which would make the trip checks look at the wrong car.
    void gotoCar(int id) const
    {
        if (!module->adoCar->locate(QStringLiteral("id"), id))
            throw std::runtime_error("car not found");
    }

    // Reads one field of every row by row index through valueAt, in the dataset's current order,
    // rather than by stepping with next.
    QStringList column(ds::Dataset& dataset, const QString& field) const
    {
        QStringList values;
        const int index = dataset.fieldByName(field).index();
        for (int row = 0; row < dataset.recordCount(); ++row)
            values << dataset.valueAt(row, index).toString();
        return values;
    }

    // A new trip to `destination` with `driver`, saved.
    void addTrip(const QString& destination, int driver) const
    {
        // append leaves the trip dataset holding a new row for the current car; post saves it
        // together with whatever the module filled in when the row was created.
        trips().append();
        trip("Destinatia").setValue(destination);
        trip("Id_Sofer").setValue(driver);
        trips().post();
    }
};

} // namespace

class TestTripRules : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the car, the cursor moves and the new-row call as space-separated words, and
    // the expected start odometer.
    void newTripStartsAtTheEndOfTheTripUnderTheCursor_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<QString>("steps");   // where the cursor stands and how the trip is added
        QTest::addColumn<int>("start");
        // Logan's listed trips: Turda 15000-15120, Dej 15120-15260.
        QTest::newRow("first trip of a car without trips") << int(fleet::Octavia) << "append" << 0;
        // On the first listed trip (Turda, ending at 15120) the new trip starts at 15120, even
        // though a later trip exists.
        QTest::newRow("inserted on the older trip") << int(fleet::Logan) << "first insert" << 15120;
        // On the latest trip (Dej, ending at 15260) appending gives 15260.
        QTest::newRow("appended after the latest") << int(fleet::Logan) << "last append" << 15260;
        // The prepared Zalau trip, reached with last, has a start of 15400 and no end; the new
        // trip gets 0 rather than 15400.
        QTest::newRow("trip with an empty end odometer") << int(fleet::Logan) << "open-ended insert" << 0;
        // Turda's end is edited to 15130 and not saved; insert saves it first and the new trip
        // starts at 15130, which the final query confirms in the table.
        QTest::newRow("pending change saved first") << int(fleet::Logan) << "first edit insert" << 15130;
        QTest::newRow("another car") << int(fleet::Focus) << "insert" << 22120;
    }

    void newTripStartsAtTheEndOfTheTripUnderTheCursor()
    {
        QFETCH(int, car);
        QFETCH(QString, steps);
        QFETCH(int, start);
        // Only the open-ended row adds a trip, for car id 1, with a start odometer and
        // Kmbordsfarsit left empty.
        Fixture f([&](TestDatabase& db) {
            if (steps.startsWith(u"open-ended"_s))
                db.exec(u"insert into IstoricCurse (Id_masina, Id_Sofer, Destinatia, Data, Kmbordstart) "
                        "values (1, 1, 'Zalau', '2008-03-09 00:00:00', 15400)"_s);
        });
        f.gotoCar(car);
        // Steps run left to right; open-ended only moves to the last trip, where its prepared row
        // is expected to stand.
        for (const QString& step : steps.split(u' ')) {
            if (step == u"first"_s)
                f.trips().first();
            else if (step == u"last"_s || step == u"open-ended"_s)
                f.trips().last();
            else if (step == u"edit"_s) {
                f.trips().edit();
                f.trip("Kmbordsfarsit").setValue(15130);
            } else if (step == u"insert"_s)
                f.trips().insert();
            else if (step == u"append"_s)
                f.trips().append();
        }
        // Both insert and append must leave a pending new row.
        QCOMPARE(f.trips().state(), ds::State::Insert);
        QCOMPARE(f.trip("Kmbordstart").asInteger(), start);
        // The module keeps the same start value in KmBordAnterior.
        QCOMPARE(f.dm().KmBordAnterior, start);
        // The new trip is tied to the car the cursor was moved to.
        QCOMPARE(f.trip("Id_masina").asInteger(), car);
        // Only the edit row checks that Turda's pending end was written to the table before the
        // insert.
        if (steps.contains(u"edit"_s))
            QCOMPARE(f.db.scalar(u"select Kmbordsfarsit from IstoricCurse where Destinatia='Turda'"_s).toInt(), 15130);
    }

    // Today's date is taken as a date: no date format, however it orders day and month, can
    // swap them or refuse the trip.
    void newTripDateAndStartTime_data()
    {
        // now pins the clock, shortDateFormat is the short date format in force, and startTime is
        // the expected hh:mm of the new trip.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("shortDateFormat");
        QTest::addColumn<QString>("startTime");
        // 25 cannot be read as a month under any ordering, and the 42 seconds are dropped, giving
        // 07:05.
        QTest::newRow("07:05, day above 12, month first") << QDateTime(QDate(2008, 3, 25), QTime(7, 5, 42))
                                                          << "MM.dd.yyyy" << "07:05";
        // 3 December reads as a valid date either way round (3.12 or 12.3); 23:59:59 still gives
        // 23:59.
        QTest::newRow("day.month.year") << QDateTime(QDate(2008, 12, 3), QTime(23, 59, 59)) << "dd.MM.yyyy"
                                        << "23:59";
        // Midnight gives 00:00 as the start time.
        QTest::newRow("other separator, midnight") << QDateTime(QDate(2009, 1, 2), QTime(0, 0)) << "yyyy-MM-dd"
                                                   << "00:00";
    }

    void newTripDateAndStartTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, shortDateFormat);
        QFETCH(QString, startTime);
        ds::shortdate::setFormat(shortDateFormat);
        // Resets the format to empty when the test ends, even after a failed QCOMPARE, so later
        // rows and tests don't inherit it.
        const auto restore = qScopeGuard([] { ds::shortdate::setFormat(QString()); });
        // Declared before the fixture so it is in place when the module creates and fills the new
        // trip.
        FixedClock clock(now);
        Fixture f;
        // Popescu is given as driver so the save is not refused.
        f.addTrip(QStringLiteral("Arad"), fleet::Popescu);
        // The trip date is today's date at midnight; the time of day goes only into the start-time
        // field.
        QCOMPARE(f.trip("Data").asDateTime(), QDateTime(now.date(), QTime(0, 0)));
        QCOMPARE(f.trip("Inceputulactivitatii").asString(), startTime);
        // In storage the two columns concatenate to, for the first row, '2008-03-25 00:00:00
        // 07:05'.
        QCOMPARE(f.db.scalar(u"select Data || ' ' || Inceputulactivitatii from IstoricCurse where Destinatia='Arad'"_s)
                     .toString(),
                 now.date().toString(Qt::ISODate) + QStringLiteral(" 00:00:00 ") + startTime);
    }

    void destinationsAreRereadOnEachNewTrip()
    {
        Fixture f;
        f.trips().append();
        // After append the destination list holds the car's stored destinations, in alphabetical
        // order as listed.
        QCOMPARE(f.column(*f.dm().adoDestinatii, u"destinatia"_s), QStringList({u"Dej"_s, u"Oradea"_s, u"Turda"_s}));
        f.trip("Destinatia").setValue(QStringLiteral("Arad"));
        f.trip("Id_Sofer").setValue(int(fleet::Popescu));
        f.trips().post();
        // The list is not re-read by the save, only by the next new trip.
        QCOMPARE(f.column(*f.dm().adoDestinatii, u"destinatia"_s), QStringList({u"Dej"_s, u"Oradea"_s, u"Turda"_s}));
        // Saving another trip to Dej and then appending re-reads the list: Arad now shows, and Dej
        // still appears once.
        f.addTrip(QStringLiteral("Dej"), fleet::Ionescu);
        f.trips().append();
        QCOMPARE(f.column(*f.dm().adoDestinatii, u"destinatia"_s), QStringList({u"Arad"_s, u"Dej"_s, u"Oradea"_s, u"Turda"_s}));
        // Cancel drops the empty new row so it is not saved.
        f.trips().cancel();

        // Per car: the other car's destinations only.
        f.gotoCar(fleet::Focus);
        // On the Focus car the re-read list holds only that car's destinations.
        f.trips().append();
        QCOMPARE(f.column(*f.dm().adoDestinatii, u"destinatia"_s), QStringList({u"Ploiesti"_s}));
    }

    void aTripNeedsAnExistingDriver_data()
    {
        QTest::addColumn<QVariant>("driver");
        QTest::addColumn<bool>("saved");
        // An unset value, a removed driver's id and 0 must all be refused on save.
        QTest::newRow("no driver") << QVariant() << false;
        QTest::newRow("a deleted driver") << QVariant(int(fleet::VanishedDriver)) << false;
        QTest::newRow("driver 0") << QVariant(0) << false;
        QTest::newRow("a driver of the company") << QVariant(int(fleet::Ionescu)) << true;
        // A driver of another company is accepted: the rule checks that the driver exists, not
        // whose driver it is.
        QTest::newRow("a driver of another company") << QVariant(int(fleet::Georgescu)) << true;
    }

    void aTripNeedsAnExistingDriver()
    {
        QFETCH(QVariant, driver);
        QFETCH(bool, saved);
        Fixture f;
        // Rows in the table before the attempt; both branches compare against this count.
        const int before = f.db.count(u"IstoricCurse"_s);
        f.trips().append();
        f.trip("Destinatia").setValue(QStringLiteral("Arad"));
        f.trip("Id_Sofer").setValue(driver);
        if (saved) {
            f.trips().post();
            QCOMPARE(f.db.count(u"IstoricCurse"_s), before + 1);
            // Listed after the re-read, the cursor on it.
            QCOMPARE(f.trip("Destinatia").asString(), QStringLiteral("Arad"));
            // Three rows: the current car's two listed trips plus the new one, re-read after the
            // save.
            QCOMPARE(f.trips().recordCount(), 3);
            return;
        }
        // post must throw; QFAIL marks the case where it returned normally.
        try {
            f.trips().post();
            QFAIL("a trip without an existing driver was saved");
        } catch (const ds::Error& error) {
            QVERIFY2(error.text().contains(QStringLiteral("sofer")), qPrintable(error.text()));
        }
        // A refused save keeps the new row and its typed values and writes nothing, so a driver
        // can be picked and the save retried.
        QCOMPARE(f.trips().state(), ds::State::Insert);
        QCOMPARE(f.trip("Destinatia").asString(), QStringLiteral("Arad"));
        QCOMPARE(f.db.count(u"IstoricCurse"_s), before);
        // Choosing a driver then saves it.
        f.trip("Id_Sofer").setValue(int(fleet::Popescu));
        f.trips().post();
        QCOMPARE(f.db.count(u"IstoricCurse"_s), before + 1);
    }

    void clearingTheDriverOfASavedTripIsRefused()
    {
        Fixture f;
        f.trips().first();
        f.trips().edit();
        // Clearing the driver on a stored trip is refused as on a new one: the edit stays pending,
        // no stored row gets a null driver, and the trip count stays at 2.
        f.trip("Id_Sofer").clear();
        QVERIFY_THROWS_EXCEPTION(ds::Error, f.trips().post());
        QCOMPARE(f.trips().state(), ds::State::Edit);
        QCOMPARE(f.db.count(u"IstoricCurse"_s, u"Id_Sofer is null"_s), 0);
        QCOMPARE(f.trips().recordCount(), 2);
    }

    void aSavedTripIsRereadInDateOrderWithTheCursorOnIt()
    {
        Fixture f;
        f.trips().append();
        // 1 March 2008 sorts before the listed trips, so the re-read puts Arad first.
        f.trip("Data").setValue(QDateTime(QDate(2008, 3, 1), QTime(0, 0)));
        f.trip("Destinatia").setValue(QStringLiteral("Arad"));
        f.trip("Id_Sofer").setValue(int(fleet::Popescu));
        f.trips().post();
        QCOMPARE(f.column(f.trips(), u"Destinatia"_s), QStringList({u"Arad"_s, u"Turda"_s, u"Dej"_s}));
        QCOMPARE(f.trips().currentRow(), 0);
        QCOMPARE(f.trip("Destinatia").asString(), QStringLiteral("Arad"));
        // The joined driver's name comes with the re-read.
        QCOMPARE(f.trip("nume").asString(), QStringLiteral("Popescu Ion"));
    }

    void theTripsFollowTheCurrentCar()
    {
        Fixture f;
        // At start the trips dataset follows the car the module opens on: Turda, then Dej.
        QCOMPARE(f.column(f.trips(), u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s}));
        f.gotoCar(fleet::Focus);
        QCOMPARE(f.column(f.trips(), u"Destinatia"_s), QStringList({u"Ploiesti"_s}));
        f.gotoCar(fleet::Octavia);
        // A car with no trips leaves the dataset empty rather than on the previous car's rows.
        QCOMPARE(f.trips().recordCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTripRules)
#include "tst_triprules.moc"
