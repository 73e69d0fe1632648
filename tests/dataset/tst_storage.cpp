// The connection and what lands in the file: opening rules, synchronous writes, two programs on
// one file, nested transactions, exact currency, readable date-times.
#include "scratchdb.h"

#include <dataset/currency.h>
#include <dataset/error.h>
#include <dataset/shortdate.h>
#include <dataset/tabledataset.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

using ds::Currency;
using ds::FieldType;

namespace {

// Builds a field definition for the datasets below; `size` stays 0 unless given, and only the Text
// field `code` is given one (10).
ds::FieldDef def(const QString& name, FieldType type, int size = 0)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

} // namespace

class TestStorage : public QObject {
    Q_OBJECT

private slots:
    // Set before any test runs, so that "31.03.2008 23:59" in storedFormsReadInTheShell is read as
    // day, month, year.
    void initTestCase() { ds::shortdate::setFormat(u"dd.MM.yyyy"_s); }

    void missingOrBadFileFails();
    void writesAreSynchronousAndWaitForLocks();
    void secondProgramWaitsForTheLock();
    void transactionsNestAndRollBack();
    void currencyText_data();
    void currencyText();
    void currencyRoundTripThroughTheFile();
    void storedFormsReadInTheShell();
};

void TestStorage::missingOrBadFileFails()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"db/baza.sqlite"_s);
    ds::Connection c;
    try {
        // The file's folder does not exist either. The open must throw rather than create the
        // file, and the error text must name the path.
        c.open(missing);
        QFAIL("a missing file was opened");
    } catch (const ds::Error& e) {
        QVERIFY2(e.text().contains(missing), qPrintable(e.text()));
    }
    QVERIFY(!c.isOpen());
    QVERIFY(!QFile::exists(missing)); // never created

    const QString junk = dir.filePath(u"junk.sqlite"_s);
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes with no SQLite header, so the open must refuse the file instead of treating it as
    // a database.
    f.write(QByteArray(4096, 'j'));
    f.close();
    try {
        c.open(junk);
        QFAIL("a file that is no database was opened");
    } catch (const ds::Error& e) {
        QVERIFY2(e.text().contains(junk), qPrintable(e.text()));
    }
    // A failed open leaves the connection closed, which is why `c` can be reused for the third
    // open below.
    QVERIFY(!c.isOpen());

    // A path with characters that mean something in a URI opens the file it names.
    QVERIFY(QDir().mkpath(dir.filePath(u"a b#1?%20"_s)));
    const QString odd = dir.filePath(u"a b#1?%20/baza.sqlite"_s);
    // A copy of a scratch database, so the insert below proves that the real file with its
    // `parent` table was opened, not a new empty one.
    QVERIFY(QFile::copy(ScratchDb().path(), odd));
    c.open(odd);
    c.execute(u"INSERT INTO parent(code) VALUES ('odd')"_s);
    // path() must give back the string exactly as passed, not a decoded form.
    QCOMPARE(c.path(), odd);
}

void TestStorage::writesAreSynchronousAndWaitForLocks()
{
    ScratchDb db;
    QSqlQuery q(db.connection.database());
    QVERIFY(q.exec(u"PRAGMA synchronous"_s) && q.next());
    QCOMPARE(q.value(0).toInt(), 2); // FULL
    QVERIFY(q.exec(u"PRAGMA busy_timeout"_s) && q.next());
    // 5000 ms is how long a write waits for another connection's lock before failing;
    // secondProgramWaitsForTheLock relies on this wait.
    QCOMPARE(q.value(0).toInt(), 5000);
    // A second connection on the same file is not refused.
    ds::Connection second;
    second.open(db.path());
    second.execute(u"INSERT INTO parent(code) VALUES ('two')"_s);
    // Read through the first connection, so the row written by the second one must already be in
    // the file.
    QCOMPARE(db.column(u"SELECT code FROM parent"_s).value(0).toString(), QString(u"two"_s));
}

