// Every SQL statement the program sends, run as written on a small database made from the
// schema (on both backends): parameters, period bounds, joins, duplicate column names, deletions.
#include <dataset/connection.h>
#include <dataset/datasource.h>
#include <dataset/error.h>
#include <dataset/querydataset.h>
#include <dataset/shortdate.h>
#include <dataset/tabledataset.h>
#include <data/database.h>
#include <data/statements.h>
#include <testdatabase.h>

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

using ds::FieldType;

namespace {

// Each text here is compared character for character with the data module's in
// programSendsTheseTexts, so the CR-LF line ends, trailing blanks and mixed capitalisation cannot
// change here without the module changing too.
const QString ServiceSql = u"select * from FisaMasina\r\nwhere id_masina=:idm\r\n"_s;
// Selecting * from both joined tables plus the alias gives three columns named KmParcursi; :pd1
// and :pd2 are bound by position as parameters 0 and 1.
const QString PeriodSql = u"Select *, istoric.kmParcursi as KmParcursi from Istoric\r\n"
                          "Inner Join MAsini On MAsini.id=IStoric.nrauto\r\n"
                          " Where  dataalimentarii between :pd1 and :pd2\r\n"
                          "Order by nrauto, istoric.dataAlimentarii"_s;
// S.nume appears twice in the select list, and the two inner joins drop any trip whose car or
// driver id has no matching row, including a NULL driver.
const QString TripsSql = u"select ic.id, Id_masina,Id_Sofer, S.nume,Destinatia, Data, Inceputulactivitatii, Kmbordstart, "
                         "Sfarsitulactivitatii, Kmbordsfarsit, Kminterespersonal, M.serialnumber, S.nume from (IstoricCurse IC\r\n"
                         "Inner Join Masini M on M.id=IC.id_masina)\r\n"
                         "Inner JOin Soferi S on S.id=IC.id_sofer\r\n"
                         "Where id_masina=:idm\r\n"
                         "Order by Data asc"_s;
// The distinct and order by together make each destination appear once, alphabetically, whatever
// the number or order of trips.
const QString DestinationsSql = u"Select distinct destinatia from IstoricCurse where id_masina=:idm\r\n"
                                "Order by Destinatia asc "_s;

// Builds a field definition in one expression. A nonzero occurrence picks a later column of the
// same name (1 the second, 2 the third), as periodFields and tripFields use it; column names the
// result column to read when it differs from the field name.
ds::FieldDef def(const QString& name, FieldType type, int size = 0, const QString& column = {}, int occurrence = 0)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.column = column;
    d.occurrence = occurrence;
    return d;
}

// The id field is declared, but the fixture never gives FisaMasina an id, so
// serviceRecordsOfOneCar expects it null.
QList<ds::FieldDef> serviceFields()
{
    return {def(u"id"_s, FieldType::Integer), def(u"id_masina"_s, FieldType::Integer), def(u"Descriere"_s, FieldType::Text, 255),
            def(u"Datain"_s, FieldType::DateTime), def(u"Costuri"_s, FieldType::Currency)};
}

// The period query's fields: the car's distance is the second KmParcursi column, the
// refuelling's (from the alias) the third.
QList<ds::FieldDef> periodFields()
{
    return {def(u"EventID"_s, FieldType::AutoInc), def(u"nrauto"_s, FieldType::Integer),
            def(u"DataAlimentarii"_s, FieldType::DateTime), def(u"SerialNumber"_s, FieldType::Text, 15),
            def(u"MAsini.KmParcursi"_s, FieldType::Integer, 0, u"KmParcursi"_s, 1),
            def(u"KmParcursi"_s, FieldType::Integer, 0, u"KmParcursi"_s, 2)};
}

// Fields are listed in a different order from the select list because they are matched by name;
// Expr1003 reads the second nume column, so it shows the same driver name as nume.
QList<ds::FieldDef> tripFields()
{
    return {def(u"Destinatia"_s, FieldType::Text, 255), def(u"Data"_s, FieldType::DateTime),
            def(u"Id_Sofer"_s, FieldType::Integer), def(u"nume"_s, FieldType::Text, 100),
            def(u"serialnumber"_s, FieldType::Text, 15), def(u"Id_masina"_s, FieldType::Integer),
            def(u"id"_s, FieldType::AutoInc), def(u"Expr1003"_s, FieldType::Text, 100, u"nume"_s, 1)};
}

