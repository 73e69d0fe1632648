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

using ds::FieldType;

namespace {

const QString ServiceSql = "select * from FisaMasina\r\nwhere id_masina=:idm\r\n";
const QString PeriodSql = "Select *, istoric.kmParcursi as KmParcursi from Istoric\r\n"
                          "Inner Join MAsini On MAsini.id=IStoric.nrauto\r\n"
                          " Where  dataalimentarii between :pd1 and :pd2\r\n"
                          "Order by nrauto, istoric.dataAlimentarii";
const QString TripsSql = "select ic.id, Id_masina,Id_Sofer, S.nume,Destinatia, Data, Inceputulactivitatii, Kmbordstart, "
                         "Sfarsitulactivitatii, Kmbordsfarsit, Kminterespersonal, M.serialnumber, S.nume from (IstoricCurse IC\r\n"
                         "Inner Join Masini M on M.id=IC.id_masina)\r\n"
                         "Inner JOin Soferi S on S.id=IC.id_sofer\r\n"
                         "Where id_masina=:idm\r\n"
                         "Order by Data asc";
const QString DestinationsSql = "Select distinct destinatia from IstoricCurse where id_masina=:idm\r\n"
                                "Order by Destinatia asc ";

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

QList<ds::FieldDef> serviceFields()
{
    return {def("id", FieldType::Integer), def("id_masina", FieldType::Integer), def("Descriere", FieldType::Text, 255),
            def("Datain", FieldType::DateTime), def("Costuri", FieldType::Currency)};
}

// The period query's fields: the car's distance is the second KmParcursi column, the
// refuelling's (from the alias) the third.
QList<ds::FieldDef> periodFields()
{
    return {def("EventID", FieldType::AutoInc), def("nrauto", FieldType::Integer),
            def("DataAlimentarii", FieldType::DateTime), def("SerialNumber", FieldType::Text, 15),
            def("MAsini.KmParcursi", FieldType::Integer, 0, "KmParcursi", 1),
            def("KmParcursi", FieldType::Integer, 0, "KmParcursi", 2)};
}

QList<ds::FieldDef> tripFields()
{
    return {def("Destinatia", FieldType::Text, 255), def("Data", FieldType::DateTime),
            def("Id_Sofer", FieldType::Integer), def("nume", FieldType::Text, 100),
            def("serialnumber", FieldType::Text, 15), def("Id_masina", FieldType::Integer),
            def("id", FieldType::AutoInc), def("Expr1003", FieldType::Text, 100, "nume", 1)};
}

QStringList texts(const ds::Dataset& d, const QString& field)
{
    QStringList out;
    const int f = d.fieldByName(field).index();
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.displayTextAt(r, f);
    return out;
}

} // namespace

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
    std::unique_ptr<TestDatabase> m_db;
    ds::Connection m_cnc;
};

void TestStatements::initTestCase()
{
    ds::shortdate::setFormat("dd.MM.yyyy");
}

void TestStatements::init()
{
    m_db = std::make_unique<TestDatabase>();
    openDatabase(m_cnc, programDatabase(m_db->baseDirectory()));
}

void TestStatements::cleanup()
{
    m_cnc.close();
    m_db.reset();
}

void TestStatements::fillFixture()
{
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
        m_cnc.execute(s);
    m_db->keysInserted();
}

void TestStatements::emptyDatabaseOpensEverything()
{
    QStringList log;
    ds::TableDataset car(m_cnc, "adoCar", "Masini", {def("id", FieldType::AutoInc), def("SerialNumber", FieldType::Text, 15)});
    car.events().afterScroll = [&](ds::Dataset&) { log << "afterScroll"; };
    car.open();
    QVERIFY(log.isEmpty()); // no after-scroll for an empty car table
    ds::QueryDataset service(m_cnc, "adoFisaMasina", ServiceSql, serviceFields());
    service.open(); // parameter still empty
    ds::QueryDataset period(m_cnc, "adoIstoricParc", PeriodSql, periodFields());
    period.setParam(0, "01.03.2008 00:00");
    period.setParam(1, "31.03.2008 23:59");
    period.open();
    ds::QueryDataset trips(m_cnc, "adoCurse", TripsSql, tripFields());
    trips.setParam(0, 0);
    trips.open();
    ds::QueryDataset destinations(m_cnc, "adoDestinatii", DestinationsSql, {def("destinatia", FieldType::Text, 255)});
    destinations.setParam(0, 0);
    destinations.open();
    for (const ds::Dataset* d : std::initializer_list<const ds::Dataset*>{&car, &service, &period, &trips, &destinations})
        QCOMPARE(d->recordCount(), 0);
}

