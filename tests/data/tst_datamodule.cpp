// The data module: creation, record rules, the car delete as one transaction, after-scroll.
#include <data/dm.h>
#include <dataset/error.h>
#include <fixedclock.h>
#include <fleetfixture.h>
#include <testdatabase.h>

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    TestDatabase db;
    // Built in the constructor rather than here, because the module needs the base directory of a
    // database whose rows already exist.
    std::unique_ptr<Tdm> module;
    // Records every emission of carCountTextChanged; argument 0 of each emission is the status
    // text.
    std::unique_ptr<QSignalSpy> statusTexts;

    // The fleet and the prepare step both run before the module exists, so DataModuleCreate opens
    // its datasets over the finished contents; prepare may add, change or delete rows, as the
    // tests below do.
    explicit Fixture(bool withFleet = true, const std::function<void(TestDatabase&)>& prepare = {})
    {
        if (withFleet)
            fleet::load(db);
        if (prepare)
            prepare(db);
        module = std::make_unique<Tdm>(db.baseDirectory());
        // The spy is attached before DataModuleCreate so that the status text sent while the
        // module is being created is captured too.
        statusTexts = std::make_unique<QSignalSpy>(module.get(), &Tdm::carCountTextChanged);
        module->DataModuleCreate();
    }

    // Returns an empty QString when nothing was emitted, otherwise argument 0 of the most recent
    // emission.
    QString lastStatusText() const { return statusTexts->isEmpty() ? QString() : statusTexts->last().at(0).toString(); }

    void gotoCar(int id) const
    {
        // Throwing ends the calling test function, whereas a QVERIFY here would only return from
        // this helper and let the test run on from the wrong car.
        if (!module->adoCar->locate(QStringLiteral("id"), id))
            throw std::runtime_error("car not found");
    }

    // Rows of every table, to see that nothing changed.
    QList<int> tableCounts() const
    {
        QList<int> counts;
        // The order is fixed because callers index the result: 0 Masini, 1 Istoric, 2 FisaMasina,
        // 3 IstoricCurse, 4 Soferi, 5 Firme.
        for (const char* table : {"Masini", "Istoric", "FisaMasina", "IstoricCurse", "Soferi", "Firme"})
            counts << db.count(QString::fromLatin1(table));
        return counts;
    }
};

// Reads the column at each row index through valueAt, giving one int per record in dataset order;
// a value that is not a number becomes 0 through toInt.
QList<int> idsIn(ds::Dataset* dataset, const QString& fieldName)
{
    QList<int> ids;
    for (int row = 0; row < dataset->recordCount(); ++row)
        ids << dataset->valueAt(row, dataset->fieldByName(fieldName).index()).toInt();
    return ids;
}

} // namespace

class TestDataModule : public QObject {
    Q_OBJECT

private slots:
    void creationOpensTheDatasetsOfTheFirstCar()
    {
        Fixture f;
        Tdm& dataModule = *f.module;
        // The status text sent at creation carries the label, while the texts sent after a delete
        // (see deletingACarDeletesItsRows) hold only the bare count.
        QCOMPARE(f.lastStatusText(), QStringLiteral("Masini inregistrate: 3"));
        QCOMPARE(dataModule.currentCarId(), int(fleet::Logan));
        QCOMPARE(idsIn(dataModule.adoIstoric, u"nrauto"_s), QList<int>({1, 1}));
        QCOMPARE(idsIn(dataModule.adoFisaMasina, u"id_masina"_s), QList<int>({1, 1}));
        // The trip of the vanished driver is not listed.
        QCOMPARE(idsIn(dataModule.adoCurse, u"Id_Sofer"_s), QList<int>({fleet::Popescu, fleet::Ionescu}));
        QCOMPARE(idsIn(dataModule.adoSoferi, u"Id_firma"_s), QList<int>({1, 1}));
        // These two datasets stay closed after creation; adoDestinatii opens only when a trip is
        // inserted, as newTripStartsWhereTheCurrentOneEnded shows.
        QVERIFY(!dataModule.adoIstoricParc->isOpen());
        QVERIFY(!dataModule.adoDestinatii->isOpen());

        // Field objects are reached by dataset + field name.
        QCOMPARE(&dataModule.field(u"adoCarid"_s), dataModule.adoCar->findField(u"id"_s));
        QCOMPARE(&dataModule.field(u"adoIstoricParcMAsiniKmParcursi"_s), dataModule.adoIstoricParc->findField(u"MAsini.KmParcursi"_s));
        QCOMPARE(dataModule.field(u"adoCurseExpr1003"_s).name(), QStringLiteral("Expr1003"));
        QVERIFY_THROWS_EXCEPTION(ds::Error, dataModule.field(u"adoCarNimic"_s));
    }