// Collects the display text of one field for every row, in dataset order; dates come out in the
// short-date format set in initTestCase, with a time only when it is not midnight (for example
// 15.03.2008 12:00).
QStringList texts(const ds::Dataset& d, const QString& field)
{
    QStringList out;
    const int f = d.fieldByName(field).index();
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.displayTextAt(r, f);
    return out;
}

} // namespace

// Each test gets a new database in init and loses it in cleanup, so no rows carry over; tests that
// need data call fillFixture themselves.
class TestStatements : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyDatabaseOpensEverything();
    void serviceRecordsOfOneCar_data();
    void serviceRecordsOfOneCar();
    void periodIncludesMidnightBoundsOnly();
    void periodExposesBothDistances();
    void tripsJoinCarAndDriver();
    void destinationsAreDistinctAndOrdered();
    void tablesComeInKeyOrder();
    void deletionsByCommand();
    void programSendsTheseTexts();

private:
    void fillFixture();
    // Owns the database that m_cnc is opened on; it is reset only after the connection is closed.
    std::unique_ptr<TestDatabase> m_db;
    ds::Connection m_cnc;
};

void TestStatements::initTestCase()
{
    // Set once for all tests: parameter strings such as 01.03.2008 00:00 and the expected display
    // dates both depend on this format.
    ds::shortdate::setFormat(u"dd.MM.yyyy"_s);
}

void TestStatements::init()
{
    m_db = std::make_unique<TestDatabase>();
    openDatabase(m_cnc, programDatabase(m_db->baseDirectory()));
}

void TestStatements::cleanup()
{
    // The connection is closed first, while the TestDatabase it was opened on still exists.
    m_cnc.close();
    m_db.reset();
}

void TestStatements::fillFixture()
{
    // Cars go in out of key order (11, 2, 1) for tablesComeInKeyOrder; refuellings sit just inside
    // and just outside March 2008; one service cost is the largest value with four decimals; two
    // trips of car 1 have a driver that is missing (99) or NULL.
    for (const char* s : {
             "INSERT INTO Firme(ID, Denumire) VALUES (1, 'Firma A')",
             "INSERT INTO Soferi(ID, Nume, Id_firma) VALUES (1, 'Ion', 1), (2, 'Maria', 1)",
             "INSERT INTO Masini(id, SerialNumber, KmParcursi) VALUES (11, 'B-11-KKK', 900), (2, 'B-02-BBB', 600),"
             " (1, 'B-01-AAA', 500)",
             "INSERT INTO Istoric(nrauto, DataAlimentarii, KmParcursi) VALUES"
             " (2, '2008-03-31 23:59:30', 120), (1, '2008-03-31 00:00:00', 110), (2, '2008-02-29 23:59:59', 90),"
             " (1, '2008-03-01 00:00:00', 100), (2, '2008-03-15 12:00:00', 130), (2, '2008-04-01 00:00:00', 140)",
             "INSERT INTO FisaMasina(id_masina, Descriere, Costuri) VALUES (1, 'frane', 250.5), (11, 'ulei', 80),"
             " (1, 'roti', '99999999999999.9999')",
             "INSERT INTO IstoricCurse(Id_masina, Id_Sofer, Destinatia, Data) VALUES"
             " (1, 1, 'Cluj', '2008-03-02 00:00:00'), (1, 2, 'Iasi', '2008-03-01 00:00:00'),"
             " (1, 99, 'Arad', '2008-03-03 00:00:00'), (1, NULL, 'Cluj', '2008-03-04 00:00:00'),"
             " (2, 1, 'Brasov', '2008-03-01 00:00:00'), (11, 2, 'Sibiu', '2008-03-01 00:00:00')",
         })
        m_cnc.execute(QString::fromUtf8(s));
    m_db->keysInserted();
}

