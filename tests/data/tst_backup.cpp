// Copies of the database: one per day at the first start, the newest kept, a damaged file
// reported at start with the newest good copy and how to restore it, restoring a copy.
#include <data/backup.h>
#include <fleetfixture.h>
#include <testdatabase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Each test time is day d of one fixed month at the given hour, 08:00 by default; day(1) and
// day(1, 17) fall on the same date, which is how the once-a-day rule is tested.
QDateTime day(int d, int hour = 8) { return QDateTime(QDate(2026, 12, d), QTime(hour, 0)); }

// Keeps only the file names, so the expected list does not depend on the temporary directory the
// copies live in.
QStringList names(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out.append(QFileInfo(p).fileName());
    return out;
}

// Counts the Firme rows in the file at path through a separate connection named peek; returns -1
// when the file does not open or the query fails, so a bad restore shows as a mismatch rather than
// a crash.
int companiesIn(const QString& path)
{
    int n = -1;
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase, which Qt needs for the connection to be removed without a still-in-use
        // warning.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select count(*) from Firme")) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return n;
}

// Overwrites the pages after the first with garbage: the tables are there, their contents not.
void damagePages(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Starts one page in and writes 200 bytes at offset 8 of every later 4096-byte block that can
    // hold them: in a 12288-byte file the blocks at 4096 and 8192 are hit and the loop stops at
    // 12288.
    for (qint64 at = 4096; at + 200 < size; at += 4096) {
        f.seek(at + 8);
        f.write(QByteArray(200, '\x5a'));
    }
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // dailyCopy returns the new copy's path, or an empty string when that day already has a copy;
    // with 3 as the last argument, five days leave the three newest, which copies lists newest
    // first, each named after the time passed in.
    void oneCopyADayTheNewestKept()
    {
        TestDatabase db;
        fleet::load(db);
        QVERIFY(!backup::dailyCopy(db.path(), day(1), 3).isEmpty());
        QVERIFY(backup::dailyCopy(db.path(), day(1, 17), 3).isEmpty()); // the same day: no second copy
        for (int d = 2; d <= 5; ++d)
            QVERIFY(!backup::dailyCopy(db.path(), day(d), 3).isEmpty());
        QCOMPARE(names(backup::copies(db.path())),
                 (QStringList{u"baza-2026-12-05-080000.sqlite"_s, u"baza-2026-12-04-080000.sqlite"_s, u"baza-2026-12-03-080000.sqlite"_s}));
        // An empty damage() result means the copy checks out; requireOdexDatabase throws on a bad
        // file, so getting through the loop is the check.
        for (const QString& copy : backup::copies(db.path())) {
            QCOMPARE(backup::damage(copy), QString());
            backup::requireOdexDatabase(copy);
        }
    }

    // The copy is taken between begin and commit on the same file, and must still pass both
    // checks, whatever becomes of the uncommitted row.
    void copyWhileTheFileIsOpenForWriting()
    {
        TestDatabase db;
        fleet::load(db);
        db.exec(u"begin"_s);
        db.exec(u"insert into Firme (Denumire) values ('Neterminata')"_s);
        const QString copy = QDir(QFileInfo(db.path()).path()).filePath(u"copie.sqlite"_s);
        backup::copyDatabase(db.path(), copy);
        db.exec(u"commit"_s);
        QCOMPARE(backup::damage(copy), QString());
        backup::requireOdexDatabase(copy);
    }

    void notAnOdexDatabaseIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        QTest::newRow("text") << QByteArray("Denumire;CUI\n") << "nu este o baza de date SQLite";
        // An empty file is an empty SQLite database with no tables, so the reason names the
        // missing ones.
        QTest::newRow("empty SQLite file") << QByteArray() << "lipsesc tabelele Masini, Istoric";
    }
    void notAnOdexDatabaseIsNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"alta.sqlite"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The message must carry the path, the general rejection and the reason from the data row.
        try {
            backup::requireOdexDatabase(path);
            QFAIL("accepted");
        } catch (const std::runtime_error& e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.contains(path) && text.contains(QLatin1String("nu este o baza de date Odex")) && text.contains(why),
                     qPrintable(text));
        }
    }

    // Keeping 14 copies means none is dropped here; the day-3 copy and the database are both
    // damaged, so the message must offer the restore command for the day-2 copy and never mention
    // the day-3 one.
    void damageAtStartNamesTheNewestGoodCopy()
    {
        TestDatabase db;
        fleet::load(db);
        QCOMPARE(backup::startupDamageMessage(db.path()), QString());
        backup::dailyCopy(db.path(), day(1), 14);
        const QString good = backup::dailyCopy(db.path(), day(2), 14);
        // A newer copy that is itself damaged is passed over.
        const QString bad = backup::dailyCopy(db.path(), day(3), 14);
        damagePages(bad);
        damagePages(db.path());

        const QString message = backup::startupDamageMessage(db.path());
        QVERIFY2(message.contains(QLatin1String("este deteriorata")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("odexctl restore %1").arg(good)), qPrintable(message));
        QVERIFY(!message.contains(bad));
    }

    void restoreKeepsTheCurrentFileAside()
    {
        TestDatabase db;
        fleet::load(db);
        const QString copy = backup::dailyCopy(db.path(), day(1), 14);
        db.exec(u"delete from Firme"_s);
        QCOMPARE(db.count(u"Firme"_s), 0);
        QFile current(db.path());
        QVERIFY(current.open(QIODevice::ReadOnly));
        const QByteArray before = current.readAll();
        current.close();

        // restoreDatabase returns where the current file was moved; it must hold that file's bytes
        // as they were just before, with Firme emptied, while the database path again holds the
        // copy with its 2 companies.
        const QString aside = backup::restoreDatabase(copy, db.path(), day(2));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        QCOMPARE(companiesIn(db.path()), 2);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
