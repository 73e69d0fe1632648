// Kill -9 while posting: a helper posts companies and is killed at a random moment, several
// times over the same file. Every company it reported as posted is in the file and the file
// passes PRAGMA integrity_check.
#include <testdatabase.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

QSet<QString> companiesIn(const QString& path, QString& integrity)
{
    QSet<QString> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("select Denumire from Firme"));
            while (q.next())
                out.insert(q.value(0).toString());
            q.exec(QStringLiteral("PRAGMA integrity_check"));
            integrity = q.next() ? q.value(0).toString() : QStringLiteral("no answer");
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return out;
}

} // namespace

class TestDurability : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLosesNothingReported()
    {
        TestDatabase db;
        const int runs = 8;
        int reportedTotal = 0;
        for (int run = 0; run < runs; ++run) {
            QProcess writer;
            writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/durabilitywriter"),
                         {db.baseDirectory(), QStringLiteral("run%1").arg(run)});
            QVERIFY(writer.waitForStarted());
            // Let it post a while, then kill it in the middle of whatever it is doing.
            QVERIFY(writer.waitForReadyRead(30000));
            QTest::qWait(100 + int(QRandomGenerator::global()->bounded(400)));
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            const QStringList reported = QString::fromUtf8(writer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QVERIFY(!reported.isEmpty());
            QString integrity;
            const QSet<QString> present = companiesIn(db.path(), integrity);
            QCOMPARE(integrity, QStringLiteral("ok"));
            for (const QString& name : reported)
                QVERIFY2(present.contains(name), qPrintable(name));
            reportedTotal += int(reported.size());
        }
        qInfo("%d runs killed with SIGKILL, %d rows reported as posted, none lost", runs, reportedTotal);
    }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