void TestStatements::emptyDatabaseOpensEverything()
{
    QStringList log;
    // Only two of the Masini columns are declared; the dataset reads just these.
    ds::TableDataset car(m_cnc, u"adoCar"_s, u"Masini"_s, {def(u"id"_s, FieldType::AutoInc), def(u"SerialNumber"_s, FieldType::Text, 15)});
    car.events().afterScroll = [&](ds::Dataset&) { log << u"afterScroll"_s; };
    car.open();
    // An empty table opens without moving onto any row, so no after-scroll event is fired.
    QVERIFY(log.isEmpty()); // no after-scroll for an empty car table
    ds::QueryDataset service(m_cnc, u"adoFisaMasina"_s, ServiceSql, serviceFields());
    service.open(); // parameter still empty
    ds::QueryDataset period(m_cnc, u"adoIstoricParc"_s, PeriodSql, periodFields());
    // Bounds are given as text in the short-date format, with a time.
    period.setParam(0, u"01.03.2008 00:00"_s);
    period.setParam(1, u"31.03.2008 23:59"_s);
    period.open();
    ds::QueryDataset trips(m_cnc, u"adoCurse"_s, TripsSql, tripFields());
    // Car id 0 matches no row even after fillFixture, since no car or trip has id 0.
    trips.setParam(0, 0);
    trips.open();
    ds::QueryDataset destinations(m_cnc, u"adoDestinatii"_s, DestinationsSql, {def(u"destinatia"_s, FieldType::Text, 255)});
    destinations.setParam(0, 0);
    destinations.open();
    // All five statements open on empty tables and return no rows rather than failing.
    for (const ds::Dataset* d : std::initializer_list<const ds::Dataset*>{&car, &service, &period, &trips, &destinations})
        QCOMPARE(d->recordCount(), 0);
}

void TestStatements::serviceRecordsOfOneCar_data()
{
    QTest::addColumn<QVariant>("idm");
    QTest::addColumn<QStringList>("descriptions");
    // The integer 1 and the text "1" must find the same two rows of car 1.
    QTest::newRow("integer into a text parameter") << QVariant(1) << QStringList{u"frane"_s, u"roti"_s};
    QTest::newRow("another car") << QVariant(11) << QStringList{u"ulei"_s};
    QTest::newRow("text") << QVariant(u"1"_s) << QStringList{u"frane"_s, u"roti"_s};
    QTest::newRow("no car (0)") << QVariant(0) << QStringList{};
    // An unset parameter opens without error and matches no row.
    QTest::newRow("empty parameter") << QVariant() << QStringList{};
}

void TestStatements::serviceRecordsOfOneCar()
{
    QFETCH(QVariant, idm);
    QFETCH(QStringList, descriptions);
    fillFixture();
    ds::QueryDataset service(m_cnc, u"adoFisaMasina"_s, ServiceSql, serviceFields());
    // The :idm marker in ServiceSql is recognised as the single named parameter.
    QCOMPARE(service.paramCount(), 1);
    QCOMPARE(service.paramName(0), QString(u"idm"_s));
    service.setParam(0, idm);
    service.open();
    QCOMPARE(texts(service, u"Descriere"_s), descriptions);
    if (!descriptions.isEmpty()) {
        // Both cases end on the row with the listed cost: 'roti' with 99999999999999.9999 for car
        // 1 (the currency value survives to the last digit), and 'ulei' with 80, shown without
        // decimals, for car 11.
        service.last();
        QCOMPARE(service.fieldByName(u"Costuri"_s).asString(), descriptions.size() == 2 ? QString(u"99999999999999.9999"_s) : QString(u"80"_s));
        QVERIFY(service.fieldByName(u"id"_s).isNull()); // never filled
    }
}

