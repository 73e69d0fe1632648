// Writes that the database refuses: held by another program (busy) or without room (a full disk,
// simulated with PRAGMA max_page_count). The user reads a Romanian message, the row stays in
// edit so that it can be saved again, and nothing is written by halves.
#include <data/consum.h>
#include <data/dm.h>
#include <data/storeerrors.h>
#include <dataset/error.h>
#include <testdatabase.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two cars; car 1 has a refuelling and a second one whose figures are not worked out yet.
struct Fixture {
    // Created with the fixture rows; the data module is opened only later, so tests can fill pages
    // first.
    TestDatabase db;
    std::unique_ptr<Tdm> module;

    // Car 1's second refuelling is at 10412 km against 10000 before, so a recalculation gives it a
    // distance of 412.
    Fixture()
    {
        db.exec(u"insert into Firme (ID, Denumire) values (1, 'Transport Nord SRL')"_s);
        db.exec(u"insert into Masini (id, SerialNumber, SoldKM, SoldLitri, KmParcursi, Combustibil, KmParcursiTotal, "
                "Id_firma) values (1, 'CJ-01-AAA', 0, 0, 0, '', 0, 1), (2, 'CJ-02-BBB', 0, 0, 0, '', 0, 1)"_s);
        db.exec(u"insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, Prettotal) values "
                "(1, '2008-03-01 00:00:00', 40, 10000, 180.40), (1, '2008-03-05 00:00:00', 37, 10412, 185.50)"_s);
    }

    void open()
    {
        module = std::make_unique<Tdm>(db.baseDirectory());
        // DataModuleCreate has to follow construction before the module's datasets are used.
        module->DataModuleCreate();
    }

    // Fills the last page of `table` to the last byte, with the file's size limited to its
    // present number of pages: small rows made by `row(i)` while they fit, then the last of
    // them grown one character of `column` at a time.
    void fillLastPageOf(const QString& table, const std::function<QString(int)>& row, const QString& column)
    {
        // The limit is the present page count, so any write that needs a new page fails.
        const int pages = db.scalar(u"PRAGMA page_count"_s).toInt();
        db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        auto fits = [this](const QString& sql) {
            try {
                db.exec(sql);
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        };
        int rows = 0;
        // Inserts rows until one no longer fits; the 10000 cap stops the loop if the limit never
        // bites.
        while (rows < 10000 && fits(QStringLiteral("insert into %1 %2").arg(table, row(rows))))
            ++rows;
        int grown = 0;
        // Then lengthens the newest row one character at a time until even that does not fit;
        // coalesce starts a NULL column from an empty string.
        while (grown < 10000
               && fits(QStringLiteral("update %1 set %2 = coalesce(%2, '') || 'x' where rowid = (select max(rowid) from %1)")
                           .arg(table, column)))
            ++grown;
        // Both loops must have ended on a refused write, not on the cap, or the page is not known
        // to be full.
        QVERIFY(rows < 10000 && grown < 10000);
    }

    void limitTheModuleToThePages()
    {
        // SQLite keeps max_page_count per connection, so the limit set through db does not bind
        // the module's connection and is set again here.
        module->cnc.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar(u"PRAGMA page_count"_s).toInt()));
    }

    // Raises the module connection's limit so the writes that follow have room.
    void liftTheLimit() { module->cnc.execute(QStringLiteral("PRAGMA max_page_count = 1073741823")); }

    QString row(const QString& sql) const { return db.scalar(sql).toString(); }
    // Joins the car's computed columns into one string so a single comparison checks them all;
    // coalesce gives '-' because a NULL would make the whole concatenation NULL.
    QString carRow() const
    {
        return row(u"select SoldKM || '|' || SoldLitri || '|' || KmParcursi || '|' || Combustibil || '|' || "
                   "KmParcursiTotal || '|' || coalesce(Ultimaincarcare, '-') from Masini where id=1"_s);
    }
    // The refuelling at 10412 km is the one whose figures the recalculation fills.
    QString refuellingRow() const
    {
        return row(u"select coalesce(KmParcursi, '-') || '|' || coalesce(Consum100, '-') || '|' || "
                   "coalesce(Lei100, '-') || '|' || coalesce(Raport, '-') from Istoric where KmTotal = 10412"_s);
    }
    // SQLite's integrity_check answers exactly "ok" for an intact file.
    void verifyIntact() const { QCOMPARE(db.scalar(u"PRAGMA integrity_check"_s).toString(), QStringLiteral("ok")); }
};

// Returns the error of a failed post, or an error with the text "no error" when the post succeeds,
// so callers can check the kind and the text.
ds::Error postFailure(ds::Dataset& d)
{
    try {
        d.post();
    } catch (const ds::Error& e) {
        return e;
    }
    return ds::Error(QStringLiteral("no error"));
}

// Same pattern for a whole recalculation of consumption.
ds::Error recalculationFailure(Tdm& dm)
{
    try {
        consum::recalculeaza(dm);
    } catch (const ds::Error& e) {
        return e;
    }
    return ds::Error(QStringLiteral("no error"));
}

} // namespace

