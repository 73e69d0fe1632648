// odexctl copy-db: the test fleet from an SQLite file to a PostgreSQL database and back to a new
// file, keys kept; every report reads the same on all three. A target with rows is refused.
#include <fleetfixture.h>
#include <odexctlrun.h>
#include <testbackend.h>
#include <testdatabase.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QList<QStringList> Reports{
    {u"masini"_s},
    {u"istoricmasini"_s, u"--car"_s, u"CJ-12-ABC"_s},
    {u"istoricparcmasini"_s, u"--from"_s, u"01.03.2008"_s, u"--to"_s, u"31.03.2008"_s},
    {u"cursa"_s, u"--car"_s, u"CJ-12-ABC"_s, u"--from"_s, u"01.03.2008"_s, u"--to"_s, u"31.03.2008"_s},
};

} // namespace

class TestCopyDb : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    // The text of every report over one database.
    QStringList reportTexts(const QString& database)
    {
        QStringList texts;
        for (const QStringList& report : Reports) {
            const QString pdf = m_out.filePath(report.first() + u".pdf"_s);
            const OdexctlRun run = odexctl(QStringList{u"report"_s} + report + QStringList{u"--db"_s, database, u"--pdf"_s, pdf});
            if (run.exitCode != 0)
                throw std::runtime_error(run.errors.toStdString());
            // The header prints the time the report was made: the one thing that differs.
            texts << pdfText(pdf).replace(QRegularExpression(u"\\b\\d\\d:\\d\\d:\\d\\d\\b"_s), u"hh:mm:ss"_s);
        }
        return texts;
    }

private slots:
    void copiesBothWaysKeepingEveryReport()
    {
        qunsetenv("ODEX_TEST_BACKEND");
        TestDatabase source;   // an SQLite file
        QVERIFY(!source.postgres());
        fleet::load(source);
        const QString server = QStringLiteral("odex_copy_") + QUuid::createUuid().toString(QUuid::Id128);
        testbackend::createServerDatabase(server);
        const QString serverUrl = testbackend::databaseUrl(server);
        const QString back = m_out.filePath(u"inapoi.sqlite"_s);
        try {
            OdexctlRun run = odexctl({u"init-db"_s, u"--db"_s, serverUrl});
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

            run = odexctl({u"copy-db"_s, u"--from"_s, source.path(), u"--to"_s, serverUrl});
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors + run.output));
            QVERIFY2(run.output.contains(u"Istoric.Prettotal: suma: 791.6000 / 791.6000"_s), qPrintable(run.output));
            QVERIFY2(run.output.contains(u"IstoricCurse: randuri: 4 / 4"_s), qPrintable(run.output));

            run = odexctl({u"copy-db"_s, u"--from"_s, serverUrl, u"--to"_s, back});
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors + run.output));

            const QStringList original = reportTexts(source.path());
            QCOMPARE(reportTexts(serverUrl), original);
            QCOMPARE(reportTexts(back), original);

            // A target that holds rows is refused, and left as it was.
            run = odexctl({u"copy-db"_s, u"--from"_s, source.path(), u"--to"_s, serverUrl});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errors.contains(u"nu este goala"_s), qPrintable(run.errors));
            QCOMPARE(reportTexts(serverUrl), original);

            // New rows on the copy get keys after the copied ones.
            ds::Connection copy;
            copy.openServer(serverUrl);
            copy.execute(u"insert into Masini (SerialNumber) values ('NOU')"_s);
        } catch (...) {
            testbackend::dropServerDatabase(server);
            throw;
        }
        testbackend::dropServerDatabase(server);
    }
};

QTEST_GUILESS_MAIN(TestCopyDb)
#include "tst_copydb.moc"
