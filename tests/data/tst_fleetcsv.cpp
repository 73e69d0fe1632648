// The tables out to CSV and back: an exact round trip, the problems of malformed files each
// at its line with nothing stored, files written by mdb-export, encodings, and rows added to a
// database that has rows.
#include <data/fleetexport.h>
#include <data/fleetimport.h>
#include <dataset/connection.h>
#include <fleetfixture.h>
#include <i18n/translations.h>
#include <testdatabase.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList tables{"Firme", "Soferi", "Masini", "Istoric", "FisaMasina", "IstoricCurse", "Termene"};

// Every row of every table with the storage type of each value, in the order of entry.
QStringList contents(const TestDatabase& db)
{
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("contents"));
    connection.setDatabaseName(db.path());
    connection.open();
    QStringList rows;
    {
        for (const QString& table : tables) {
            QSqlQuery query(connection);
            query.exec(QStringLiteral("select * from %1 order by rowid").arg(table));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i) {
                    const QVariant v = query.value(i);
                    values << (v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()) + u':' + v.toString());
                }
                rows << table + u':' + values.join(u'|');
            }
        }
        connection.close();
    }
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("contents"));
    return rows;
}

fleetimport::Result import(const TestDatabase& db, const QString& dir, const fleetimport::Options& options = {})
{
    ds::Connection connection;
    connection.open(db.path());
    return fleetimport::read(connection, dir, options);
}

void exportTo(const TestDatabase& db, const QString& dir)
{
    ds::Connection connection;
    connection.open(db.path());
    fleetexport::write(connection.database(), dir);
}

QStringList problemTexts(const fleetimport::Result& result)
{
    QStringList texts;
    for (const fleetimport::Problem& p : result.problems)
        texts << p.text();
    return texts;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The small fleet with values that test the quoting, the empty text and the exact amounts.
void loadAwkwardFleet(const TestDatabase& db)
{
    fleet::load(db);
    db.exec("update Masini set Comentariu = 'vine \"azi\", dupa-amiaza' || char(13) || char(10) || 'rand doi', "
            "Comentariu1 = '', Activa = 1 where id = 1");
    db.exec("update Masini set Activa = 0, Proprietar = 'Bra\u0219ov \u021Aar\u0103' where id = 2");
    db.exec("update Istoric set Prettotal = '99999999999999.9999', Pretpeunitate = 0.0001, Consum100 = 7.83, "
            "Lei100 = 33.45, Raport = 4.27 where EventID = 2");
    db.exec("insert into Termene (id, id_masina, Tip, DataScadenta, KmScadenta, Emitent, Cost, Nota, Efectuat) "
            "values (3, 1, 'ITP', '2009-05-01 00:00:00', 150000, 'RAR \"Nord\", statia 2', 1234.5678, '', 1)");
    db.exec("insert into Termene (id, id_masina, Tip, DataScadenta) values (5, 2, 'RCA', '2009-01-15 00:00:00')");
}

} // namespace

class TestFleetCsv : public QObject {
    Q_OBJECT

private slots:
    // Reasons in Romanian, as odexctl gives them.
    void initTestCase() { i18n::installRomanian(*QCoreApplication::instance()); }

    void roundTripIsExact()
    {
        TestDatabase source;
        loadAwkwardFleet(source);
        QTemporaryDir out;
        exportTo(source, out.path());

        QVERIFY(readFile(out.filePath("Firme.csv")).startsWith("ID,Denumire,Adresa,CUI,J,Sediu\r\n1,Transport Nord SRL,"));
        const QByteArray istoric = readFile(out.filePath("Istoric.csv"));
        QVERIFY2(istoric.contains("1,1,2008-03-01 00:00:00,40,15000,400,180.4000,4.5100,B1,,,,B\r\n"), istoric.constData());
        QVERIFY2(istoric.contains(",99999999999999.9999,0.0001,B2,7.83,33.4500,4.27,B\r\n"), istoric.constData());
        QVERIFY(readFile(out.filePath("Masini.csv")).contains("\"vine \"\"azi\"\", dupa-amiaza\r\nrand doi\",2006,\"\","));

        TestDatabase target;
        const fleetimport::Result result = import(target, out.path());
        QVERIFY2(result.problems.isEmpty(), qPrintable(problemTexts(result).join('\n')));
        QVERIFY(result.stored);
        QCOMPARE(contents(target), contents(source));

        // The imported database exports to the same bytes.
        QTemporaryDir again;
        exportTo(target, again.path());
        for (const QString& table : tables)
            QCOMPARE(readFile(again.filePath(table + ".csv")), readFile(out.filePath(table + ".csv")));
    }

