// The command line of odexctl: help, version, exit codes, results on standard output and
// messages on standard error, errors naming the paths given, and the CSV commands end to end.
#include <fleetfixture.h>
#include <testdatabase.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

Run odexctl(const QStringList& arguments, const QString& workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/odexctl"), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

const QStringList commands{"init-db", "demo-data", "export", "import", "render", "report"};

} // namespace

class TestOdexctl : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void helpAndVersion()
    {
        const Run help = odexctl({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.errors.isEmpty());
        for (const QString& command : commands)
            QVERIFY2(help.output.contains("  " + command + " "), qPrintable(help.output));
        for (const char* code : {"  0  ", "  1  ", "  2  "})
            QVERIFY(help.output.contains(code));
        for (const QString& command : commands) {
            const Run commandHelp = odexctl({command, "--help"});
            QCOMPARE(commandHelp.exitCode, 0);
            QVERIFY2(commandHelp.output.startsWith("Folosire: odexctl " + command), qPrintable(commandHelp.output));
        }
        const Run version = odexctl({"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.output.startsWith("odexctl (Odex) "));
    }

    void badCommandLinesExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << "lipseste comanda";
        QTest::newRow("unknown command") << QStringList{"exporta"} << "comanda necunoscuta: exporta";
        QTest::newRow("unknown option") << QStringList{"export", "d", "--bogus"} << "optiune necunoscuta: --bogus";
        QTest::newRow("missing directory") << QStringList{"import"} << "lipseste un argument";
        QTest::newRow("option without value") << QStringList{"init-db", "--db"} << "lipseste valoarea pentru --db";
        QTest::newRow("unknown encoding") << QStringList{"import", "d", "--encoding", "ebcdic"} << "codificare necunoscuta";
        QTest::newRow("bad seed") << QStringList{"demo-data", "--seed", "x"} << "--seed";
    }
    void badCommandLinesExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = odexctl(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.output.isEmpty());
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    }

    void errorsNameThePathGiven()
    {
        QFile bad(m_dir.filePath("stricat.sqlite"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        for (const QStringList& arguments : {QStringList{"report", "masini", "--db", "stricat.sqlite", "--pdf", "r.pdf"},
                                             QStringList{"export", "out", "--db", "stricat.sqlite"},
                                             QStringList{"import", "out", "--db", "lipsa.sqlite"}}) {
            const Run run = odexctl(arguments, m_dir.path());
            QCOMPARE(run.exitCode, 1);
            QVERIFY(run.output.isEmpty());
            QVERIFY2(run.errors.contains(arguments[arguments.indexOf("--db") + 1]), qPrintable(run.errors));
            QVERIFY2(!run.errors.contains("/odexctl-"), qPrintable(run.errors));
        }
    }

    void exportsAndImportsTables()
    {
        TestDatabase source;
        fleet::load(source);
        const QString dir = m_dir.filePath("tabele");
        const Run exported = odexctl({"export", dir, "--db", source.location()});
        QCOMPARE(exported.exitCode, 0);
        QVERIFY2(exported.output.contains(dir + "/Istoric.csv: 4 randuri"), qPrintable(exported.output));

        const QString target = m_dir.filePath("tinta.sqlite");
        QCOMPARE(odexctl({"init-db", "--db", target}).exitCode, 0);
        const Run dryRun = odexctl({"import", dir, "--db", target, "--dry-run"});
        QCOMPARE(dryRun.exitCode, 0);
        QVERIFY(dryRun.output.contains("nu s-a scris nimic"));
        const Run imported = odexctl({"import", dir, "--db", target});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.output.contains("Masini: 3 randuri"), qPrintable(imported.output));
        // Again: the database has cars now.
        const Run refused = odexctl({"import", dir, "--db", target});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errors.contains("--append"), qPrintable(refused.errors));
        QCOMPARE(odexctl({"import", dir, "--db", target, "--append"}).exitCode, 0);
        const Run demo = odexctl({"demo-data", "--db", target});
        QCOMPARE(demo.exitCode, 1);
        QVERIFY2(demo.errors.contains("6 masini"), qPrintable(demo.errors));

        // A bad value: reported at its place on standard error, nothing stored.
        QFile trips(dir + "/IstoricCurse.csv");
        QVERIFY(trips.open(QIODevice::ReadOnly));
        QByteArray bytes = trips.readAll();
        trips.close();
        QVERIFY(trips.open(QIODevice::WriteOnly | QIODevice::Truncate));
        trips.write(bytes.replace("Ploiesti", "Ploiesti\",x"));
        trips.close();
        const QString empty = m_dir.filePath("goala.sqlite");
        QCOMPARE(odexctl({"init-db", "--db", empty}).exitCode, 0);
        const Run broken = odexctl({"import", dir, "--db", empty});
        QCOMPARE(broken.exitCode, 1);
        QVERIFY(broken.output.isEmpty());
        QVERIFY2(broken.errors.contains(dir + "/IstoricCurse.csv:5:"), qPrintable(broken.errors));
        QVERIFY2(broken.errors.contains("nu a fost modificata"), qPrintable(broken.errors));
    }

    // On the test backend (an SQLite file, or a PostgreSQL URL): export, import into an empty
    // database, export again to the same bytes; the deadlines go along; after --append the
    // database still numbers new rows after the largest key.
    void roundTripOnTheDatabaseGiven()
    {
        TestDatabase source;
        fleet::load(source);
        source.exec("insert into Termene (id, id_masina, Tip, DataScadenta, Cost, Nota, Efectuat) "
                    "values (4, 1, 'ITP', '2009-05-01 00:00:00', 185.5, 'statia \"Nord\"', true)");
        source.keysInserted();
        const QString first = m_dir.filePath("prima");
        QCOMPARE(odexctl({"export", first, "--db", source.location()}).exitCode, 0);

        TestDatabase target;
        const Run imported = odexctl({"import", first, "--db", target.location()});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.output.contains("Termene: 1 randuri"), qPrintable(imported.output + imported.errors));
        const QString second = m_dir.filePath("a-doua");
        QCOMPARE(odexctl({"export", second, "--db", target.location()}).exitCode, 0);
        for (const QString table : {"Firme", "Soferi", "Masini", "Istoric", "FisaMasina", "IstoricCurse", "Termene"}) {
            QFile a(first + "/" + table + ".csv"), b(second + "/" + table + ".csv");
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }

        QCOMPARE(odexctl({"import", first, "--db", target.location(), "--append"}).exitCode, 0);
        const QList<QPair<QString, QString>> newRows{{"Masini", "insert into Masini (SerialNumber) values ('NOU')"},
                                                     {"Termene", "insert into Termene (Tip) values ('RCA')"}};
        for (const auto& [table, insert] : newRows) {
            const int largest = target.scalar("select max(id) from " + table).toInt();
            target.exec(insert);
            QCOMPARE(target.scalar("select max(id) from " + table).toInt(), largest + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestOdexctl)
#include "tst_odexctl.moc"