void TestStorage::secondProgramWaitsForTheLock()
{
    ScratchDb db;
    // The main thread writes only after the other connection holds the lock. Without this, its
    // insert could run first and never wait.
    std::promise<void> locked;
    std::thread other([&] {
        ds::Connection c; // another program: its own connection, holding a write lock a while
        c.open(db.path());
        // IMMEDIATE takes the write lock at once, not at the first write.
        c.execute(u"BEGIN IMMEDIATE"_s);
        c.execute(u"INSERT INTO parent(code) VALUES ('other')"_s);
        locked.set_value();
        // Held for 700 ms, well under the 5000 ms busy timeout, so the main write must wait rather
        // than fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        c.execute(u"COMMIT"_s);
    });
    locked.get_future().wait();
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    try {
        db.connection.execute(u"INSERT INTO parent(code) VALUES ('mine')"_s);
    } catch (const ds::Error&) {
        ok = false;
    }
    const qint64 waited = timer.elapsed();
    // Joined before any check. A failing QVERIFY returns from the function, and destroying a still
    // joinable std::thread calls std::terminate.
    other.join();
    QVERIFY2(ok, "the write failed instead of waiting for the lock");
    // 400 rather than 700 leaves room for the time between set_value and the timer start.
    QVERIFY2(waited >= 400, qPrintable(QString(u"waited only %1 ms"_s).arg(waited)));
    // `other` was inserted first, so it has the lower id even though it committed later.
    QCOMPARE(db.column(u"SELECT code FROM parent ORDER BY id"_s), (QVariantList{u"other"_s, u"mine"_s}));
}

void TestStorage::transactionsNestAndRollBack()
{
    ScratchDb db;
    auto insert = [&](const char* code) {
        db.connection.execute(QString(u"INSERT INTO parent(code) VALUES ('%1')"_s).arg(QString::fromUtf8(code)));
    };
    // The inner transaction throws and the outer one catches it. B is undone, while A and C
    // written around it are kept, so the inner level rolls back alone.
    db.connection.transaction([&] {
        insert("A");
        try {
            db.connection.transaction([&] {
                insert("B");
                throw ds::Error(u"inner fails"_s);
            });
        } catch (const ds::Error&) {
        }
        insert("C");
    });
    QCOMPARE(db.column(u"SELECT code FROM parent ORDER BY id"_s), (QVariantList{u"A"_s, u"C"_s}));
    // Here the inner transaction finishes without error, but the outer one throws afterwards. D
    // and E must both disappear, and the std::runtime_error must come out unchanged.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, db.connection.transaction([&] {
        insert("D");
        db.connection.transaction([&] { insert("E"); });
        throw std::runtime_error("outer fails");
    }));
    QCOMPARE(db.column(u"SELECT code FROM parent ORDER BY id"_s), (QVariantList{u"A"_s, u"C"_s}));
    // The connection works normally afterwards (no transaction left open).
    insert("F");
    // A second connection can write only if this connection left no transaction open. Otherwise
    // the write would wait out the busy timeout and throw.
    ds::Connection other;
    other.open(db.path());
    other.execute(u"INSERT INTO parent(code) VALUES ('G')"_s);
}

void TestStorage::currencyText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("shortest");
    QTest::addColumn<QString>("twoDecimals");
    // `raw` is the amount in ten-thousandths (185.5 → 1855000). `shortest` drops trailing zeros.
    // `twoDecimals` pads to two places but keeps extra places, as in -0.0001.
    QTest::newRow("plain") << "185.5" << qint64(1855000) << "185.5" << "185.50";
    // A comma is accepted as the decimal separator: 1234,50 → 12345000.
    QTest::newRow("comma") << "1234,50" << qint64(12345000) << "1234.5" << "1234.50";
    QTest::newRow("smallest negative") << "-0.0001" << qint64(-1) << "-0.0001" << "-0.0001";
    QTest::newRow("whole") << "12" << qint64(120000) << "12" << "12.00";
    // Fourteen integer digits and four decimals: eighteen nines in `raw`, which fits in qint64.
    QTest::newRow("largest") << "99999999999999.9999" << qint64(999999999999999999) << "99999999999999.9999"
                             << "99999999999999.9999";
    // Blanks around the number are ignored.
    QTest::newRow("blanks around") << " 7.25 " << qint64(72500) << "7.25" << "7.25";
}

void TestStorage::currencyText()
{
    QFETCH(QString, input);
    QFETCH(qint64, raw);
    QFETCH(QString, shortest);
    QFETCH(QString, twoDecimals);
    const Currency c = Currency::fromString(input);
    QCOMPARE(c.raw(), raw);
    QCOMPARE(c.toString(), shortest);
    QCOMPARE(c.toString(2), twoDecimals);
    // Refused: five decimals, letters, empty text, two points, a doubled sign, an exponent, and
    // sixteen integer digits.
    for (const char* bad : {"1.00001", "abc", "", "1.2.3", "--1", "1e5", "9999999999999999"})
        QVERIFY_THROWS_EXCEPTION(ds::Error, Currency::fromString(QString::fromUtf8(bad)));
    // Halves go to the even neighbour.
    QCOMPARE(Currency::fromDouble(0.00125).raw(), qint64(12)); // 12.5 ten-thousandths, as a double just below
    // 2.5 ten-thousandths goes down to 2 and 3.5 goes up to 4, both to the even neighbour.
    QCOMPARE(Currency::fromDouble(2.5 / 10000).raw(), qint64(2));
    QCOMPARE(Currency::fromDouble(3.5 / 10000).raw(), qint64(4));
}