void TestStatements::periodIncludesMidnightBoundsOnly()
{
    fillFixture();
    ds::QueryDataset period(m_cnc, u"adoIstoricParc"_s, PeriodSql, periodFields());
    // :pd1 and :pd2 are found as two parameters.
    QCOMPARE(period.paramCount(), 2);
    period.setParam(0, u"01.03.2008 00:00"_s);
    period.setParam(1, u"31.03.2008 23:59"_s);
    period.open();
    // By car, then date: the midnight rows on both bound dates are in, 23:59:30 on the last day
    // and anything outside are out.
    QCOMPARE(texts(period, u"DataAlimentarii"_s), (QStringList{u"01.03.2008"_s, u"31.03.2008"_s, u"15.03.2008 12:00"_s}));
    // Worked through the fixture: car 1 keeps 01.03 and 31.03 at midnight; car 2 keeps only 15.03
    // 12:00, losing 29.02 23:59:59, 31.03 23:59:30 (after the 23:59:00 bound) and 01.04.
    QCOMPARE(texts(period, u"nrauto"_s), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
}

void TestStatements::periodExposesBothDistances()
{
    fillFixture();
    // What the store names the columns: the two table columns and the alias all "KmParcursi"
    // (PostgreSQL folds unquoted names to lower case).
    QSqlQuery raw(m_cnc.database());
    // The parameters are replaced by literal timestamps so the query runs outside the dataset and
    // shows the column names the store itself reports.
    QVERIFY(raw.exec(QString(PeriodSql).replace(u":pd1"_s, u"'2008-03-01 00:00:00'"_s).replace(u":pd2"_s, u"'2008-03-31 23:59:00'"_s)));
    QStringList distanceColumns;
    for (int c = 0; c < raw.record().count(); ++c)
        if (raw.record().fieldName(c).compare(u"KmParcursi"_s, Qt::CaseInsensitive) == 0)
            distanceColumns << raw.record().fieldName(c);
    const QString name = m_db->postgres() ? u"kmparcursi"_s : u"KmParcursi"_s;
    // All three columns carry one name, so a lookup by name alone cannot tell them apart; the
    // occurrence in periodFields is what separates them.
    QCOMPARE(distanceColumns, (QStringList{name, name, name}));
    // Releases the raw result before the dataset runs the same statement on the connection.
    raw.finish();

    ds::QueryDataset period(m_cnc, u"adoIstoricParc"_s, PeriodSql, periodFields());
    period.setParam(0, u"01.03.2008 00:00"_s);
    period.setParam(1, u"31.03.2008 23:59"_s);
    period.open();
    // 100, 110 and 130 are the refuellings' own distances; 500, 500 and 600 are the distances of
    // cars 1, 1 and 2 from Masini.
    QCOMPARE(texts(period, u"KmParcursi"_s), (QStringList{u"100"_s, u"110"_s, u"130"_s}));
    QCOMPARE(texts(period, u"MAsini.KmParcursi"_s), (QStringList{u"500"_s, u"500"_s, u"600"_s}));
    QCOMPARE(texts(period, u"SerialNumber"_s), (QStringList{u"B-01-AAA"_s, u"B-01-AAA"_s, u"B-02-BBB"_s}));
}

void TestStatements::tripsJoinCarAndDriver()
{
    fillFixture();
    ds::QueryDataset trips(m_cnc, u"adoCurse"_s, TripsSql, tripFields());
    trips.setUpdateTable(u"IstoricCurse"_s, u"IC"_s);
    // Car 1 has four trips; only Iasi (driver 2, 01.03) and Cluj (driver 1, 02.03) have a driver
    // row, and Data puts Iasi first.
    trips.setParam(0, 1);
    trips.open();
    // In date order; the trips whose driver is missing or empty are not returned.
    QCOMPARE(texts(trips, u"Destinatia"_s), (QStringList{u"Iasi"_s, u"Cluj"_s}));
    QCOMPARE(texts(trips, u"nume"_s), (QStringList{u"Maria"_s, u"Ion"_s}));
    // The second nume column holds the same joined driver name as the first.
    QCOMPARE(texts(trips, u"Expr1003"_s), (QStringList{u"Maria"_s, u"Ion"_s}));
    QCOMPARE(texts(trips, u"serialnumber"_s), (QStringList{u"B-01-AAA"_s, u"B-01-AAA"_s}));
    // Trip ids follow insertion order: Cluj was inserted first (1) and Iasi second (2).
    QCOMPARE(texts(trips, u"id"_s), (QStringList{u"2"_s, u"1"_s}));
    // Case-insensitive because PostgreSQL reports the table name in lower case.
    QCOMPARE(m_cnc.database().tables().contains(u"IstoricCurse"_s, Qt::CaseInsensitive), true);
}

void TestStatements::destinationsAreDistinctAndOrdered()
{
    fillFixture();
    ds::QueryDataset destinations(m_cnc, u"adoDestinatii"_s, DestinationsSql, {def(u"destinatia"_s, FieldType::Text, 255)});
    destinations.setParam(0, 1);
    destinations.open();
    // Car 1's trips give Cluj twice, Iasi and Arad; with no join here, Arad (driver 99) is kept,
    // and Cluj appears once.
    QCOMPARE(texts(destinations, u"destinatia"_s), (QStringList{u"Arad"_s, u"Cluj"_s, u"Iasi"_s}));
}

void TestStatements::tablesComeInKeyOrder()
{
    fillFixture();
    ds::TableDataset car(m_cnc, u"adoCar"_s, u"Masini"_s, {def(u"id"_s, FieldType::AutoInc), def(u"SerialNumber"_s, FieldType::Text, 15)});
    car.open();
    // Numeric key order: inserted as 11, 2, 1 but read as 1, 2, 11, not the text order 1, 11, 2.
    QCOMPARE(texts(car, u"id"_s), (QStringList{u"1"_s, u"2"_s, u"11"_s}));
    // Wraps the car table so that another dataset can follow its current row.
    ds::DataSource cars(&car);
    ds::TableDataset refuellings(m_cnc, u"adoIstoric"_s, u"Istoric"_s,
                                 {def(u"EventID"_s, FieldType::AutoInc), def(u"nrauto"_s, FieldType::Integer),
                                  def(u"KmParcursi"_s, FieldType::Integer)});
    // Refuellings are limited to rows whose nrauto equals the current car's id; the car table
    // stands on id 1 after opening.
    refuellings.setMaster(&cars, u"nrauto"_s, u"id"_s);
    refuellings.open();
    QCOMPARE(texts(refuellings, u"KmParcursi"_s), (QStringList{u"110"_s, u"100"_s})); // entry order, not date order
    // Moving the master to car 2 refreshes the detail without reopening it: its four refuellings
    // come in insertion order 120, 90, 130, 140.
    car.next();
    QCOMPARE(texts(refuellings, u"KmParcursi"_s), (QStringList{u"120"_s, u"90"_s, u"130"_s, u"140"_s}));
}

void TestStatements::deletionsByCommand()
{
    fillFixture();
    ds::Command cmd(m_cnc);
    const int id = 1;
    // Each text ends in a blank and gets the car id appended, the same way the data module's
    // delete texts are used.
    for (const QString& s : {QString(u"Delete from Istoric Where nrauto= "_s), QString(u"Delete from FisaMasina Where id_masina= "_s),
                             QString(u"Delete from IstoricCurse Where id_masina= "_s)}) {
        cmd.setText(s + QString::number(id));
        cmd.execute();
    }
    // Trip 5 is the fifth trip inserted, Brasov of car 2.
    cmd.setText(u"Delete from IstoricCurse where id="_s + QString::number(5));
    cmd.execute();
    QSqlQuery q(m_cnc.database());
    auto count = [&](const QString& sql) { q.exec(sql); q.next(); return q.value(0).toInt(); };
    QCOMPARE(count(u"select count(*) from Istoric where nrauto = 1"_s), 0);
    // Six refuellings less car 1's two leaves four.
    QCOMPARE(count(u"select count(*) from Istoric"_s), 4);
    // Three service records less car 1's two leaves car 11's one.
    QCOMPARE(count(u"select count(*) from FisaMasina"_s), 1);
    // Car 1's trips are gone, also those whose driver is missing; trip 5 (car 2) too.
    QCOMPARE(count(u"select count(*) from IstoricCurse"_s), 1);
    cmd.setText(u"Delete from Nowhere where id=1"_s);
    // A statement the database rejects surfaces as ds::Error from execute.
    QVERIFY_THROWS_EXCEPTION(ds::Error, cmd.execute());
}

// The data module's texts are the ones run above, to the letter (line ends and blanks included).
void TestStatements::programSendsTheseTexts()
{
    QCOMPARE(statements::serviceRecordsOfCar(), ServiceSql);
    QCOMPARE(statements::refuellingsInPeriod(), PeriodSql);
    QCOMPARE(statements::tripsOfCar(), TripsSql);
    QCOMPARE(statements::destinationsOfCar(), DestinationsSql);
    QCOMPARE(statements::deleteRefuellingsOfCar(), QString(u"Delete from Istoric Where nrauto= "_s));
    QCOMPARE(statements::deleteServiceRecordsOfCar(), QString(u"Delete from FisaMasina Where id_masina= "_s));
    QCOMPARE(statements::deleteTripsOfCar(), QString(u"Delete from IstoricCurse Where id_masina= "_s));
    // This text is only compared; deletionsByCommand does not run it.
    QCOMPARE(statements::deleteDeadlinesOfCar(), QString(u"Delete from Termene Where id_masina= "_s));
    QCOMPARE(statements::deleteTrip(), QString(u"Delete from IstoricCurse where id="_s));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