void TestStatements::serviceRecordsOfOneCar_data()
{
    QTest::addColumn<QVariant>("idm");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("integer into a text parameter") << QVariant(1) << QStringList{"frane", "roti"};
    QTest::newRow("another car") << QVariant(11) << QStringList{"ulei"};
    QTest::newRow("text") << QVariant("1") << QStringList{"frane", "roti"};
    QTest::newRow("no car (0)") << QVariant(0) << QStringList{};
    QTest::newRow("empty parameter") << QVariant() << QStringList{};
}

void TestStatements::serviceRecordsOfOneCar()
{
    QFETCH(QVariant, idm);
    QFETCH(QStringList, descriptions);
    fillFixture();
    ds::QueryDataset service(m_cnc, "adoFisaMasina", ServiceSql, serviceFields());
    QCOMPARE(service.paramCount(), 1);
    QCOMPARE(service.paramName(0), QString("idm"));
    service.setParam(0, idm);
    service.open();
    QCOMPARE(texts(service, "Descriere"), descriptions);
    if (!descriptions.isEmpty()) {
        service.last();
        QCOMPARE(service.fieldByName("Costuri").asString(), descriptions.size() == 2 ? QString("99999999999999.9999") : QString("80"));
        QVERIFY(service.fieldByName("id").isNull()); // never filled
    }
}

void TestStatements::periodIncludesMidnightBoundsOnly()
{
    fillFixture();
    ds::QueryDataset period(m_cnc, "adoIstoricParc", PeriodSql, periodFields());
    QCOMPARE(period.paramCount(), 2);
    period.setParam(0, "01.03.2008 00:00");
    period.setParam(1, "31.03.2008 23:59");
    period.open();
    // By car, then date: the midnight rows on both bound dates are in, 23:59:30 on the last day
    // and anything outside are out.
    QCOMPARE(texts(period, "DataAlimentarii"), (QStringList{"01.03.2008", "31.03.2008", "15.03.2008 12:00"}));
    QCOMPARE(texts(period, "nrauto"), (QStringList{"1", "1", "2"}));
}

void TestStatements::periodExposesBothDistances()
{
    fillFixture();
    // What the store names the columns: the two table columns and the alias all "KmParcursi"
    // (PostgreSQL folds unquoted names to lower case).
    QSqlQuery raw(m_cnc.database());
    QVERIFY(raw.exec(QString(PeriodSql).replace(":pd1", "'2008-03-01 00:00:00'").replace(":pd2", "'2008-03-31 23:59:00'")));
    QStringList distanceColumns;
    for (int c = 0; c < raw.record().count(); ++c)
        if (raw.record().fieldName(c).compare("KmParcursi", Qt::CaseInsensitive) == 0)
            distanceColumns << raw.record().fieldName(c);
    const QString name = m_db->postgres() ? "kmparcursi" : "KmParcursi";
    QCOMPARE(distanceColumns, (QStringList{name, name, name}));
    raw.finish();

    ds::QueryDataset period(m_cnc, "adoIstoricParc", PeriodSql, periodFields());
    period.setParam(0, "01.03.2008 00:00");
    period.setParam(1, "31.03.2008 23:59");
    period.open();
    QCOMPARE(texts(period, "KmParcursi"), (QStringList{"100", "110", "130"}));
    QCOMPARE(texts(period, "MAsini.KmParcursi"), (QStringList{"500", "500", "600"}));
    QCOMPARE(texts(period, "SerialNumber"), (QStringList{"B-01-AAA", "B-01-AAA", "B-02-BBB"}));
}