void TestStorage::currencyRoundTripThroughTheFile()
{
    const QStringList values = {
        u"99999999999999.9999"_s, u"-99999999999999.9999"_s, u"-0.0001"_s, u"0.0001"_s, u"0.3"_s, u"0.1"_s,
        u"12345678901.2345"_s, u"123456789012.3456"_s, u"100000000000000"_s, u"-100000000000000"_s,
        u"185.5"_s, u"0"_s, u"1"_s, u"45.02"_s, u"1234567890123.4567"_s,
    };
    ScratchDb db;
    ds::TableDataset d(db.connection, u"d"_s, u"parent"_s, {def(u"code"_s, FieldType::Text, 10), def(u"amount"_s, FieldType::Currency)});
    d.open();
    for (int i = 0; i < values.size(); ++i) {
        d.append();
        d.fieldByName(u"code"_s).setValue(QString::number(i));
        d.fieldByName(u"amount"_s).setValue(values[i]);
        d.post();
    }
    // A computed sum that is not exact in binary floating point stays exact.
    d.append();
    d.fieldByName(u"code"_s).setValue(u"sum"_s);
    d.fieldByName(u"amount"_s).setValue(QVariant::fromValue(Currency::fromString(u"0.1"_s) + Currency::fromString(u"0.2"_s)));
    d.post();

    // A second dataset on the same table, so the values are read back from the file, not from the
    // first dataset's buffer.
    ds::TableDataset again(db.connection, u"again"_s, u"parent"_s, {def(u"code"_s, FieldType::Text, 10), def(u"amount"_s, FieldType::Currency)});
    again.open();
    QCOMPARE(again.recordCount(), values.size() + 1);
    for (int i = 0; i < values.size(); ++i) {
        again.moveTo(i);
        QCOMPARE(again.fieldByName(u"amount"_s).asCurrency(), Currency::fromString(values[i]));
    }
    again.last();
    // 0.1 + 0.2 is added as Currency and shows as exactly "0.3".
    QCOMPARE(again.fieldByName(u"amount"_s).asString(), QString(u"0.3"_s));
    // The file reads the same in the sqlite3 shell, and amounts order numerically in SQL.
    const QVariantList texts = db.column(u"SELECT CAST(amount AS TEXT) FROM parent WHERE code <> 'sum' ORDER BY id"_s);
    for (int i = 0; i < values.size(); ++i) {
        const QString shown = texts[i].toString();
        // Either text is accepted for a whole amount, because SQLite prints a stored REAL such as
        // 1 as "1.0".
        QVERIFY2(shown == values[i] || shown == values[i] + u".0"_s, qPrintable(shown + u" for "_s + values[i]));
    }
    // Codes 2, 3, 4 and 12 hold -0.0001, 0.0001, 0.3 and 1, in that ascending order.
    QCOMPARE(db.column(u"SELECT code FROM parent WHERE code IN ('2', '3', '4', '12') ORDER BY amount"_s),
             (QVariantList{u"2"_s, u"3"_s, u"4"_s, u"12"_s}));
}

void TestStorage::storedFormsReadInTheShell()
{
    ScratchDb db;
    ds::TableDataset d(db.connection, u"d"_s, u"parent"_s,
                       {def(u"born"_s, FieldType::DateTime), def(u"active"_s, FieldType::Boolean), def(u"small"_s, FieldType::SmallInt)});
    d.open();
    d.append();
    // Typed in the dd.MM.yyyy form set in initTestCase. It must be stored as text in
    // year-month-day form with seconds added, next to 1 for true and -5 as typed.
    d.fieldByName(u"born"_s).setValue(u"31.03.2008 23:59"_s);
    d.fieldByName(u"active"_s).setValue(true);
    d.fieldByName(u"small"_s).setValue(-5);
    d.post();
    QCOMPARE(db.column(u"SELECT born || '|' || typeof(born) || '|' || active || '|' || small FROM parent"_s).value(0).toString(),
             QString(u"2008-03-31 23:59:00|text|1|-5"_s));
    // Date-times compare correctly in SQL.
    QCOMPARE(db.column(u"SELECT count(*) FROM parent WHERE born BETWEEN '2008-03-01 00:00:00' AND '2008-03-31 23:59:00'"_s)
                 .value(0).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
