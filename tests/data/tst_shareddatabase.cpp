// Several users on one database (two data modules on one SQLite file or one PostgreSQL
// database): no save or delete overwrites another user's change unseen, the recalculation keeps
// the car's totals equal to the sums over its refuellings, schema versions and upgrades.
#include <data/consum.h>
#include <data/dm.h>
#include <data/schemaversion.h>
#include <dataset/error.h>
#include <fixedclock.h>
#include <fleetfixture.h>
#include <i18n/translations.h>
#include <testdatabase.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<Tdm> openModule(const TestDatabase& db)
{
    auto module = std::make_unique<Tdm>(db.baseDirectory());
    module->DataModuleCreate();
    return module;
}

void gotoCar(Tdm& dm, int id)
{
    if (!dm.adoCar->locate(QStringLiteral("id"), id))
        throw std::runtime_error("car not found");
}

// Adds a refuelling to the current car and recalculates it, as the refuellings page does.
void addRefuelling(Tdm& dm, int litres, int odometer, const QString& amount)
{
    ds::Dataset& istoric = *dm.adoIstoric;
    istoric.append();
    dm.field(u"adoIstoricDataAlimentarii"_s).setValue(QDateTime(QDate(2008, 3, 20), QTime(0, 0)));
    dm.field(u"adoIstoricCantitateComb"_s).setValue(litres);
    dm.field(u"adoIstoricKmTotal"_s).setValue(odometer);
    dm.field(u"adoIstoricPrettotal"_s).setValue(amount);
    istoric.post();
    consum::recalculeaza(dm);
}

} // namespace

class TestSharedDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { i18n::installRomanian(*QCoreApplication::instance()); }

    void secondSaveOfOneRowIsRefused_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("field");
        QTest::newRow("car") << "adoCar" << "Proprietar";
        QTest::newRow("refuelling") << "adoIstoric" << "Nrbon";
        QTest::newRow("service record") << "adoFisaMasina" << "Descriere";
        QTest::newRow("trip") << "adoCurse" << "Destinatia";
        QTest::newRow("company") << "adoFirma" << "Denumire";
    }

    void secondSaveOfOneRowIsRefused()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, field);
        TestDatabase db;
        fleet::load(db);
        auto first = openModule(db);
        auto second = openModule(db);
        ds::Dataset* mine = first->findChild<ds::Dataset*>(dataset);
        ds::Dataset* theirs = second->findChild<ds::Dataset*>(dataset);
        QVERIFY(mine && theirs);

        // Both read the row; the other user saves first.
        theirs->edit();
        mine->edit();
        theirs->fieldByName(field).setValue(u"saved by the other user"_s);
        theirs->post();
        mine->fieldByName(field).setValue(u"mine"_s);
        try {
            mine->post();
            QFAIL("the second save went through");
        } catch (const ds::RecordConflict& conflict) {
            QCOMPARE(conflict.kind(), ds::RecordConflict::Kind::Changed);
            QCOMPARE(conflict.text(), QString(u"Inregistrarea a fost modificata de alt utilizator"_s));
        }
        QCOMPARE(mine->state(), ds::State::Edit);   // the row stays in edit with the user's value
        QCOMPARE(mine->fieldByName(field).asString(), QString(u"mine"_s));
        mine->cancel();
        mine->refresh();
        QCOMPARE(mine->fieldByName(field).asString(), QString(u"saved by the other user"_s));

        // Having seen the other user's values, the save goes through.
        mine->edit();
        mine->fieldByName(field).setValue(u"mine after refresh"_s);
        mine->post();
        theirs->refresh();
        QCOMPARE(theirs->fieldByName(field).asString(), QString(u"mine after refresh"_s));
    }

    void deleteOfAChangedRowIsRefused()
    {
        TestDatabase db;
        fleet::load(db);
        auto first = openModule(db);
        auto second = openModule(db);
        gotoCar(*first, fleet::Focus);
        gotoCar(*second, fleet::Focus);
        second->adoIstoric->edit();
        second->field(u"adoIstoricNrbon"_s).setValue(u"B3-bis"_s);
        second->adoIstoric->post();
        QVERIFY_THROWS_EXCEPTION(ds::RecordConflict, first->adoIstoric->deleteRecord());
        QCOMPARE(db.count(u"Istoric"_s, u"nrauto = 2"_s), 1);
        first->adoIstoric->refresh();
        first->adoIstoric->deleteRecord();
        QCOMPARE(db.count(u"Istoric"_s, u"nrauto = 2"_s), 0);
    }

    void carDeletedWhileAnotherEditsItsRefuelling()
    {
        TestDatabase db;
        fleet::load(db);
        auto deleting = openModule(db);
        auto editing = openModule(db);
        gotoCar(*deleting, fleet::Logan);
        gotoCar(*editing, fleet::Logan);
        editing->adoIstoric->last();
        editing->adoIstoric->edit();
        editing->field(u"adoIstoricNrbon"_s).setValue(u"changed"_s);

        deleting->adoCar->deleteRecord();
        QCOMPARE(db.count(u"Masini"_s, u"id = 1"_s), 0);
        QCOMPARE(db.count(u"Istoric"_s, u"nrauto = 1"_s), 0);

        try {
            editing->adoIstoric->post();
            QFAIL("a refuelling of a deleted car was saved");
        } catch (const ds::RecordConflict& conflict) {
            QCOMPARE(conflict.kind(), ds::RecordConflict::Kind::Deleted);
            QCOMPARE(conflict.text(), QString(u"Inregistrarea a fost stearsa de alt utilizator"_s));
        }
        QCOMPARE(editing->adoIstoric->state(), ds::State::Edit);
        QCOMPARE(db.count(u"Istoric"_s, u"nrauto = 1"_s), 0);   // nothing came back
    }

    void carChangedByAnotherIsNotDeleted()
    {
        TestDatabase db;
        fleet::load(db);
        auto first = openModule(db);
        auto second = openModule(db);
        gotoCar(*second, fleet::Logan);
        second->adoCar->edit();
        second->field(u"adoCarProprietar"_s).setValue(u"Alt proprietar"_s);
        second->adoCar->post();
        gotoCar(*first, fleet::Logan);
        QVERIFY_THROWS_EXCEPTION(ds::RecordConflict, first->adoCar->deleteRecord());
        // The car and all its rows are still there: the deletion was one transaction.
        QCOMPARE(db.count(u"Masini"_s, u"id = 1"_s), 1);
        QCOMPARE(db.count(u"Istoric"_s, u"nrauto = 1"_s), fleet::rowsOf(fleet::Logan).refuellings);
        QCOMPARE(db.count(u"IstoricCurse"_s, u"Id_masina = 1"_s), fleet::rowsOf(fleet::Logan).trips);
    }

    void totalsStayTheSumsWhenUsersInterleave()
    {
        TestDatabase db;
        fleet::load(db);
        auto first = openModule(db);
        auto second = openModule(db);
        gotoCar(*first, fleet::Logan);
        gotoCar(*second, fleet::Logan);
        // Each adds a refuelling while holding the car's rows as read before the other's.
        addRefuelling(*first, 30, 15800, u"140.5"_s);
        addRefuelling(*second, 35, 16300, u"160"_s);
        addRefuelling(*first, 20, 16500, u"90.25"_s);
        const QString sums = u"select sum(CantitateComb), sum(KmParcursi) from Istoric where nrauto = 1 and KmParcursi is not null"_s;
        const qint64 litres = db.scalar(sums).toLongLong();
        QCOMPARE(db.scalar(u"select SoldLitri from Masini where id = 1"_s).toLongLong(), litres);
        QCOMPARE(db.scalar(u"select KmParcursiTotal from Masini where id = 1"_s).toLongLong(),
                 db.scalar(u"select sum(KmParcursi) from Istoric where nrauto = 1"_s).toLongLong());
        QCOMPARE(db.count(u"Istoric"_s, u"nrauto = 1"_s), fleet::rowsOf(fleet::Logan).refuellings + 3);
        QCOMPARE(db.scalar(u"select SoldKM from Masini where id = 1"_s).toInt(), 16500);
    }

    void failedCarSaveUndoesTheRefuellingsRecalculation()
    {
        TestDatabase db;
        fleet::load(db);
        auto first = openModule(db);
        gotoCar(*first, fleet::Logan);
        first->adoIstoric->append();
        first->field(u"adoIstoricCantitateComb"_s).setValue(30);
        first->field(u"adoIstoricKmTotal"_s).setValue(15800);
        first->field(u"adoIstoricPrettotal"_s).setValue(u"120"_s);
        first->adoIstoric->post();
        // The user holds the car in edit with a change that another user then overtakes.
        first->adoCar->edit();
        first->field(u"adoCarProprietar"_s).setValue(u"mine"_s);
        db.exec(u"update Masini set Proprietar = 'theirs' where id = 1"_s);
        QVERIFY_THROWS_EXCEPTION(ds::RecordConflict, consum::recalculeaza(*first));
        // Neither the refuelling's figures nor the car's totals were stored; the refuelling is
        // back in edit with what was worked out, to be saved again.
        QVERIFY(db.scalar(u"select KmParcursi from Istoric where KmTotal = 15800"_s).isNull());
        QCOMPARE(db.scalar(u"select SoldLitri from Masini where id = 1"_s).toInt(), 80);
        QCOMPARE(first->adoIstoric->state(), ds::State::Edit);
        QCOMPARE(first->adoIstoric->fieldByName(u"KmParcursi"_s).asInteger(), 400);
    }

    void newDatabaseHasTheProgramsVersion()
    {
        TestDatabase db;
        QCOMPARE(schemaversion::databaseVersion(db.connection()), schemaversion::programVersion());
        if (!db.postgres()) {
            // A file made before versions were kept (user_version 0) counts as version 1.
            db.exec(u"PRAGMA user_version = 0"_s);
            QCOMPARE(schemaversion::databaseVersion(db.connection()), 1);
        }
    }

    void upgradeRunsOnlyWhenTheUserAgrees()
    {
        TestDatabase db;
        fleet::load(db);
        // The program's path with one more step: the database is one version behind it.
        QList<schemaversion::Step> path = schemaversion::steps();
        path.append({{u"CREATE TABLE ProbaActualizare (id INTEGER PRIMARY KEY, Descriere VARCHAR(50))"_s},
                     {u"CREATE TABLE ProbaActualizare (id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                      "Descriere varchar(50))"_s}});
        const int from = schemaversion::programVersion();
        const int to = from + 1;
        QList<QPair<int, int>> asked;
        {
            Tdm refused(db.baseDirectory());
            refused.upgradePath = path;
            refused.confirmUpgrade = [&asked](int have, int want) { asked.append({have, want}); return false; };
            try {
                refused.DataModuleCreate();
                QFAIL("an older database was opened without an upgrade");
            } catch (const ds::Error& error) {
                QVERIFY2(error.text().contains(QString(u"versiunea %1"_s).arg(from))
                             && error.text().contains(QString(u"versiunea %1"_s).arg(to)),
                         qPrintable(error.text()));
            }
            QVERIFY(!refused.adoCar->isOpen());
            QVERIFY(!refused.cnc.isOpen());
        }
        QCOMPARE(asked, (QList<QPair<int, int>>{{from, to}}));
        QCOMPARE(schemaversion::databaseVersion(db.connection()), from);

        Tdm agreed(db.baseDirectory());
        agreed.upgradePath = path;
        agreed.confirmUpgrade = [](int, int) { return true; };
        agreed.DataModuleCreate();
        QCOMPARE(agreed.adoCar->recordCount(), 3);
        QCOMPARE(schemaversion::databaseVersion(agreed.cnc), to);
        QCOMPARE(db.count(u"ProbaActualizare"_s), 0);
        if (!db.postgres()) {
            // The file was copied beside itself, at its old version, before the change.
            const QString copy = db.path() + QString(u".versiunea%1.bak"_s).arg(from);
            QVERIFY(QFileInfo::exists(copy));
            ds::Connection old;
            old.open(copy);
            QCOMPARE(schemaversion::databaseVersion(old), from);
        }
    }

    void newerDatabaseIsRefused()
    {
        TestDatabase db;
        schemaversion::stamp(db.connection(), schemaversion::programVersion() + 1);
        Tdm module(db.baseDirectory());
        module.confirmUpgrade = [](int, int) { return true; };
        try {
            module.DataModuleCreate();
            QFAIL("a newer database was opened");
        } catch (const ds::Error& error) {
            QVERIFY2(error.text().contains(u"mai noua"_s), qPrintable(error.text()));
        }
        QVERIFY(!module.adoCar->isOpen());
    }
};

QTEST_GUILESS_MAIN(TestSharedDatabase)
#include "tst_shareddatabase.moc"
