// The command line of odexctl: help, version, exit codes, results on standard output and
// messages on standard error, errors naming the paths given, and the CSV commands end to end.
#include <fleetfixture.h>
#include <odexctlrun.h>
#include <testdatabase.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The six subcommands: the general help must list each of them, and each must answer its own
// --help.
const QStringList commands{u"init-db"_s, u"demo-data"_s, u"export"_s, u"import"_s, u"render"_s, u"report"_s};

} // namespace

// odexctl() returns the exit code, the standard output text as output and the standard error text
// as errors. Exit code 2 is checked for malformed command lines and 1 for operations that fail.
class TestOdexctl : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each command must appear in the help as a line item, with two spaces before it and one
    // after. The codes 0, 1 and 2 appear padded by two spaces on each side. Each command's own
    // help begins with "Folosire: odexctl " and the command name.
    void helpAndVersion()
    {
        const OdexctlRun help = odexctl({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.errors.isEmpty());
        for (const QString& command : commands)
            QVERIFY2(help.output.contains(u"  "_s + command + u" "_s), qPrintable(help.output));
        for (const char* code : {"  0  ", "  1  ", "  2  "})
            QVERIFY(help.output.contains(QString::fromUtf8(code)));
        for (const QString& command : commands) {
            const OdexctlRun commandHelp = odexctl({command, u"--help"_s});
            QCOMPARE(commandHelp.exitCode, 0);
            QVERIFY2(commandHelp.output.startsWith(u"Folosire: odexctl "_s + command), qPrintable(commandHelp.output));
        }
        const OdexctlRun version = odexctl({u"--version"_s});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.output.startsWith(u"odexctl (Odex) "_s));
    }

    void badCommandLinesExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << "lipseste comanda";
        QTest::newRow("unknown command") << QStringList{u"exporta"_s} << "comanda necunoscuta: exporta";
        QTest::newRow("unknown option") << QStringList{u"export"_s, u"d"_s, u"--bogus"_s} << "optiune necunoscuta: --bogus";
        QTest::newRow("missing directory") << QStringList{u"import"_s} << "lipseste un argument";
        QTest::newRow("option without value") << QStringList{u"init-db"_s, u"--db"_s} << "lipseste valoarea pentru --db";
        QTest::newRow("unknown encoding") << QStringList{u"import"_s, u"d"_s, u"--encoding"_s, u"ebcdic"_s} << "codificare necunoscuta";
        QTest::newRow("bad seed") << QStringList{u"demo-data"_s, u"--seed"_s, u"x"_s} << "--seed";
    }
    // Every malformed line must exit with 2, print nothing on standard output, and name the
    // problem on standard error. The "bad seed" row only requires the option name to appear.
    void badCommandLinesExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const OdexctlRun run = odexctl(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.output.isEmpty());
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    }

    void errorsNameThePathGiven()
    {
        // stricat.sqlite holds 4096 bytes of 'x', so the file exists but is not a database.
        // lipsa.sqlite is never created. Both are given as relative names, with m_dir's path
        // passed to odexctl().
        QFile bad(m_dir.filePath(u"stricat.sqlite"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        for (const QStringList& arguments : {QStringList{u"report"_s, u"masini"_s, u"--db"_s, u"stricat.sqlite"_s, u"--pdf"_s, u"r.pdf"_s},
                                             QStringList{u"export"_s, u"out"_s, u"--db"_s, u"stricat.sqlite"_s},
                                             QStringList{u"import"_s, u"out"_s, u"--db"_s, u"lipsa.sqlite"_s}}) {
            const OdexctlRun run = odexctl(arguments, m_dir.path());
            QCOMPARE(run.exitCode, 1);
            QVERIFY(run.output.isEmpty());
            // The error must quote the path exactly as written after --db, and must contain no
            // path with "/odexctl-" in it.
            QVERIFY2(run.errors.contains(arguments[arguments.indexOf(u"--db"_s) + 1]), qPrintable(run.errors));
            QVERIFY2(!run.errors.contains(u"/odexctl-"_s), qPrintable(run.errors));
        }
    }

    // The fleet fixture gives Istoric 4 rows and Masini 3. A dry run writes nothing. The first
    // import succeeds, while a second import into the now populated database exits with 1 and
    // points to --append. After the appended import the database holds 3 + 3 = 6 cars, which
    // demo-data names when it refuses.
    void exportsAndImportsTables()
    {
        TestDatabase source;
        fleet::load(source);
        const QString dir = m_dir.filePath(u"tabele"_s);
        const OdexctlRun exported = odexctl({u"export"_s, dir, u"--db"_s, source.location()});
        QCOMPARE(exported.exitCode, 0);
        QVERIFY2(exported.output.contains(dir + u"/Istoric.csv: 4 randuri"_s), qPrintable(exported.output));

        const QString target = m_dir.filePath(u"tinta.sqlite"_s);
        QCOMPARE(odexctl({u"init-db"_s, u"--db"_s, target}).exitCode, 0);
        const OdexctlRun dryRun = odexctl({u"import"_s, dir, u"--db"_s, target, u"--dry-run"_s});
        QCOMPARE(dryRun.exitCode, 0);
        QVERIFY(dryRun.output.contains(u"nu s-a scris nimic"_s));
        const OdexctlRun imported = odexctl({u"import"_s, dir, u"--db"_s, target});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.output.contains(u"Masini: 3 randuri"_s), qPrintable(imported.output));
        // Again: the database has cars now.
        const OdexctlRun refused = odexctl({u"import"_s, dir, u"--db"_s, target});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errors.contains(u"--append"_s), qPrintable(refused.errors));
        QCOMPARE(odexctl({u"import"_s, dir, u"--db"_s, target, u"--append"_s}).exitCode, 0);
        const OdexctlRun demo = odexctl({u"demo-data"_s, u"--db"_s, target});
        QCOMPARE(demo.exitCode, 1);
        QVERIFY2(demo.errors.contains(u"6 masini"_s), qPrintable(demo.errors));

        // A bad value: reported at its place on standard error, nothing stored.
        QFile trips(dir + u"/IstoricCurse.csv"_s);
        QVERIFY(trips.open(QIODevice::ReadOnly));
        QByteArray bytes = trips.readAll();
        trips.close();
        QVERIFY(trips.open(QIODevice::WriteOnly | QIODevice::Truncate));
        trips.write(bytes.replace("Ploiesti", "Ploiesti\",x"));
        trips.close();
        // A fresh empty database is used so that the refusal for existing cars cannot hide the
        // parse error.
        const QString empty = m_dir.filePath(u"goala.sqlite"_s);
        QCOMPARE(odexctl({u"init-db"_s, u"--db"_s, empty}).exitCode, 0);
        const OdexctlRun broken = odexctl({u"import"_s, dir, u"--db"_s, empty});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY(broken.output.isEmpty());
        QVERIFY2(broken.errors.contains(dir + u"/IstoricCurse.csv:5:"_s), qPrintable(broken.errors));
        QVERIFY2(broken.errors.contains(u"nu a fost modificata"_s), qPrintable(broken.errors));
    }

    // On the test backend (an SQLite file, or a PostgreSQL URL): export, import into an empty
    // database, export again to the same bytes; the deadlines go along; after --append the
    // database still numbers new rows after the largest key.
    void roundTripOnTheDatabaseGiven()
    {
        TestDatabase source;
        fleet::load(source);
        // The extra deadline row carries a fractional cost and a note containing double quotes, so
        // the round trip also covers CSV quoting and decimals.
        source.exec(u"insert into Termene (id, id_masina, Tip, DataScadenta, Cost, Nota, Efectuat) "
                    "values (4, 1, 'ITP', '2009-05-01 00:00:00', 185.5, 'statia \"Nord\"', true)"_s);
        source.keysInserted();
        const QString first = m_dir.filePath(u"prima"_s);
        QCOMPARE(odexctl({u"export"_s, first, u"--db"_s, source.location()}).exitCode, 0);

        TestDatabase target;
        const OdexctlRun imported = odexctl({u"import"_s, first, u"--db"_s, target.location()});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.output.contains(u"Termene: 1 randuri"_s), qPrintable(imported.output + imported.errors));
        const QString second = m_dir.filePath(u"a-doua"_s);
        QCOMPARE(odexctl({u"export"_s, second, u"--db"_s, target.location()}).exitCode, 0);
        // Byte equality of all seven tables' CSV files shows that one import followed by an export
        // loses or changes nothing.
        for (const QString& table : {u"Firme"_s, u"Soferi"_s, u"Masini"_s, u"Istoric"_s, u"FisaMasina"_s, u"IstoricCurse"_s, u"Termene"_s}) {
            QFile a(first + u"/"_s + table + u".csv"_s), b(second + u"/"_s + table + u".csv"_s);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }

        QCOMPARE(odexctl({u"import"_s, first, u"--db"_s, target.location(), u"--append"_s}).exitCode, 0);
        const QList<QPair<QString, QString>> newRows{{u"Masini"_s, u"insert into Masini (SerialNumber) values ('NOU')"_s},
                                                     {u"Termene"_s, u"insert into Termene (Tip) values ('RCA')"_s}};
        // After --append, a row inserted without an id must get the largest id plus one. If the
        // largest Masini id were 6, the new car must get 7.
        for (const auto& [table, insert] : newRows) {
            const int largest = target.scalar(u"select max(id) from "_s + table).toInt();
            target.exec(insert);
            QCOMPARE(target.scalar(u"select max(id) from "_s + table).toInt(), largest + 1);
        }
    }
};

// Runs without a widget application, since these tests only drive odexctl and read files.
QTEST_GUILESS_MAIN(TestOdexctl)
#include "tst_odexctl.moc"