class TestStoreFailures : public QObject {
    Q_OBJECT

private slots:
    void busyDatabaseKeepsTheRowInEdit()
    {
        Fixture f;
        f.open();
        // A second connection to the same file stands for the other program.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(f.db.path());
        QVERIFY(other.open());
        {
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes the write lock at once, so the module's insert is refused as
            // busy.
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

            ds::Dataset& firme = *f.module->adoFirma;
            firme.insert();
            f.module->field(QStringLiteral("adoFirmaDenumire")).setValue(QStringLiteral("Logistica Sud SRL"));
            const ds::Error e = postFailure(firme);
            QCOMPARE(e.kind(), ds::Error::Kind::Busy);
            const QString text = storeErrorText(e);
            QVERIFY2(text.contains(QLatin1String("folosita de alt program")), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("inca in editare")), qPrintable(text));
            // The row stays in insert state, with its value, so the user can save it again.
            QCOMPARE(firme.state(), ds::State::Insert);

            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
            // With the lock released the same pending row posts; Firme then holds the fixture's
            // firm and this one.
            firme.post();
            QCOMPARE(firme.state(), ds::State::Browse);
            QCOMPARE(f.db.count(u"Firme"_s), 2);
        }
        // The handle is closed and emptied before removeDatabase, otherwise Qt reports the
        // connection as still in use.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    void fullDiskWhilePostingARefuelling()
    {
        Fixture f;
        f.open();
        // Refuellings can now be posted only while they fit in the pages the file already has.
        f.limitTheModuleToThePages();
        ds::Dataset& istoric = *f.module->adoIstoric;
        const int before = f.db.count(u"Istoric"_s);
        int posted = 0;
        ds::Error failure(QStringLiteral("no error"));
        // Posts refuellings until one is refused; posted counts the ones written, and the cap of
        // 5000 bounds the loop.
        for (; posted < 5000; ++posted) {
            istoric.insert();
            f.module->field(QStringLiteral("adoIstoricDataAlimentarii")).setValue(QDateTime(QDate(2008, 4, 1), QTime()));
            f.module->field(QStringLiteral("adoIstoricCantitateComb")).setValue(30);
            // Each refuelling gets its own reading, 11000 plus the count.
            f.module->field(QStringLiteral("adoIstoricKmTotal")).setValue(11000 + posted);
            failure = postFailure(istoric);
            if (failure.text() != QLatin1String("no error"))
                break;
        }
        QCOMPARE(failure.kind(), ds::Error::Kind::Full);
        const QString text = storeErrorText(failure);
        QVERIFY2(text.contains(QLatin1String("Nu mai este loc pe disc")), qPrintable(text));
        QCOMPARE(istoric.state(), ds::State::Insert);
        // Every earlier post is kept and the refused one is not written at all.
        QCOMPARE(f.db.count(u"Istoric"_s), before + posted);
        f.verifyIntact();

        f.liftTheLimit();
        // After the limit is lifted the same pending row posts without being entered again.
        istoric.post();
        QCOMPARE(f.db.count(u"Istoric"_s), before + posted + 1);
        f.verifyIntact();
    }

    // The full page is the refuelling's (its figures do not fit) or the car's (the refuelling is
    // written, then the car cannot be): either way the file keeps both rows as they were.
    void fullDiskDuringTheRecalculation_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("refuelling page full") << "Istoric";
        QTest::newRow("car page full") << "Masini";
    }
    void fullDiskDuringTheRecalculation()
    {
        QFETCH(QString, table);
        Fixture f;
        // A full Istoric page makes the refuelling's update fail; a full Masini page lets the
        // refuelling through and stops at the car.
        if (table == QLatin1String("Istoric"))
            f.fillLastPageOf(table, [](int) { return QStringLiteral("(nrauto) values (2)"); }, QStringLiteral("Nrbon"));
        else
            f.fillLastPageOf(table, [](int i) { return QStringLiteral("(SerialNumber) values ('F%1')").arg(i); },
                             QStringLiteral("Comentariu"));
        // The module opens only after the page is full, on a file already at its limit.
        f.open();
        f.limitTheModuleToThePages();
        const QString carBefore = f.carRow();
        const QString refuellingBefore = f.refuellingRow();
        ds::Dataset& istoric = *f.module->adoIstoric;
        // Stands on the refuelling at 10412 km, the one the recalculation works on.
        istoric.last();

        const ds::Error e = recalculationFailure(*f.module);
        QCOMPARE(e.kind(), ds::Error::Kind::Full);
        QCOMPARE(f.carRow(), carBefore);
        QCOMPARE(f.refuellingRow(), refuellingBefore);
        f.verifyIntact();
        QCOMPARE(istoric.state(), ds::State::Edit);
        // The dataset still holds the computed 412 (10412 - 10000) in edit, though the file kept
        // the old values.
        QCOMPARE(f.module->field(QStringLiteral("adoIstoricKmParcursi")).asInteger(), 412);
        // The car dataset is not left in edit after the failure.
        QVERIFY(!f.module->adoCar->isEditing());

        f.liftTheLimit();
        // Drops the pending edit so the recalculation starts from the stored row.
        istoric.cancel();
        consum::recalculeaza(*f.module);
        // With room again the stored distance becomes 412 and the car's figures change.
        QCOMPARE(f.refuellingRow().section(u'|', 0, 0), QStringLiteral("412"));
        QVERIFY(f.carRow() != carBefore);
        f.verifyIntact();
    }
};

QTEST_GUILESS_MAIN(TestStoreFailures)
#include "tst_storefailures.moc"