    void reportsEveryBadValueAtItsPlace_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("quote left open") << "Masini.csv" << QByteArray("2,Ford Focus") << QByteArray("2,\"Ford Focus")
                                         << QStringList{"Masini.csv:3:2: ghilimelele"};
        QTest::newRow("text too long") << "Masini.csv" << QByteArray("B-34-XYZ") << QByteArray("B-34-XYZ-ABCDEFGH")
                                       << QStringList{"Masini.csv:3:6: SerialNumber: textul are 17 caractere; incap cel mult 15"};
        QTest::newRow("letter in a number") << "Istoric.csv" << QByteArray(",22000,") << QByteArray(",22O00,")
                                            << QStringList{"Istoric.csv:4:5: KmTotal: \"22O00\" nu este un numar intreg"};
        QTest::newRow("31 February") << "IstoricCurse.csv" << QByteArray("2008-03-03 00:00:00") << QByteArray("2008-02-31 00:00:00")
                                     << QStringList{"IstoricCurse.csv:3:5: Data: \"2008-02-31 00:00:00\" nu este o data"};
        QTest::newRow("decimal in a whole number") << "Istoric.csv" << QByteArray(",50,22000,") << QByteArray(",31.02,22000,")
                                                   << QStringList{"Istoric.csv:4:4: CantitateComb: \"31.02\" nu este un numar intreg"};
        QTest::newRow("unknown column") << "Soferi.csv" << QByteArray("Telefon") << QByteArray("Culoare")
                                        << QStringList{"Soferi.csv:1:6: coloana \"Culoare\" nu exista in tabelul Soferi"};
        QTest::newRow("small number out of range") << "Masini.csv" << QByteArray(",2006,") << QByteArray(",70000,")
                                                   << QStringList{"Masini.csv:2:14: An: 70000 nu este intre -32768 si 32767"};
        QTest::newRow("amount with five decimals") << "FisaMasina.csv" << QByteArray(",350.0000,") << QByteArray(",350.00001,")
                                                   << QStringList{"FisaMasina.csv:2:7: Costuri: \"350.00001\" nu este o suma"};
        QTest::newRow("repeated key") << "Firme.csv" << QByteArray("\r\n2,") << QByteArray("\r\n1,")
                                      << QStringList{"Firme.csv:3:1: ID: cheia 1 apare si la linia 2"};
        QTest::newRow("every bad value, not only the first")
            << "Istoric.csv" << QByteArray(",40,") << QByteArray(",4O,")
            << QStringList{"Istoric.csv:2:4: CantitateComb: \"4O\"", "Istoric.csv:3:4: CantitateComb: \"4O\""};
    }
    void reportsEveryBadValueAtItsPlace()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QStringList, expected);
        TestDatabase source;
        fleet::load(source);
        QTemporaryDir dir;
        exportTo(source, dir.path());
        QByteArray bytes = readFile(dir.filePath(file));
        QVERIFY2(bytes.contains(from), bytes.constData());
        writeFile(dir.filePath(file), bytes.replace(from, to));

        TestDatabase target;
        const fleetimport::Result result = import(target, dir.path());
        const QStringList problems = problemTexts(result);
        QCOMPARE(problems.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(problems[i].startsWith(dir.filePath(expected[i])), qPrintable(problems.join('\n')));
        QVERIFY(!result.stored);
        QCOMPARE(contents(target), QStringList());
    }

    void reportsAMissingTable()
    {
        TestDatabase source;
        fleet::load(source);
        QTemporaryDir dir;
        exportTo(source, dir.path());
        QFile::remove(dir.filePath("Soferi.csv"));
        TestDatabase target;
        const fleetimport::Result result = import(target, dir.path());
        QCOMPARE(problemTexts(result), QStringList{dir.filePath("Soferi.csv") + ": fisierul tabelului Soferi lipseste"});
        QCOMPARE(contents(target), QStringList());
    }

    void readsWhatMdbExportWrites()
    {
        // Written by hand as mdb-export writes the tables of an Access file: text and dates in
        // double quotes, dates month first with a two-digit year, booleans as 1/0, header names
        // in the letter case of the Access design, LF line ends, amounts with four decimals.
        const QString dir = QFINDTESTDATA("fixtures/mdbexport");
        QVERIFY(!dir.isEmpty());
        TestDatabase target;
        const fleetimport::Result result = import(target, dir);
        QVERIFY2(result.problems.isEmpty(), qPrintable(problemTexts(result).join('\n')));
        QCOMPARE(target.count("Masini"), 2);
        QCOMPARE(target.scalar("select Ultimaincarcare from Masini where id = 7").toString(), QString("2008-03-05 17:30:00"));
        QCOMPARE(target.scalar("select Activa from Masini where id = 7").toInt(), 1);
        QCOMPARE(target.scalar("select Comentariu from Masini where id = 9").toString(), QString("zis \"Rosu\", de la sediu"));
        QCOMPARE(target.scalar("select DataAlimentarii from Istoric where EventID = 12").toString(), QString("1999-12-31 08:05:00"));
        QCOMPARE(target.scalar("select Prettotal from Istoric where EventID = 12").toDouble(), 185.5);
        QCOMPARE(target.scalar("select Consum100 from Istoric where EventID = 13").toDouble(), 7.25);
        QCOMPARE(target.scalar("select count(*) from IstoricCurse C join Soferi S on S.ID = C.Id_Sofer "
                               "join Masini M on M.id = C.Id_masina").toInt(), 2);
        QCOMPARE(target.scalar("select Nume from Soferi where ID = 4").toString(), QString("Stanescu Ana"));
    }

    void readsWindows1250WithCrlf()
    {
        TestDatabase source;
        fleet::load(source);
        source.exec("update Firme set Denumire = 'Bra\u0219ov Trans' where ID = 1");
        QTemporaryDir dir;
        exportTo(source, dir.path());
        // The companies in Windows-1250 with CRLF ends (s-comma has no place there; s-cedilla has).
        QByteArray firme = readFile(dir.filePath("Firme.csv"));
        firme.replace("Bra\xC8\x99ov", "Bra\xBAov");
        writeFile(dir.filePath("Firme.csv"), firme);
        for (const bool named : {false, true}) {
            TestDatabase target;
            fleetimport::Options options;
            if (named)
                options.encoding = csv::Encoding::Windows1250;
            const fleetimport::Result result = import(target, dir.path(), options);
            QVERIFY2(result.problems.isEmpty(), qPrintable(problemTexts(result).join('\n')));
            QCOMPARE(target.scalar("select Denumire from Firme where ID = 1").toString(), QString("Bra\u015Fov Trans"));
            QCOMPARE(target.count("Istoric"), 4);
        }
    }

    void addsToADatabaseWithRowsOnlyWhenAsked()
    {
        TestDatabase source;
        fleet::load(source);
        QTemporaryDir dir;
        exportTo(source, dir.path());

        TestDatabase target;
        fleet::load(target);
        const QStringList before = contents(target);
        fleetimport::Result refused = import(target, dir.path());
        QCOMPARE(refused.problems.size(), 1);
        QVERIFY(refused.problems.first().reason.contains("--append"));
        QCOMPARE(contents(target), before);

        fleetimport::Options dryRun;
        dryRun.append = true;
        dryRun.dryRun = true;
        const fleetimport::Result checked = import(target, dir.path(), dryRun);
        QVERIFY(checked.problems.isEmpty());
        QVERIFY(!checked.stored);
        QCOMPARE(contents(target), before);

        fleetimport::Options append;
        append.append = true;
        const fleetimport::Result added = import(target, dir.path(), append);
        QVERIFY2(added.problems.isEmpty(), qPrintable(problemTexts(added).join('\n')));
        QCOMPARE(target.count("Masini"), 6);
        QCOMPARE(target.count("Istoric"), 8);
        // New keys after the old ones, and every link leads to the copy of its row.
        QCOMPARE(target.scalar("select min(id) from Masini where rowid > 3").toInt(), 4);
        QCOMPARE(target.count("Istoric I join Masini M on M.id = I.nrauto", "I.EventID > 4 and M.id > 3"), 4);
        QCOMPARE(target.count("IstoricCurse C join Soferi S on S.ID = C.Id_Sofer", "C.id > 4 and S.ID > 3"), 3);
        QCOMPARE(target.scalar("select Id_Sofer from IstoricCurse where id = 7").toInt(), 99 + 3);
        QCOMPARE(target.count("Soferi", "ID > 3 and Id_firma > 2"), 3);
        QCOMPARE(target.count("FisaMasina", "id_masina > 3"), 3);
        QCOMPARE(target.scalar("select SerialNumber from Masini M join Istoric I on I.nrauto = M.id where I.EventID = 8").toString(),
                 QString("B-120-OCT"));
    }
};

QTEST_GUILESS_MAIN(TestFleetCsv)
#include "tst_fleetcsv.moc"
