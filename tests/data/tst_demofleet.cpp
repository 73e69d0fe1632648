// The demonstration fleet: the same seed gives the same fleet, the figures are the recalculation's,
// odometers follow each other, drivers belong to the car's company, and a database with cars is
// refused untouched.
#include <data/demofleet.h>
#include <data/dm.h>
#include <data/termenedeschise.h>
#include <data/fleetexport.h>
#include <dataset/error.h>
#include <fleetfixture.h>
#include <testdatabase.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The same last day is passed to the generator and to termenedeschise::toate, so urgencies are
// judged as of the fleet's final day.
const QDate LastDay(2026, 11, 30);

// Opens the module over the database first; the generator writes through the opened module.
void fill(const TestDatabase& db, quint32 seed)
{
    Tdm dm(db.baseDirectory());
    dm.DataModuleCreate();
    demofleet::fill(dm, seed, LastDay);
}

// The whole database as the export writes it.
QByteArray exported(const TestDatabase& db)
{
    // Only the connection is opened, without DataModuleCreate, since the export reads straight
    // from the database.
    Tdm dm(db.baseDirectory());
    dm.openConnection();
    QTemporaryDir dir;
    fleetexport::write(dm.cnc.database(), dir.path());
    QByteArray all;
    // The files are joined in name order so that two exports of equal databases give equal bytes.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        all += file.readAll();
    }
    return all;
}

} // namespace

class TestDemoFleet : public QObject {
    Q_OBJECT

    TestDatabase m_db;

private slots:
    // Runs once; every other test except sameSeedSameFleet and refusesADatabaseWithCars reads this
    // one database built from seed 7.
    void initTestCase() { fill(m_db, 7); }

    void isAFleetOfTwoYears()
    {
        QCOMPARE(m_db.count("Firme"), 2);
        QCOMPARE(m_db.count("Soferi"), 6);
        QCOMPARE(m_db.count("Masini"), 12);
        QCOMPARE(m_db.scalar("select count(distinct ProductName) from Masini").toInt(), 12);
        QCOMPARE(m_db.scalar("select count(distinct TipComb) from Istoric").toInt(), 3);
        // The first refuelling on 2024-12-01 and no trip after 2026-11-30 bound the two-year
        // window.
        QCOMPARE(m_db.scalar("select min(DataAlimentarii) from Istoric").toString().left(10), QString("2024-12-01"));
        QVERIFY(m_db.scalar("select max(Data) from IstoricCurse").toString().left(10) <= QString("2026-11-30"));
        // Every car is refuelled every few weeks at most and drives most working days.
        QCOMPARE(m_db.count("Masini", "(select count(*) from Istoric where nrauto = Masini.id) < 40"), 0);
        QCOMPARE(m_db.count("Masini", "(select count(*) from IstoricCurse where Id_masina = Masini.id) < 200"), 0);
        for (const char* kind : {"Revizie periodica", "Montaj anvelope iarna", "Montaj anvelope vara",
                                 "Inspectie tehnica periodica (ITP)"})
            QVERIFY2(m_db.count("FisaMasina", QString("Descriere = '%1'").arg(kind)) >= 12, kind);
    }

    void figuresAreTheRecalculations()
    {
        // Each refuelling after a car's first holds the distance from the one before and the
        // consumption of its litres over it; the car holds the last one and the running totals.
        QCOMPARE(m_db.count("Istoric I", "KmParcursi is null and EventID <> (select min(EventID) from Istoric J "
                                        "where J.nrauto = I.nrauto)"), 0);
        // For example, KmTotal 15400 after 15000 must give KmParcursi 400; the first refuelling
        // compares against null, which is never true, so it is not counted.
        QCOMPARE(m_db.count("Istoric I", "KmParcursi <> KmTotal - (select KmTotal from Istoric J where J.nrauto = I.nrauto "
                                        "and J.EventID < I.EventID order by J.EventID desc limit 1)"), 0);
        // The 0.006 margin allows the stored consumption to be rounded to two decimals.
        QCOMPARE(m_db.count("Istoric", "KmParcursi is not null and abs(Consum100 - CantitateComb * 100.0 / KmParcursi) > 0.006"), 0);
        QCOMPARE(m_db.count("Istoric", "Consum100 not between 3 and 14"), 0);
        QCOMPARE(m_db.count("Masini M", "SoldKM <> (select KmTotal from Istoric where nrauto = M.id order by EventID desc limit 1)"), 0);
        QCOMPARE(m_db.count("Masini M", "KmParcursiTotal <> (select sum(KmParcursi) from Istoric where nrauto = M.id)"), 0);
    }