void TestStatements::tripsJoinCarAndDriver()
{
    fillFixture();
    ds::QueryDataset trips(m_cnc, "adoCurse", TripsSql, tripFields());
    trips.setUpdateTable("IstoricCurse", "IC");
    trips.setParam(0, 1);
    trips.open();
    // In date order; the trips whose driver is missing or empty are not returned.
    QCOMPARE(texts(trips, "Destinatia"), (QStringList{"Iasi", "Cluj"}));
    QCOMPARE(texts(trips, "nume"), (QStringList{"Maria", "Ion"}));
    QCOMPARE(texts(trips, "Expr1003"), (QStringList{"Maria", "Ion"}));
    QCOMPARE(texts(trips, "serialnumber"), (QStringList{"B-01-AAA", "B-01-AAA"}));
    QCOMPARE(texts(trips, "id"), (QStringList{"2", "1"}));
    QCOMPARE(m_cnc.database().tables().contains("IstoricCurse", Qt::CaseInsensitive), true);
}

void TestStatements::destinationsAreDistinctAndOrdered()
{
    fillFixture();
    ds::QueryDataset destinations(m_cnc, "adoDestinatii", DestinationsSql, {def("destinatia", FieldType::Text, 255)});
    destinations.setParam(0, 1);
    destinations.open();
    QCOMPARE(texts(destinations, "destinatia"), (QStringList{"Arad", "Cluj", "Iasi"}));
}

void TestStatements::tablesComeInKeyOrder()
{
    fillFixture();
    ds::TableDataset car(m_cnc, "adoCar", "Masini", {def("id", FieldType::AutoInc), def("SerialNumber", FieldType::Text, 15)});
    car.open();
    QCOMPARE(texts(car, "id"), (QStringList{"1", "2", "11"}));
    ds::DataSource cars(&car);
    ds::TableDataset refuellings(m_cnc, "adoIstoric", "Istoric",
                                 {def("EventID", FieldType::AutoInc), def("nrauto", FieldType::Integer),
                                  def("KmParcursi", FieldType::Integer)});
    refuellings.setMaster(&cars, "nrauto", "id");
    refuellings.open();
    QCOMPARE(texts(refuellings, "KmParcursi"), (QStringList{"110", "100"})); // entry order, not date order
    car.next();
    QCOMPARE(texts(refuellings, "KmParcursi"), (QStringList{"120", "90", "130", "140"}));
}

void TestStatements::deletionsByCommand()
{
    fillFixture();
    ds::Command cmd(m_cnc);
    const int id = 1;
    for (const QString& s : {QString("Delete from Istoric Where nrauto= "), QString("Delete from FisaMasina Where id_masina= "),
                             QString("Delete from IstoricCurse Where id_masina= ")}) {
        cmd.setText(s + QString::number(id));
        cmd.execute();
    }
    cmd.setText("Delete from IstoricCurse where id=" + QString::number(5));
    cmd.execute();
    QSqlQuery q(m_cnc.database());
    auto count = [&](const QString& sql) { q.exec(sql); q.next(); return q.value(0).toInt(); };
    QCOMPARE(count("select count(*) from Istoric where nrauto = 1"), 0);
    QCOMPARE(count("select count(*) from Istoric"), 4);
    QCOMPARE(count("select count(*) from FisaMasina"), 1);
    // Car 1's trips are gone, also those whose driver is missing; trip 5 (car 2) too.
    QCOMPARE(count("select count(*) from IstoricCurse"), 1);
    cmd.setText("Delete from Nowhere where id=1");
    QVERIFY_THROWS_EXCEPTION(ds::Error, cmd.execute());
}

// The data module's texts are the ones run above, to the letter (line ends and blanks included).
void TestStatements::programSendsTheseTexts()
{
    QCOMPARE(statements::serviceRecordsOfCar(), ServiceSql);
    QCOMPARE(statements::refuellingsInPeriod(), PeriodSql);
    QCOMPARE(statements::tripsOfCar(), TripsSql);
    QCOMPARE(statements::destinationsOfCar(), DestinationsSql);
    QCOMPARE(statements::deleteRefuellingsOfCar(), QString("Delete from Istoric Where nrauto= "));
    QCOMPARE(statements::deleteServiceRecordsOfCar(), QString("Delete from FisaMasina Where id_masina= "));
    QCOMPARE(statements::deleteTripsOfCar(), QString("Delete from IstoricCurse Where id_masina= "));
    QCOMPARE(statements::deleteDeadlinesOfCar(), QString("Delete from Termene Where id_masina= "));
    QCOMPARE(statements::deleteTrip(), QString("Delete from IstoricCurse where id="));
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
