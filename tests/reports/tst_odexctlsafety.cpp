// odexctl on bad input: a PDF that cannot be written is an error (exit 1, nothing claimed), a
// period that ends before it starts and a file that is not an Odex database are refused by name;
// backup and restore of the database.
#include <fleetfixture.h>
#include <odexctlrun.h>
#include <testdatabase.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// If ODEX_SOURCE_DIR is unset, the result starts at the root, e.g. "/reports/Rapoarte/masini.prt".
QString source(const QString& relative) { return qEnvironmentVariable("ODEX_SOURCE_DIR") + u'/' + relative; }

// The companies of the database file at `path`.
QStringList companies(const QString& path)
{
    // The names of the Firme table, ordered by ID. The result is empty when the file cannot be
    // opened.
    QStringList out;
    {
        // A named connection "peek" is used so the default connection is left alone. The inner
        // block destroys db and the query before removeDatabase, which Qt requires to remove the
        // connection cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("select Denumire from Firme order by ID"));
            while (q.next())
                out.append(q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return out;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be read gives an empty array, so it compares equal to an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestOdexctlSafety : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    QTemporaryDir m_out;

private slots:
    void initTestCase() { fleet::load(m_db); }

    void unwritablePdfIsAnError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Writing to /dev/full always fails with "no space left". Both commands must exit with 1,
        // name the path and print nothing on standard output, so no success is claimed.
        QTest::newRow("report") << QStringList{u"report"_s, u"masini"_s, u"--db"_s, m_db.path(), u"--pdf"_s, u"/dev/full"_s};
        // render takes a template file from the source tree instead of a database.
        QTest::newRow("render") << QStringList{u"render"_s, source(u"reports/Rapoarte/masini.prt"_s), u"--pdf"_s, u"/dev/full"_s};
    }
    void unwritablePdfIsAnError()
    {
        QFETCH(QStringList, arguments);
        const OdexctlRun run = odexctl(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QLatin1String("/dev/full")), qPrintable(run.errors));
        QVERIFY2(run.output.isEmpty(), qPrintable(run.output));
    }

    void periodEndingBeforeItStartsIsRefused()
    {
        const QString pdf = m_out.filePath(u"gol.pdf"_s);
        // --from is later than --to.
        const OdexctlRun run = odexctl({u"report"_s, u"istoricparcmasini"_s, u"--from"_s, u"31.03.2008"_s, u"--to"_s, u"01.03.2008"_s, u"--db"_s,
                                        m_db.path(), u"--pdf"_s, pdf});
        QVERIFY(run.exitCode != 0);
        // The error must name both dates as they were given.
        QVERIFY2(run.errors.contains(QLatin1String("31.03.2008")) && run.errors.contains(QLatin1String("01.03.2008")),
                 qPrintable(run.errors));
        QVERIFY(!QFile::exists(pdf));
    }

    void fileWithoutTheTablesIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty file opens in SQLite as an empty database, so this row reaches the
        // missing-tables case. The text row is not SQLite at all.
        QTest::newRow("SQLite without the tables") << QByteArray();
        QTest::newRow("text") << QByteArray("nu sunt o baza de date\n");
    }
    void fileWithoutTheTablesIsNamed()
    {
        QFETCH(QByteArray, content);
        // The file name comes from the data tag with spaces turned into dashes, e.g.
        // alta-SQLite-without-the-tables.sqlite.
        const QString file = m_out.filePath(QStringLiteral("alta-%1.sqlite").arg(QLatin1String(QTest::currentDataTag())).replace(u' ', u'-'));
        {
            // The block closes the file before odexctl opens it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const OdexctlRun run = odexctl({u"report"_s, u"masini"_s, u"--db"_s, file, u"--pdf"_s, m_out.filePath(u"x.pdf"_s)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(file), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QLatin1String("nu este o baza de date Odex")), qPrintable(run.errors));
    }

    void backupAndRestore()
    {
        QTemporaryDir dir;
        // The live database sits in a db subdirectory. Backups without --to go into db/copii, and
        // restore puts the replaced file aside in db.
        QVERIFY(QDir(dir.path()).mkpath(u"db"_s));
        const QString live = dir.filePath(u"db/baza.sqlite"_s);
        // The test works on a copy, so m_db stays unchanged for the comparison at the end.
        QVERIFY(QFile::copy(m_db.path(), live));

        const QString copy = dir.filePath(u"copie.sqlite"_s);
        // With --to, the backup goes to the given path, and the output names it.
        OdexctlRun run = odexctl({u"backup"_s, u"--db"_s, live, u"--to"_s, copy});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(run.output.contains(copy));
        run = odexctl({u"backup"_s, u"--db"_s, live});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // Without --to, exactly one file lands in db/copii.
        QCOMPARE(QDir(dir.filePath(u"db/copii"_s)).entryList(QDir::Files).size(), 1);

        // A file that is not an Odex database is refused; the database stays as it was.
        const QByteArray before = bytes(live);
        const QString text = dir.filePath(u"text.sqlite"_s);
        QFile t(text);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("nu sunt o baza de date\n");
        t.close();
        // Restoring from a text file exits with 1 and names that file; the live bytes must be
        // unchanged.
        run = odexctl({u"restore"_s, text, u"--db"_s, live});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(text), qPrintable(run.errors));
        QCOMPARE(bytes(live), before);

        // The copy comes back; the database that was there is kept aside.
        TestDatabase changed;
        // The extra company makes the changed database's company list differ from m_db's.
        changed.exec(u"insert into Firme (Denumire) values ('Dupa copie')"_s);
        QVERIFY(QFile::remove(live));
        QVERIFY(QFile::copy(changed.path(), live));
        const QByteArray changedBytes = bytes(live);
        // The restore brings back the backup of the m_db copy.
        run = odexctl({u"restore"_s, copy, u"--db"_s, live});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        // The replaced file is kept as baza-inainte-de-restaurare-*.sqlite, byte for byte the
        // changed database.
        const QStringList aside = QDir(dir.filePath(u"db"_s)).entryList({u"baza-inainte-de-restaurare-*.sqlite"_s}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(bytes(dir.filePath(u"db/"_s + aside.first())), changedBytes);
        // The live database now lists m_db's companies and not the changed ones.
        QCOMPARE(companies(live), companies(m_db.path()));
        QVERIFY(companies(live) != companies(changed.path()));
    }
};

QTEST_GUILESS_MAIN(TestOdexctlSafety)
#include "tst_odexctlsafety.moc"