    void tripsFollowEachOther()
    {
        // Each trip starts at the end reading of the car's trip with the next lower id; a first
        // trip compares against null and is not counted.
        QCOMPARE(m_db.count("IstoricCurse C", "Kmbordstart <> (select Kmbordsfarsit from IstoricCurse P where "
                                             "P.Id_masina = C.Id_masina and P.id < C.id order by P.id desc limit 1)"), 0);
        QCOMPARE(m_db.count("IstoricCurse C", "Kmbordsfarsit <= Kmbordstart or Kminterespersonal > Kmbordsfarsit - Kmbordstart"), 0);
        QCOMPARE(m_db.count("IstoricCurse C join Masini M on M.id = C.Id_masina join Soferi S on S.ID = C.Id_Sofer",
                            "S.Id_firma <> M.Id_firma"), 0);
        QCOMPARE(m_db.count("IstoricCurse C", "not exists (select 1 from Soferi S where S.ID = C.Id_Sofer)"), 0);
        QCOMPARE(m_db.count("IstoricCurse", "Sfarsitulactivitatii <= Inceputulactivitatii"), 0);
    }

    // Every car has its deadlines; as of the last day some are overdue, some near, most later,
    // one by kilometres past, and last year's insurance is done.
    void deadlinesOfEveryUrgency()
    {
        QCOMPARE(m_db.count("Masini M", "not exists (select 1 from Termene T where T.id_masina = M.id)"), 0);
        QCOMPARE(m_db.count("Termene", "Tip = 'RCA' and Efectuat = true"), 12);
        QCOMPARE(m_db.count("Termene", "Tip = 'Revizie' and KmScadenta is not null and DataScadenta is null"), 12);
        QCOMPARE(m_db.count("Termene T", "Tip not in ('RCA', 'CASCO', 'ITP', 'Rovinieta', 'Revizie', 'Tahograf', "
                                         "'Extinctor', 'Trusa medicala', 'Altele')"), 0);
        QHash<scadenta::Urgenta, int> byUrgency;
        int byKmOverdue = 0;
        // Counts the open deadlines by urgency, and separately the overdue ones that are due by
        // kilometres.
        for (const termenedeschise::Termen& t : termenedeschise::toate(m_db.connection().database(), LastDay)) {
            ++byUrgency[t.stare.urgenta];
            if (t.termen.km && t.stare.urgenta == scadenta::Urgenta::Depasit)
                ++byKmOverdue;
        }
        QVERIFY(byUrgency.value(scadenta::Urgenta::Depasit) >= 3);
        QVERIFY(byUrgency.value(scadenta::Urgenta::Aproape) >= 3);
        QVERIFY(byUrgency.value(scadenta::Urgenta::Departe) > byUrgency.value(scadenta::Urgenta::Aproape));
        QVERIFY(byKmOverdue >= 1);
    }

    void sameSeedSameFleet()
    {
        // Seed 7 must reproduce m_db byte for byte, while seed 8 must give a different export.
        TestDatabase same, other;
        fill(same, 7);
        fill(other, 8);
        const QByteArray mine = exported(m_db);
        QCOMPARE(exported(same), mine);
        QVERIFY(exported(other) != mine);
    }

    void refusesADatabaseWithCars()
    {
        TestDatabase db;
        fleet::load(db);
        Tdm dm(db.baseDirectory());
        dm.DataModuleCreate();
        // The fleet already has cars, so fill throws, and the counts show that nothing was added.
        QVERIFY_THROWS_EXCEPTION(ds::Error, demofleet::fill(dm, 1, LastDay));
        QCOMPARE(db.count("Masini"), 3);
        QCOMPARE(db.count("Firme"), 2);
        QCOMPARE(db.count("IstoricCurse"), 4);
    }
};

QTEST_GUILESS_MAIN(TestDemoFleet)
#include "tst_demofleet.moc"