    // Without the fleet the count is 0, and adoFisaMasina opens with no rows while adoCurse is
    // never opened.
    void emptyDatabase()
    {
        Fixture f(false);
        QCOMPARE(f.lastStatusText(), QStringLiteral("Masini inregistrate: 0"));
        QVERIFY(f.module->adoFisaMasina->isOpen());
        QCOMPARE(f.module->adoFisaMasina->recordCount(), 0);
        QVERIFY(!f.module->adoCurse->isOpen());
    }

    void missingDatabaseFile()
    {
        // The database directory exists but holds no file, so opening the connection is the step
        // that fails.
        TestDatabase base(TestDatabase::Create::NoFile);
        Tdm module(base.baseDirectory());
        QSignalSpy statusTexts(&module, &Tdm::carCountTextChanged);
        try {
            module.DataModuleCreate();
            QFAIL("opening a missing database succeeded");
        } catch (const ds::Error& error) {
            // The message carries the full path of the missing file after the fixed text, so the
            // user sees which file was looked for.
            QCOMPARE(error.text(), QStringLiteral("Baza de date nu poate fi deschisa: %1\nFisierul nu exista.").arg(base.path()));
        }
        // A failed open leaves every dataset closed, no current car and no status text emitted.
        QVERIFY(!module.adoFirma->isOpen());
        QVERIFY(!module.adoCar->isOpen());
        QCOMPARE(module.currentCarId(), 0);
        QVERIFY(statusTexts.isEmpty());
    }

    void newRecordsGetTheirLinks_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<int>("car");
        // A value of -1 empties Firme in the prepare step, before the module opens, so no company
        // row can be current.
        QTest::addColumn<int>("company");   // row of adoFirma to stand on; -1: no company at all
        QTest::addColumn<QString>("linkField");
        QTest::addColumn<int>("expected");

