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

using namespace Qt::StringLiterals;

namespace {

// The order matters twice: contents lists rows table by table in this order, and the byte
// comparison walks the export files by these names.
const QStringList tables{u"Firme"_s, u"Soferi"_s, u"Masini"_s, u"Istoric"_s, u"FisaMasina"_s, u"IstoricCurse"_s, u"Termene"_s};

// Every row of every table with the storage type of each value, in the order of entry.
QStringList contents(const TestDatabase& db)
{
    // A separate named connection reads the file directly; the inner block makes the query end
    // before the connection is closed, and the handle is reset before removeDatabase.
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("contents"));
    connection.setDatabaseName(db.path());
    connection.open();
    QStringList rows;
    {
        for (const QString& table : tables) {
            QSqlQuery query(connection);
            // Ordering by rowid lists rows in the order they were entered.
            query.exec(QStringLiteral("select * from %1 order by rowid").arg(table));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i) {
                    const QVariant v = query.value(i);
                    // Each value is written with its type name before its text, so an integer and
                    // a text with the same digits differ, and null shows as NULL.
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

// Each import opens its own connection on the file, so no state is shared between calls.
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

// Keeps the problems in the order the import reported them.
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
    db.exec(u"update Masini set Comentariu = 'vine \"azi\", dupa-amiaza' || char(13) || char(10) || 'rand doi', "
            "Comentariu1 = '', Activa = 1 where id = 1"_s);
    db.exec(u"update Masini set Activa = 0, Proprietar = 'Bra\u0219ov \u021Aar\u0103' where id = 2"_s);
    db.exec(u"update Istoric set Prettotal = '99999999999999.9999', Pretpeunitate = 0.0001, Consum100 = 7.83, "
            "Lei100 = 33.45, Raport = 4.27 where EventID = 2"_s);
    db.exec(u"insert into Termene (id, id_masina, Tip, DataScadenta, KmScadenta, Emitent, Cost, Nota, Efectuat) "
            "values (3, 1, 'ITP', '2009-05-01 00:00:00', 150000, 'RAR \"Nord\", statia 2', 1234.5678, '', 1)"_s);
    db.exec(u"insert into Termene (id, id_masina, Tip, DataScadenta) values (5, 2, 'RCA', '2009-01-15 00:00:00')"_s);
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

        // The header row comes first and each line ends in CRLF.
        QVERIFY(readFile(out.filePath(u"Firme.csv"_s)).startsWith("ID,Denumire,Adresa,CUI,J,Sediu\r\n1,Transport Nord SRL,"));
        const QByteArray istoric = readFile(out.filePath(u"Istoric.csv"_s));
        // Null values are written as empty fields, and amounts carry four decimals.
        QVERIFY2(istoric.contains("1,1,2008-03-01 00:00:00,40,15000,400,180.4000,4.5100,B1,,,,B\r\n"), istoric.constData());
        QVERIFY2(istoric.contains(",99999999999999.9999,0.0001,B2,7.83,33.4500,4.27,B\r\n"), istoric.constData());
        // Quotes inside a text are doubled, a text with a line break is quoted, and the empty text
        // is written as "" so it stays apart from null.
        QVERIFY(readFile(out.filePath(u"Masini.csv"_s)).contains("\"vine \"\"azi\"\", dupa-amiaza\r\nrand doi\",2006,\"\","));

        TestDatabase target;
        const fleetimport::Result result = import(target, out.path());
        QVERIFY2(result.problems.isEmpty(), qPrintable(problemTexts(result).join(u'\n')));
        QVERIFY(result.stored);
        // contents compares storage types as well as values, so a number read back as text would
        // fail here.
        QCOMPARE(contents(target), contents(source));

        // The imported database exports to the same bytes.
        QTemporaryDir again;
        exportTo(target, again.path());
        for (const QString& table : tables)
            QCOMPARE(readFile(again.filePath(table + u".csv"_s)), readFile(out.filePath(table + u".csv"_s)));
    }

    void reportsEveryBadValueAtItsPlace_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("expected");
        // Each problem is written as file, line, column, then a reason; the expected strings are
        // prefixes, and the directory path is added in front of them when compared.
        QTest::newRow("quote left open") << "Masini.csv" << QByteArray("2,Ford Focus") << QByteArray("2,\"Ford Focus")
                                         << QStringList{u"Masini.csv:3:2: ghilimelele"_s};
        QTest::newRow("text too long") << "Masini.csv" << QByteArray("B-34-XYZ") << QByteArray("B-34-XYZ-ABCDEFGH")
                                       << QStringList{u"Masini.csv:3:6: SerialNumber: textul are 17 caractere; incap cel mult 15"_s};
        QTest::newRow("letter in a number") << "Istoric.csv" << QByteArray(",22000,") << QByteArray(",22O00,")
                                            << QStringList{u"Istoric.csv:4:5: KmTotal: \"22O00\" nu este un numar intreg"_s};
        QTest::newRow("31 February") << "IstoricCurse.csv" << QByteArray("2008-03-03 00:00:00") << QByteArray("2008-02-31 00:00:00")
                                     << QStringList{u"IstoricCurse.csv:3:5: Data: \"2008-02-31 00:00:00\" nu este o data"_s};
        QTest::newRow("decimal in a whole number") << "Istoric.csv" << QByteArray(",50,22000,") << QByteArray(",31.02,22000,")
                                                   << QStringList{u"Istoric.csv:4:4: CantitateComb: \"31.02\" nu este un numar intreg"_s};
        QTest::newRow("unknown column") << "Soferi.csv" << QByteArray("Telefon") << QByteArray("Culoare")
                                        << QStringList{u"Soferi.csv:1:6: coloana \"Culoare\" nu exista in tabelul Soferi"_s};
        QTest::newRow("small number out of range") << "Masini.csv" << QByteArray(",2006,") << QByteArray(",70000,")
                                                   << QStringList{u"Masini.csv:2:14: An: 70000 nu este intre -32768 si 32767"_s};
        QTest::newRow("amount with five decimals") << "FisaMasina.csv" << QByteArray(",350.0000,") << QByteArray(",350.00001,")
                                                   << QStringList{u"FisaMasina.csv:2:7: Costuri: \"350.00001\" nu este o suma"_s};
        QTest::newRow("repeated key") << "Firme.csv" << QByteArray("\r\n2,") << QByteArray("\r\n1,")
                                      << QStringList{u"Firme.csv:3:1: ID: cheia 1 apare si la linia 2"_s};
        // ",40," occurs on two lines and replace changes both, so two problems are expected, in
        // line order.
        QTest::newRow("every bad value, not only the first")
            << "Istoric.csv" << QByteArray(",40,") << QByteArray(",4O,")
            << QStringList{u"Istoric.csv:2:4: CantitateComb: \"4O\""_s, u"Istoric.csv:3:4: CantitateComb: \"4O\""_s};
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
        // Every bad value is reported, not only the first, so the counts must match as well as
        // each prefix.
        QCOMPARE(problems.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(problems[i].startsWith(dir.filePath(expected[i])), qPrintable(problems.join(u'\n')));
        // Any problem means nothing is stored, and the target stays empty.
        QVERIFY(!result.stored);
        QCOMPARE(contents(target), QStringList());
    }

    void reportsAMissingTable()
    {
        TestDatabase source;
        fleet::load(source);
        QTemporaryDir dir;
        exportTo(source, dir.path());
        // Removing one table's file gives exactly one problem naming that file, and no rows are
        // stored.
        QFile::remove(dir.filePath(u"Soferi.csv"_s));
        TestDatabase target;
        const fleetimport::Result result = import(target, dir.path());
        QCOMPARE(problemTexts(result), QStringList{dir.filePath(u"Soferi.csv"_s) + u": fisierul tabelului Soferi lipseste"_s});
        QCOMPARE(contents(target), QStringList());
    }

    void readsWhatMdbExportWrites()
    {
        // Written by hand as mdb-export writes the tables of an Access file: text and dates in
        // double quotes, dates month first with a two-digit year, booleans as 1/0, header names
        // in the letter case of the Access design, LF line ends, amounts with four decimals.
        const QString dir = QFINDTESTDATA("fixtures/mdbexport");
        // QFINDTESTDATA gives an empty string when the fixture folder cannot be found.
        QVERIFY(!dir.isEmpty());
        TestDatabase target;
        const fleetimport::Result result = import(target, dir);
        QVERIFY2(result.problems.isEmpty(), qPrintable(problemTexts(result).join(u'\n')));
        QCOMPARE(target.count(u"Masini"_s), 2);
        QCOMPARE(target.scalar(u"select Ultimaincarcare from Masini where id = 7"_s).toString(), QString(u"2008-03-05 17:30:00"_s));
        QCOMPARE(target.scalar(u"select Activa from Masini where id = 7"_s).toInt(), 1);
        QCOMPARE(target.scalar(u"select Comentariu from Masini where id = 9"_s).toString(), QString(u"zis \"Rosu\", de la sediu"_s));
        QCOMPARE(target.scalar(u"select DataAlimentarii from Istoric where EventID = 12"_s).toString(), QString(u"1999-12-31 08:05:00"_s));
        QCOMPARE(target.scalar(u"select Prettotal from Istoric where EventID = 12"_s).toDouble(), 185.5);
        QCOMPARE(target.scalar(u"select Consum100 from Istoric where EventID = 13"_s).toDouble(), 7.25);
        QCOMPARE(target.scalar(u"select count(*) from IstoricCurse C join Soferi S on S.ID = C.Id_Sofer "
                               "join Masini M on M.id = C.Id_masina"_s).toInt(), 2);
        QCOMPARE(target.scalar(u"select Nume from Soferi where ID = 4"_s).toString(), QString(u"Stanescu Ana"_s));
    }

    void readsWindows1250WithCrlf()
    {
        TestDatabase source;
        fleet::load(source);
        source.exec(u"update Firme set Denumire = 'Bra\u0219ov Trans' where ID = 1"_s);
        QTemporaryDir dir;
        exportTo(source, dir.path());
        // The companies in Windows-1250 with CRLF ends (s-comma has no place there; s-cedilla has).
        QByteArray firme = readFile(dir.filePath(u"Firme.csv"_s));
        // Replaces the UTF-8 bytes of s-comma with the single Windows-1250 byte the comment above
        // names, since that code page has no s-comma.
        firme.replace("Bra\xC8\x99ov", "Bra\xBAov");
        writeFile(dir.filePath(u"Firme.csv"_s), firme);
        // The file must read the same with the encoding detected and with it named; both give
        // s-cedilla.
        for (const bool named : {false, true}) {
            TestDatabase target;
            fleetimport::Options options;
            if (named)
                options.encoding = csv::Encoding::Windows1250;
            const fleetimport::Result result = import(target, dir.path(), options);
            QVERIFY2(result.problems.isEmpty(), qPrintable(problemTexts(result).join(u'\n')));
            QCOMPARE(target.scalar(u"select Denumire from Firme where ID = 1"_s).toString(), QString(u"Bra\u015Fov Trans"_s));
            QCOMPARE(target.count(u"Istoric"_s), 4);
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
        // Without the append option a database that has rows is refused with one problem naming
        // --append, and nothing changes.
        fleetimport::Result refused = import(target, dir.path());
        QCOMPARE(refused.problems.size(), 1);
        QVERIFY(refused.problems.first().reason.contains(u"--append"_s));
        QCOMPARE(contents(target), before);

        // A dry run with append checks every file but stores nothing.
        fleetimport::Options dryRun;
        dryRun.append = true;
        dryRun.dryRun = true;
        const fleetimport::Result checked = import(target, dir.path(), dryRun);
        QVERIFY(checked.problems.isEmpty());
        QVERIFY(!checked.stored);
        QCOMPARE(contents(target), before);

        fleetimport::Options append;
        append.append = true;
        // Appending doubles the small fleet: 3 cars become 6 and 4 refuellings become 8.
        const fleetimport::Result added = import(target, dir.path(), append);
        QVERIFY2(added.problems.isEmpty(), qPrintable(problemTexts(added).join(u'\n')));
        QCOMPARE(target.count(u"Masini"_s), 6);
        QCOMPARE(target.count(u"Istoric"_s), 8);
        // New keys after the old ones, and every link leads to the copy of its row.
        QCOMPARE(target.scalar(u"select min(id) from Masini where rowid > 3"_s).toInt(), 4);
        QCOMPARE(target.count(u"Istoric I join Masini M on M.id = I.nrauto"_s, u"I.EventID > 4 and M.id > 3"_s), 4);
        QCOMPARE(target.count(u"IstoricCurse C join Soferi S on S.ID = C.Id_Sofer"_s, u"C.id > 4 and S.ID > 3"_s), 3);
        // Keys are shifted on the way in, so the file's trip that points at driver 99 now points
        // at 102.
        QCOMPARE(target.scalar(u"select Id_Sofer from IstoricCurse where id = 7"_s).toInt(), 99 + 3);
        QCOMPARE(target.count(u"Soferi"_s, u"ID > 3 and Id_firma > 2"_s), 3);
        QCOMPARE(target.count(u"FisaMasina"_s, u"id_masina > 3"_s), 3);
        QCOMPARE(target.scalar(u"select SerialNumber from Masini M join Istoric I on I.nrauto = M.id where I.EventID = 8"_s).toString(),
                 QString(u"B-120-OCT"_s));
    }
};

QTEST_GUILESS_MAIN(TestFleetCsv)
#include "tst_fleetcsv.moc"