        QTest::newRow("car, first company") << "adoCar" << 1 << 0 << "Id_firma" << 1;
        QTest::newRow("car, second company") << "adoCar" << 1 << 1 << "Id_firma" << 2;
        // With no company at all the link stays 0 instead of being left unset.
        QTest::newRow("car, no company") << "adoCar" << 1 << -1 << "Id_firma" << 0;
        QTest::newRow("refuelling of the second car") << "adoIstoric" << 2 << 0 << "nrauto" << 2;
        QTest::newRow("service record of the third car") << "adoFisaMasina" << 3 << 0 << "id_masina" << 3;
        QTest::newRow("driver, second company") << "adoSoferi" << 1 << 1 << "Id_firma" << 2;
    }

    void newRecordsGetTheirLinks()
    {
        QFETCH(QString, dataset);
        QFETCH(int, car);
        QFETCH(int, company);
        QFETCH(QString, linkField);
        QFETCH(int, expected);

        // The company row index is captured by value; the lambda runs inside the Fixture
        // constructor, before any dataset is opened.
        Fixture f(true, [company](TestDatabase& db) {
            if (company < 0)
                db.exec(u"delete from Firme"_s);
        });
        Tdm& dataModule = *f.module;
        f.gotoCar(car);
        if (company >= 0)
            dataModule.adoFirma->moveTo(company);
        // findChild looks up by object name, so each dataset string in the data rows must equal
        // the object name of one of the module's child datasets.
        ds::Dataset* target = dataModule.findChild<ds::Dataset*>(dataset);
        QVERIFY(target);

        target->append();
        // The link is already filled at append, before post, so the module sets it when the record
        // is created rather than when it is stored.
        QCOMPARE(target->fieldByName(linkField).asInteger(), expected);
        target->post();

        // The dataset name picks its table and the column that orders rows newest first;
        // everything other than these three names falls through to Soferi and ID.
        const QString table = dataset == u"adoCar"_s ? u"Masini"_s : dataset == u"adoIstoric"_s ? u"Istoric"_s
            : dataset == u"adoFisaMasina"_s ? u"FisaMasina"_s : u"Soferi"_s;
        const QString key = dataset == u"adoCar"_s ? u"id"_s : dataset == u"adoIstoric"_s ? u"EventID"_s
            : dataset == u"adoFisaMasina"_s ? f.db.connection().rowIdColumn(u"FisaMasina"_s) : u"ID"_s;
        // For adoIstoric this gives "select nrauto from Istoric order by EventID desc limit 1".
        const QString newest = QStringLiteral("select %1 from %2 order by %3 desc limit 1").arg(linkField, table, key);
        QCOMPARE(f.db.scalar(newest).toInt(), expected);
        if (dataset == u"adoFisaMasina"_s)   // nothing is written into the service record's own id
            QVERIFY(f.db.scalar(u"select id from FisaMasina order by "_s + key + u" desc limit 1"_s).isNull());
    }

    void deletingACarDeletesItsRows()
    {
        Fixture f;
        Tdm& dataModule = *f.module;
        const QList<int> before = f.tableCounts();
        f.gotoCar(fleet::Logan);
        // A single deleteRecord on the car must also remove its refuellings, service records and
        // trips.
        dataModule.adoCar->deleteRecord();

        QCOMPARE(f.db.count(u"Masini"_s, u"id=1"_s), 0);
        QCOMPARE(f.db.count(u"Istoric"_s, u"nrauto=1"_s), 0);
        QCOMPARE(f.db.count(u"FisaMasina"_s, u"id_masina=1"_s), 0);
        // The trip whose driver vanished is deleted too, although adoCurse never listed it.
        QCOMPARE(f.db.count(u"IstoricCurse"_s, u"id_masina=1"_s), 0);   // also the vanished driver's trip
        const fleet::CarRows logan = fleet::rowsOf(fleet::Logan);
        const QList<int> after = f.tableCounts();
        // Drivers and companies are left untouched; each other table loses exactly the first car's
        // rows as counted by the fleet fixture.
        QCOMPARE(after, QList<int>({before[0] - 1, before[1] - logan.refuellings, before[2] - logan.serviceRecords,
                                    before[3] - logan.trips, before[4], before[5]}));

        QCOMPARE(f.lastStatusText(), QStringLiteral("2"));
        // The car that became current shows its own service records and trips.
        QCOMPARE(dataModule.currentCarId(), int(fleet::Focus));
        QCOMPARE(idsIn(dataModule.adoFisaMasina, u"id_masina"_s), QList<int>({2}));
        QCOMPARE(idsIn(dataModule.adoCurse, u"Id_masina"_s), QList<int>({2}));
    }

    void deletingACarDeletesItsDeadlines()
    {
        Fixture f(true, [](TestDatabase& db) {
            // Two deadlines of car 1, one of them already done, and one of car 2; the delete must
            // take both of car 1's and leave car 2's.
            db.exec(u"insert into Termene (id_masina, Tip, KmScadenta, Efectuat) values (1, 'Revizie', 60000, false), "
                    "(1, 'RCA', null, true), (2, 'ITP', null, false)"_s);
        });
        f.gotoCar(fleet::Logan);
        f.module->adoCar->deleteRecord();
        QCOMPARE(f.db.count(u"Termene"_s, u"id_masina=1"_s), 0);
        QCOMPARE(f.db.count(u"Termene"_s, u"id_masina=2"_s), 1);
    }

    // Each row places the injected fault on a different step of the car delete, from the deadlines
    // to the car row itself.
    void aFailedStepOfTheCarDeleteLeavesEveryRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("deadlines") << "Termene";
        QTest::newRow("refuellings") << "Istoric";
        QTest::newRow("service records") << "FisaMasina";
        QTest::newRow("trips") << "IstoricCurse";
        QTest::newRow("the car row") << "Masini";
    }

    void aFailedStepOfTheCarDeleteLeavesEveryRow()
    {
        QFETCH(QString, table);
        Fixture f(true, [&table](TestDatabase& db) {
            // A deadline of car 1 is inserted so that the delete has a Termene row to remove; a
            // row-level trigger on Termene would never fire otherwise.
            db.exec(u"insert into Termene (id_masina, Tip, Efectuat) values (1, 'RCA', false)"_s);
            // PostgreSQL needs a trigger function that raises, while SQLite raises inside the
            // trigger body with RAISE(ABORT).
            if (db.postgres()) {
                db.exec(u"create function injected_failure() returns trigger language plpgsql as "
                        "$$ begin raise exception 'esec injectat'; end $$"_s);
                db.exec(QStringLiteral("create trigger injected_failure before delete on %1 "
                                       "for each row execute function injected_failure()").arg(table));
            } else {
                db.exec(QStringLiteral("create trigger injected_failure before delete on %1 "
                                       "begin select raise(abort, 'esec injectat'); end").arg(table));
            }
        });
        Tdm& dataModule = *f.module;
        const QList<int> before = f.tableCounts();
        f.gotoCar(fleet::Logan);
        // The emission count is taken just before the delete so the test can check that a failed
        // delete sends no new status text.
        const int statusTextsBefore = f.statusTexts->size();

        QVERIFY_THROWS_EXCEPTION(ds::Error, dataModule.adoCar->deleteRecord());

        // Every table, including the deadline added above, is back to its earlier row count, so
        // the earlier steps of the delete were undone along with the failed one.
        QCOMPARE(f.tableCounts(), before);
        QCOMPARE(f.db.count(u"Termene"_s, u"id_masina=1"_s), 1);
        // The dataset still lists all three cars and stays on the car whose delete failed.
        QCOMPARE(dataModule.adoCar->recordCount(), 3);
        QCOMPARE(dataModule.currentCarId(), int(fleet::Logan));
        QCOMPARE(f.statusTexts->size(), statusTextsBefore);
        // The dataset still works: the next delete without the fault goes through.
        f.db.exec(f.db.postgres() ? u"drop trigger injected_failure on "_s + table : QString(u"drop trigger injected_failure"_s));
        dataModule.adoCar->deleteRecord();
        QCOMPARE(f.db.count(u"Masini"_s), 2);
    }

    // A company's drivers and cars keep its number: deleting it would leave them pointing at
    // nothing, so it is refused while any of them remains.
    void deletingACompany_data()
    {
        // Semicolon-separated statements, run one by one in the prepare step before the module
        // opens.
        QTest::addColumn<QString>("extraRows");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("refusal");   // empty: the company is deleted
        // The refusal counts what remains and uses the singular form for one: "2 soferi si 2
        // masini" against "1 sofer si 1 masina", and a kind with none is left out.
        QTest::newRow("two drivers and two cars") << QString() << int(fleet::TransportNord)
                                                  << "Firma nu poate fi stearsa: are inca 2 soferi si 2 masini.";
        QTest::newRow("one driver and one car") << QString() << int(fleet::LogisticaSud)
                                                << "Firma nu poate fi stearsa: are inca 1 sofer si 1 masina.";
        QTest::newRow("only a driver")
            << "insert into Firme (ID, Denumire) values (3, 'Noua'); insert into Soferi (ID, Nume, Id_firma) values (7, 'X', 3)"
            << 3 << "Firma nu poate fi stearsa: are inca 1 sofer.";
        QTest::newRow("only cars")
            << "insert into Firme (ID, Denumire) values (3, 'Noua'); insert into Masini (id, SerialNumber, Id_firma) "
               "values (7, 'AB-1', 3); insert into Masini (id, SerialNumber, Id_firma) values (8, 'AB-2', 3)"
            << 3 << "Firma nu poate fi stearsa: are inca 2 masini.";
        // An empty refusal means the delete is expected to go through.
        QTest::newRow("nothing left") << "insert into Firme (ID, Denumire) values (3, 'Noua')" << 3 << QString();
    }

    void deletingACompany()
    {
        QFETCH(QString, extraRows);
        QFETCH(int, company);
        QFETCH(QString, refusal);
        Fixture f(true, [&extraRows](TestDatabase& db) {
            // The split on ';' means none of these statements may contain a semicolon inside a
            // literal.
            for (const QString& sql : extraRows.split(u';', Qt::SkipEmptyParts))
                db.exec(sql.trimmed());
        });
        Tdm& dataModule = *f.module;
        const QList<int> before = f.tableCounts();
        // The company must be found before its delete is tried, or the test stops here.
        QVERIFY(dataModule.adoFirma->locate(QStringLiteral("ID"), company));
        if (refusal.isEmpty()) {
            dataModule.adoFirma->deleteRecord();
            QCOMPARE(f.db.count(u"Firme"_s, QStringLiteral("ID=%1").arg(company)), 0);
            return;
        }
        try {
            dataModule.adoFirma->deleteRecord();
            QFAIL("the company was deleted");
        } catch (const ds::Error& error) {
            QCOMPARE(error.text(), refusal);
        }
        // A refused delete changes no table, keeps the same company current and leaves the dataset
        // in Browse rather than half-way through a delete.
        QCOMPARE(f.tableCounts(), before);
        QCOMPARE(dataModule.currentCompanyId(), company);
        QCOMPARE(dataModule.adoFirma->state(), ds::State::Browse);
    }

    void countAfterDeletionsUnderTheSearchFilter()
    {
        Fixture f;
        Tdm& dataModule = *f.module;
        // The pattern uses * as its wildcard; two of the three fleet cars match it.
        dataModule.adoCar->setFilter(QStringLiteral("SERIALNUMBER like *B-*"));
        dataModule.adoCar->setFiltered(true);
        QCOMPARE(dataModule.adoCar->recordCount(), 2);
        dataModule.adoCar->deleteRecord();
        // Each status text after a delete counts only the cars under the filter: 2, then 1, then
        // 0.
        QCOMPARE(f.lastStatusText(), QStringLiteral("1"));
        dataModule.adoCar->deleteRecord();
        QCOMPARE(f.lastStatusText(), QStringLiteral("0"));
        // With no car left under the filter the lists are empty.
        QCOMPARE(dataModule.currentCarId(), 0);
        QCOMPARE(dataModule.adoFisaMasina->recordCount(), 0);
        QCOMPARE(dataModule.adoCurse->recordCount(), 0);
        // Only the car the filter hid remains in the table.
        QCOMPARE(f.db.count(u"Masini"_s), 1);
    }

    void scrollingRereadsServiceRecordsAndTrips()
    {
        Fixture f;
        Tdm& dataModule = *f.module;
        f.gotoCar(fleet::Focus);
        QCOMPARE(idsIn(dataModule.adoFisaMasina, u"id_masina"_s), QList<int>({2}));
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Destinatia"_s).asString(), QStringLiteral("Ploiesti"));
        // adoCurse also carries the driver's name in Expr1003 and the car's serial number from
        // joined tables.
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Expr1003"_s).asString(), QStringLiteral("Georgescu Dan"));
        QCOMPARE(dataModule.adoCurse->fieldByName(u"serialnumber"_s).asString(), QStringLiteral("B-34-XYZ"));

        // Rows stored behind the module's back show after the next scroll to that car.
        f.db.exec(u"insert into FisaMasina (id_masina, Descriere) values (2, 'Geamuri')"_s);
        f.db.exec(u"insert into IstoricCurse (Id_masina, Id_Sofer, Destinatia, Data) "
                  "values (2, 3, 'Brasov', '2008-03-06 00:00:00')"_s);
        dataModule.adoCar->first();
        f.gotoCar(fleet::Focus);
        QCOMPARE(dataModule.adoFisaMasina->recordCount(), 2);
        QCOMPARE(dataModule.adoCurse->recordCount(), 2);

        f.gotoCar(fleet::Octavia);
        // This car has no service records and no trips, so both lists are empty.
        QCOMPARE(dataModule.adoFisaMasina->recordCount(), 0);
        QCOMPARE(dataModule.adoCurse->recordCount(), 0);

        // A new car has no id yet: both lists are empty while it is being inserted.
        f.gotoCar(fleet::Logan);
        // The new car row has no id yet, so both detail lists are emptied; cancel then drops the
        // new row.
        dataModule.adoCar->append();
        QCOMPARE(dataModule.adoFisaMasina->recordCount(), 0);
        QCOMPARE(dataModule.adoCurse->recordCount(), 0);
        dataModule.adoCar->cancel();
    }

    void newTripStartsWhereTheCurrentOneEnded()
    {
        Fixture f;
        Tdm& dataModule = *f.module;
        // The fixed clock makes the trip's date and start time predictable.
        FixedClock clock(QDateTime(QDate(2008, 3, 10), QTime(7, 5, 42)));
        // The cursor stands on the Turda trip, so the new trip starts from that trip's end, not
        // from the latest one.
        dataModule.adoCurse->first();   // Turda, ended at 15120 (not the latest trip)
        dataModule.adoCurse->insert();
        QCOMPARE(dataModule.KmBordAnterior, 15120);
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Kmbordstart"_s).asInteger(), 15120);
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Id_masina"_s).asInteger(), int(fleet::Logan));
        // The date keeps only the day at midnight, and the start time is written as hours and
        // minutes: 07:05:42 becomes "07:05".
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Data"_s).asDateTime(), QDateTime(QDate(2008, 3, 10), QTime(0, 0)));
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Inceputulactivitatii"_s).asString(), QStringLiteral("07:05"));
        // The destination list offers each destination of the car once, sorted.
        QVERIFY(dataModule.adoDestinatii->isOpen());
        QStringList destinations;
        for (int row = 0; row < dataModule.adoDestinatii->recordCount(); ++row)
            destinations << dataModule.adoDestinatii->valueAt(row, 0).toString();
        QCOMPARE(destinations, QStringList({u"Dej"_s, u"Oradea"_s, u"Turda"_s}));

        // A trip without an existing driver is refused instead of vanishing from the list.
        dataModule.adoCurse->fieldByName(u"Destinatia"_s).setValue(QStringLiteral("Cluj"));
        QVERIFY_THROWS_EXCEPTION(ds::Error, dataModule.adoCurse->post());
        dataModule.adoCurse->fieldByName(u"Id_Sofer"_s).setValue(int(fleet::VanishedDriver));
        QVERIFY_THROWS_EXCEPTION(ds::Error, dataModule.adoCurse->post());
        QCOMPARE(dataModule.adoCurse->state(), ds::State::Insert);

        dataModule.adoCurse->fieldByName(u"Id_Sofer"_s).setValue(int(fleet::Ionescu));
        dataModule.adoCurse->post();
        // Re-read in date order, the cursor back on the saved trip.
        QCOMPARE(dataModule.adoCurse->recordCount(), 3);
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Destinatia"_s).asString(), QStringLiteral("Cluj"));
        QCOMPARE(dataModule.adoCurse->currentRow(), 2);

        // The first trip of a car without trips starts at 0.
        f.gotoCar(fleet::Octavia);
        dataModule.adoCurse->append();
        // A car with no earlier trip has no end to continue from, so its first trip starts at 0.
        QCOMPARE(dataModule.adoCurse->fieldByName(u"Kmbordstart"_s).asInteger(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
