// Dataset behaviour over a scratch database: states and event order, editing, lost edits,
// master-detail following, positioning, counts, field rules, data sources, deletion atomicity.
#include "scratchdb.h"

#include <dataset/datasource.h>
#include <dataset/error.h>
#include <dataset/shortdate.h>
#include <dataset/tabledataset.h>

#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

using ds::FieldType;
using ds::State;

namespace {

ds::FieldDef def(const QString& name, FieldType type, int size = 0)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

QList<ds::FieldDef> parentFields()
{
    return {def(u"id"_s, FieldType::AutoInc), def(u"code"_s, FieldType::Text, 10), def(u"name"_s, FieldType::Text, 50),
            def(u"amount"_s, FieldType::Currency), def(u"born"_s, FieldType::DateTime), def(u"active"_s, FieldType::Boolean),
            def(u"ratio"_s, FieldType::Float), def(u"note"_s, FieldType::Memo), def(u"small"_s, FieldType::SmallInt)};
}

QList<ds::FieldDef> childFields()
{
    return {def(u"id"_s, FieldType::AutoInc), def(u"parent_id"_s, FieldType::Integer), def(u"label"_s, FieldType::Text, 20),
            def(u"qty"_s, FieldType::Integer), def(u"at"_s, FieldType::DateTime)};
}

// Parents P1..Pn (codes), each with `children` rows labelled "<code>-<k>".
void fill(ScratchDb& db, int parents, int children = 0)
{
    QStringList s;
    for (int p = 1; p <= parents; ++p) {
        s << QStringLiteral("INSERT INTO parent(code, name) VALUES ('P%1', 'Parent %1')").arg(p);
        for (int c = 1; c <= children; ++c)
            s << QStringLiteral("INSERT INTO child(parent_id, label, qty) VALUES (%1, 'P%1-%2', %2)").arg(p).arg(c);
    }
    db.runRaw(s);
}

QString codeOf(const ds::Dataset& d)
{
    return d.findField(u"code"_s) ? d.findField(u"code"_s)->asString() : d.findField(u"label"_s)->asString();
}

QStringList codes(const ds::Dataset& d)
{
    QStringList out;
    const int f = d.findField(u"code"_s) ? d.findField(u"code"_s)->index() : d.findField(u"label"_s)->index();
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.valueAt(r, f).toString();
    return out;
}

struct EventCase {
    const char* name;
    int rows;                                   // parents in the table
    std::function<void(ds::Dataset&)> setup;    // before recording starts (after open)
    std::function<void(ds::Dataset&)> op;
    QStringList events;
    State state;
    int currentRow;
    int rowCount;
    bool throws = false;
};

const std::vector<EventCase>& eventCases()
{
    auto none = [](ds::Dataset&) {};
    auto editCode = [](ds::Dataset& d) { d.edit(); d.fieldByName(u"code"_s).setValue(u"X"_s); };
    static const std::vector<EventCase> cases = {
        {"insert", 3, [](ds::Dataset& d) { d.next(); }, [](ds::Dataset& d) { d.insert(); },
         {u"p:beforeInsert"_s, u"p:newRecord"_s, u"p:afterScroll"_s}, State::Insert, 1, 4},
        {"append", 3, none, [](ds::Dataset& d) { d.append(); },
         {u"p:beforeInsert"_s, u"p:newRecord"_s, u"p:afterScroll"_s}, State::Insert, 3, 4},
        {"insert on empty", 0, none, [](ds::Dataset& d) { d.insert(); },
         {u"p:beforeInsert"_s, u"p:newRecord"_s, u"p:afterScroll"_s}, State::Insert, 0, 1},
        {"edit on empty inserts", 0, none, [](ds::Dataset& d) { d.edit(); },
         {u"p:beforeInsert"_s, u"p:newRecord"_s, u"p:afterScroll"_s}, State::Insert, 0, 1},
        {"insert saves a modified edit first", 3, editCode, [](ds::Dataset& d) { d.insert(); },
         {u"p:beforePost"_s, u"p:afterPost"_s, u"p:beforeInsert"_s, u"p:newRecord"_s, u"p:afterScroll"_s}, State::Insert, 0, 4},
        {"insert cancels an unmodified edit", 3, [](ds::Dataset& d) { d.edit(); },
         [](ds::Dataset& d) { d.insert(); }, {u"p:beforeInsert"_s, u"p:newRecord"_s, u"p:afterScroll"_s}, State::Insert, 0, 4},
        {"post edit", 3, editCode, [](ds::Dataset& d) { d.post(); }, {u"p:beforePost"_s, u"p:afterPost"_s}, State::Browse, 0, 3},
        {"post insert", 3, [](ds::Dataset& d) { d.append(); d.fieldByName(u"code"_s).setValue(u"N"_s); },
         [](ds::Dataset& d) { d.post(); }, {u"p:beforePost"_s, u"p:afterPost"_s}, State::Browse, 3, 4},
        {"post in browse does nothing", 3, none, [](ds::Dataset& d) { d.post(); }, {}, State::Browse, 0, 3},
        {"cancel insert", 3, [](ds::Dataset& d) { d.last(); d.insert(); }, [](ds::Dataset& d) { d.cancel(); },
         {}, State::Browse, 2, 3},
        {"delete", 3, [](ds::Dataset& d) { d.next(); }, [](ds::Dataset& d) { d.deleteRecord(); },
         {u"p:beforeDelete"_s, u"p:afterDelete"_s, u"p:afterScroll"_s}, State::Browse, 1, 2},
        {"delete last row", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.deleteRecord(); },
         {u"p:beforeDelete"_s, u"p:afterDelete"_s, u"p:afterScroll"_s}, State::Browse, 1, 2},
        {"delete on an inserted row only cancels", 3, [](ds::Dataset& d) { d.insert(); },
         [](ds::Dataset& d) { d.deleteRecord(); }, {}, State::Browse, 0, 3},
        {"delete on empty throws", 0, none, [](ds::Dataset& d) { d.deleteRecord(); }, {}, State::Browse, -1, 0, true},
        {"next", 3, none, [](ds::Dataset& d) { d.next(); }, {u"p:afterScroll"_s}, State::Browse, 1, 3},
        {"next on last row stays", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.next(); },
         {}, State::Browse, 2, 3},
        {"prior on first row stays", 3, none, [](ds::Dataset& d) { d.prior(); }, {}, State::Browse, 0, 3},
        {"first always scrolls", 3, none, [](ds::Dataset& d) { d.first(); }, {u"p:afterScroll"_s}, State::Browse, 0, 3},
        {"last", 3, none, [](ds::Dataset& d) { d.last(); }, {u"p:afterScroll"_s}, State::Browse, 2, 3},
        {"moveBy clamps", 3, none, [](ds::Dataset& d) { QCOMPARE(d.moveBy(5), 2); }, {u"p:afterScroll"_s}, State::Browse, 2, 3},
        {"next posts a modified edit", 3, editCode, [](ds::Dataset& d) { d.next(); },
         {u"p:beforePost"_s, u"p:afterPost"_s, u"p:afterScroll"_s}, State::Browse, 1, 3},
        {"next cancels an untouched insert", 3, [](ds::Dataset& d) { d.insert(); }, [](ds::Dataset& d) { d.next(); },
         {u"p:afterScroll"_s}, State::Browse, 1, 3},
        {"requery", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.requery(); },
         {u"p:afterScroll"_s}, State::Browse, 0, 3},
        {"refresh keeps the row", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.refresh(); },
         {}, State::Browse, 2, 3},
        {"new-record failure abandons the row", 3, [](ds::Dataset& d) {
             d.events().newRecord = [](ds::Dataset&) { throw ds::Error(u"refused"_s); }; },
         [](ds::Dataset& d) { d.insert(); }, {u"p:beforeInsert"_s}, State::Browse, 0, 3, true},
        {"before-post refusal keeps the edit", 3, [](ds::Dataset& d) {
             d.edit(); d.fieldByName(u"code"_s).setValue(u"X"_s);
             d.events().beforePost = [](ds::Dataset&) { throw ds::Error(u"refused"_s); }; },
         [](ds::Dataset& d) { d.post(); }, {}, State::Edit, 0, 3, true},
    };
    return cases;
}

} // namespace

class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ds::shortdate::setFormat(u"dd.MM.yyyy"_s); }

    void openFiresAfterScrollOnlyWhenRows();
    void eventOrder_data();
    void eventOrder();
    void insertedRowKeepsItsPlaceAndGetsItsKey();
    void movingAwayPostsAndFailedPostKeepsEdit();
    void failedPostOfInsertKeepsRowAndValues();
    void masterDetailFollows();
    void masterDetailKeepsCursorWhenKeyUnchanged();
    void masterDetailSavesPendingDetailChange();
    void masterWithoutRowShowsNoDetailRows();
    void bookmarksLocateRequeryRefresh();
    void countsUnderFilterAndDuringInsert();
    void postedRowThatNoLongerMatchesDisappears();
    void fieldRules_data();
    void fieldRules();
    void textTooLongIsRefused();
    void emptyValuesReadAsZero();
    void dataSourceSuspendsAndResumes();
    void deleteRollsBackDependentDeletes();
    void closedDatasetRefusesWork();
    void movedFieldsKeepReadingAndWritingTheirOwnValues();
};

void TestDataset::openFiresAfterScrollOnlyWhenRows()
{
    for (int rows : {0, 2}) {
        ScratchDb db;
        fill(db, rows);
        ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
        QStringList log;
        recordEvents(p, log);
        p.open();
        p.open(); // opening an open dataset does nothing
        QCOMPARE(log, rows ? QStringList{u"p:afterScroll"_s} : QStringList{});
        QCOMPARE(p.recordCount(), rows);
        QCOMPARE(p.bof(), true);
        QCOMPARE(p.eof(), rows == 0);
    }
}

void TestDataset::eventOrder_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < eventCases().size(); ++i)
        QTest::newRow(eventCases()[i].name) << int(i);
}

void TestDataset::eventOrder()
{
    QFETCH(int, index);
    const EventCase& c = eventCases()[std::size_t(index)];
    ScratchDb db;
    fill(db, c.rows);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    c.setup(p);
    QStringList log;
    const auto newRecord = p.events().newRecord;
    const auto beforePost = p.events().beforePost;
    recordEvents(p, log);
    if (newRecord)
        p.events().newRecord = [&log, newRecord](ds::Dataset& d) { log << u"p:newRecord"_s; newRecord(d); };
    if (beforePost)
        p.events().beforePost = [&log, beforePost](ds::Dataset& d) { log << u"p:beforePost"_s; beforePost(d); };
    bool threw = false;
    try {
        c.op(p);
    } catch (const ds::Error&) {
        threw = true;
    }
    QCOMPARE(threw, c.throws);
    if (newRecord && c.throws)
        QCOMPARE(log, (QStringList{u"p:beforeInsert"_s, u"p:newRecord"_s}));
    else if (beforePost && c.throws)
        QCOMPARE(log, QStringList{u"p:beforePost"_s});
    else
        QCOMPARE(log, c.events);
    QCOMPARE(p.state(), c.state);
    QCOMPARE(p.currentRow(), c.currentRow);
    QCOMPARE(p.rowCount(), c.rowCount);
    // What is stored agrees with what the dataset shows.
    p.cancel();
    QCOMPARE(db.column(u"SELECT count(*) FROM parent"_s).value(0).toInt(), p.recordCount());
}

void TestDataset::insertedRowKeepsItsPlaceAndGetsItsKey()
{
    ScratchDb db;
    fill(db, 3);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    p.next();
    p.insert();
    QVERIFY(p.fieldByName(u"id"_s).isNull());
    p.fieldByName(u"code"_s).setValue(u"NEW"_s);
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"NEW"_s, u"P2"_s, u"P3"_s}));
    p.post();
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"NEW"_s, u"P2"_s, u"P3"_s}));
    QCOMPARE(p.currentRow(), 1);
    QCOMPARE(p.fieldByName(u"id"_s).asInteger(), 4); // assigned by the store, read back
    p.append();
    p.fieldByName(u"code"_s).setValue(u"END"_s);
    p.post();
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"NEW"_s, u"P2"_s, u"P3"_s, u"END"_s}));
    // Re-read: ascending key order.
    p.requery();
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s, u"NEW"_s, u"END"_s}));
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName(u"id"_s).setValue(9)); // never written: AutoInc
}

void TestDataset::movingAwayPostsAndFailedPostKeepsEdit()
{
    ScratchDb db;
    fill(db, 1, 3);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.open();
    c.edit();
    c.fieldByName(u"qty"_s).setValue(42);
    c.next(); // leaving the row saves it
    QCOMPARE(db.column(u"SELECT qty FROM child WHERE label = 'P1-1'"_s).value(0).toInt(), 42);

    c.edit();
    c.fieldByName(u"qty"_s).setValue(-1); // refused by the store's CHECK
    QVERIFY_THROWS_EXCEPTION(ds::Error, c.next());
    QCOMPARE(c.state(), State::Edit);
    QCOMPARE(c.currentRow(), 1);
    QCOMPARE(c.fieldByName(u"qty"_s).asInteger(), -1);
    QVERIFY_THROWS_EXCEPTION(ds::Error, c.post());
    QCOMPARE(c.state(), State::Edit);
    c.fieldByName(u"qty"_s).setValue(7);
    c.post();
    QCOMPARE(db.column(u"SELECT qty FROM child WHERE label = 'P1-2'"_s).value(0).toInt(), 7);
}

void TestDataset::failedPostOfInsertKeepsRowAndValues()
{
    ScratchDb db;
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.open();
    c.append();
    c.fieldByName(u"label"_s).setValue(u"bad"_s);
    c.fieldByName(u"qty"_s).setValue(-5);
    QVERIFY_THROWS_EXCEPTION(ds::Error, c.post());
    QCOMPARE(c.state(), State::Insert);
    QCOMPARE(c.fieldByName(u"label"_s).asString(), QString(u"bad"_s));
    QCOMPARE(c.rowCount(), 1);
    QCOMPARE(c.recordCount(), 0);
    c.fieldByName(u"qty"_s).setValue(5);
    c.post();
    QCOMPARE(c.recordCount(), 1);
    QCOMPARE(db.column(u"SELECT label FROM child"_s).value(0).toString(), QString(u"bad"_s));
}

void TestDataset::masterDetailFollows()
{
    ScratchDb db;
    fill(db, 3, 2);
    db.runRaw({u"INSERT INTO child(parent_id, label) VALUES (1, 'P1-3')"_s});
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.setMaster(&src, u"parent_id"_s, u"id"_s);
    QStringList log;
    recordEvents(p, log);
    recordEvents(c, log);
    p.open();
    c.open();
    QCOMPARE(codes(c), (QStringList{u"P1-1"_s, u"P1-2"_s, u"P1-3"_s}));
    c.last();
    log.clear();
    p.next();
    QCOMPARE(codes(c), (QStringList{u"P2-1"_s, u"P2-2"_s}));
    QCOMPARE(c.currentRow(), 0);
    // The detail follows before the master's own after-scroll runs.
    QCOMPARE(log, (QStringList{u"c:afterScroll"_s, u"p:afterScroll"_s}));

    // A new detail row gets the master's key before its new-record handler runs.
    int seenInNewRecord = -1;
    c.events().newRecord = [&](ds::Dataset& d) { seenInNewRecord = d.fieldByName(u"parent_id"_s).asInteger(); };
    c.append();
    QCOMPARE(seenInNewRecord, 2);
    c.fieldByName(u"label"_s).setValue(u"P2-new"_s);
    c.post();
    QCOMPARE(db.column(u"SELECT parent_id FROM child WHERE label = 'P2-new'"_s).value(0).toInt(), 2);

    // Deleting master rows moves the detail to the new current master.
    p.first();
    QCOMPARE(codes(c).size(), 3);
    p.deleteRecord();
    QCOMPARE(codeOf(p), QString(u"P2"_s));
    QCOMPARE(codes(c), (QStringList{u"P2-1"_s, u"P2-2"_s, u"P2-new"_s}));
}

void TestDataset::masterDetailKeepsCursorWhenKeyUnchanged()
{
    ScratchDb db;
    fill(db, 2, 3);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.setMaster(&src, u"parent_id"_s, u"id"_s);
    p.open();
    c.open();
    c.last();
    QStringList log;
    recordEvents(c, log);
    p.edit();
    p.fieldByName(u"name"_s).setValue(u"renamed"_s);
    p.post();
    p.refresh();
    QCOMPARE(c.currentRow(), 2);
    QCOMPARE(log, QStringList{});
}

void TestDataset::masterDetailSavesPendingDetailChange()
{
    ScratchDb db;
    fill(db, 2, 2);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.setMaster(&src, u"parent_id"_s, u"id"_s);
    p.open();
    c.open();
    c.edit();
    c.fieldByName(u"qty"_s).setValue(99);
    p.next();
    QCOMPARE(db.column(u"SELECT qty FROM child WHERE label = 'P1-1'"_s).value(0).toInt(), 99);
    QCOMPARE(c.state(), State::Browse);

    // A detail change that the store refuses stops the master from moving.
    c.edit();
    c.fieldByName(u"qty"_s).setValue(-1);
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.prior());
    QCOMPARE(codeOf(p), QString(u"P2"_s));
    QCOMPARE(c.state(), State::Edit);
    c.cancel();

    // An untouched new detail row is dropped when the master moves.
    c.append();
    p.prior();
    QCOMPARE(db.column(u"SELECT count(*) FROM child"_s).value(0).toInt(), 4);
    QCOMPARE(codes(c), (QStringList{u"P1-1"_s, u"P1-2"_s}));
}

void TestDataset::masterWithoutRowShowsNoDetailRows()
{
    ScratchDb db;
    fill(db, 1, 2);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.setMaster(&src, u"parent_id"_s, u"id"_s);
    c.open(); // master closed
    QCOMPARE(c.recordCount(), 0);
    p.open();
    QCOMPARE(c.recordCount(), 2);
    p.insert(); // the new master row has no key yet
    QCOMPARE(c.recordCount(), 0);
    p.cancel();
    QCOMPARE(c.recordCount(), 2);
    p.close();
    QCOMPARE(c.recordCount(), 0);
    QVERIFY(c.isOpen());
}

void TestDataset::bookmarksLocateRequeryRefresh()
{
    ScratchDb db;
    fill(db, 4);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    p.moveTo(2);
    const ds::Bookmark mark = p.bookmark();
    QVERIFY(mark.valid);
    p.first();
    QVERIFY(p.gotoBookmark(mark));
    QCOMPARE(codeOf(p), QString(u"P3"_s));

    QVERIFY(p.locate(u"CODE"_s, u"P4"_s));
    QCOMPARE(p.currentRow(), 3);
    QVERIFY(!p.locate(u"code"_s, u"nope"_s));
    QCOMPARE(p.currentRow(), 3); // unmoved
    QVERIFY(p.locate(u"id"_s, 1));
    QCOMPARE(codeOf(p), QString(u"P1"_s));

    // Refresh re-reads values and keeps the row; requery re-reads rows and goes to the first.
    p.gotoBookmark(mark);
    db.runRaw({u"UPDATE parent SET name = 'changed' WHERE code = 'P3'"_s, u"INSERT INTO parent(code) VALUES ('P5')"_s});
    p.refresh();
    QCOMPARE(codeOf(p), QString(u"P3"_s));
    QCOMPARE(p.fieldByName(u"name"_s).asString(), QString(u"changed"_s));
    db.runRaw({u"DELETE FROM parent WHERE code = 'P3'"_s});
    p.requery();
    QCOMPARE(p.currentRow(), 0);
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"P2"_s, u"P4"_s, u"P5"_s}));
    QVERIFY(!p.gotoBookmark(mark));
    QCOMPARE(p.currentRow(), 0);

    // Iteration flags.
    p.last();
    QVERIFY(p.eof());
    p.first();
    int seen = 0;
    while (!p.eof()) {
        ++seen;
        p.next();
    }
    QCOMPARE(seen, 4);
}

void TestDataset::countsUnderFilterAndDuringInsert()
{
    ScratchDb db;
    fill(db, 12);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    QStringList log;
    recordEvents(p, log);
    p.setFilter(u"code like *1*"_s);
    p.setFiltered(true);
    QCOMPARE(log, QStringList{u"p:afterScroll"_s}); // filtering puts the cursor on the first match
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"P10"_s, u"P11"_s, u"P12"_s}));
    QCOMPARE(p.recordCount(), 4);
    p.insert();
    QCOMPARE(p.recordCount(), 4);
    QCOMPARE(p.rowCount(), 5);
    p.cancel();
    p.setFiltered(false);
    QCOMPARE(p.recordCount(), 12);
    p.setFiltered(true);
    p.setFilter(u"code like *zz*"_s);
    QVERIFY(p.isEmpty());
    QCOMPARE(p.currentRow(), -1);
}

void TestDataset::postedRowThatNoLongerMatchesDisappears()
{
    ScratchDb db;
    fill(db, 3);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    p.setFilter(u"code like P*"_s);
    p.setFiltered(true);
    QStringList log;
    recordEvents(p, log);
    p.edit();
    p.fieldByName(u"code"_s).setValue(u"Q1"_s);
    p.post();
    QCOMPARE(codes(p), (QStringList{u"P2"_s, u"P3"_s}));
    QCOMPARE(codeOf(p), QString(u"P2"_s));
    QCOMPARE(log, (QStringList{u"p:beforePost"_s, u"p:afterPost"_s, u"p:afterScroll"_s}));
    // A new row that does not match is stored but not shown.
    p.append();
    p.fieldByName(u"code"_s).setValue(u"Z9"_s);
    p.post();
    QCOMPARE(codes(p), (QStringList{u"P2"_s, u"P3"_s}));
    QCOMPARE(db.column(u"SELECT count(*) FROM parent"_s).value(0).toInt(), 4);
}

void TestDataset::fieldRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("plain");
    QTest::newRow("date midnight") << "born" << QVariant(u"05.03.2008"_s) << "05.03.2008" << "05.03.2008";
    QTest::newRow("date with time") << "born" << QVariant(u"05.03.2008 14:30"_s) << "05.03.2008 14:30" << "05.03.2008 14:30";
    QTest::newRow("date from QDate") << "born" << QVariant(QDate(2008, 3, 31)) << "31.03.2008" << "31.03.2008";
    QTest::newRow("currency two decimals shown") << "amount" << QVariant(u"185.5"_s) << "185.50" << "185.5";
    QTest::newRow("currency comma") << "amount" << QVariant(u"1234,5678"_s) << "1234.5678" << "1234.5678";
    QTest::newRow("currency from double") << "amount" << QVariant(0.1 + 0.2) << "0.30" << "0.3";
    QTest::newRow("float without exponent") << "ratio" << QVariant(1e-5) << "0.00001" << "0.00001";
    QTest::newRow("float text") << "ratio" << QVariant(u"8,98"_s) << "8.98" << "8.98";
    QTest::newRow("boolean") << "active" << QVariant(true) << "True" << "True";
    QTest::newRow("small int") << "small" << QVariant(u"-32768"_s) << "-32768" << "-32768";
    QTest::newRow("memo long") << "note" << QVariant(QString(5000, u'm')) << QString(5000, u'm') << QString(5000, u'm');
}

void TestDataset::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QString, display);
    QFETCH(QString, plain);
    ScratchDb db;
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    p.append();
    p.fieldByName(field).setValue(input);
    QCOMPARE(p.fieldByName(field).displayText(), display);
    QCOMPARE(p.fieldByName(field).asString(), plain);
    p.post();
    // Read back from the file through a fresh dataset.
    ds::TableDataset again(db.connection, u"again"_s, u"parent"_s, parentFields());
    again.open();
    QCOMPARE(again.fieldByName(field).displayText(), display);
    // The program gets values in their public types (QDateTime, ds::Currency, ...).
    const QVariant expected = again.fieldByName(field).convert(input);
    QCOMPARE(again.fieldByName(field).value(), expected);
    QCOMPARE(again.valueAt(0, again.fieldByName(field).index()), expected);
    // setText reads what displayText writes.
    again.edit();
    again.fieldByName(field).setText(display);
    QCOMPARE(again.fieldByName(field).displayText(), display);
}

void TestDataset::textTooLongIsRefused()
{
    ScratchDb db;
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    p.append();
    p.fieldByName(u"code"_s).setValue(QString(10, u'x'));
    try {
        p.fieldByName(u"code"_s).setValue(QString(11, u'x'));
        QFAIL("an 11-character text was accepted by a 10-character field");
    } catch (const ds::Error& e) {
        QVERIFY2(e.text().contains(u"code"_s) && e.text().contains(u"10"_s), qPrintable(e.text()));
    }
    QCOMPARE(p.fieldByName(u"code"_s).asString(), QString(10, u'x'));
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName(u"small"_s).setValue(40000));
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName(u"amount"_s).setValue(u"1.00001"_s));
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName(u"born"_s).setValue(u"31.02.2008"_s));
    // A text field declared without a size holds 20 characters.
    ds::FieldDef unsized = def(u"name"_s, FieldType::Text);
    ds::TableDataset q(db.connection, u"q"_s, u"parent"_s, {unsized});
    q.open();
    q.append();
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.fieldByName(u"name"_s).setValue(QString(21, u'y')));
    // Writing outside edit or insert is refused.
    p.cancel();
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName(u"code"_s).setValue(u"a"_s));
}

void TestDataset::emptyValuesReadAsZero()
{
    ScratchDb db;
    fill(db, 1);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    p.open();
    QVERIFY(p.fieldByName(u"amount"_s).isNull());
    QCOMPARE(p.fieldByName(u"amount"_s).asCurrency(), ds::Currency());
    QCOMPARE(p.fieldByName(u"small"_s).asInteger(), 0);
    QCOMPARE(p.fieldByName(u"ratio"_s).asFloat(), 0.0);
    QCOMPARE(p.fieldByName(u"note"_s).asString(), QString());
    QCOMPARE(p.fieldByName(u"born"_s).asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    QCOMPARE(p.fieldByName(u"active"_s).asBoolean(), false);
    // No current row at all reads the same way.
    ds::TableDataset empty(db.connection, u"e"_s, u"child"_s, childFields());
    empty.open();
    QCOMPARE(empty.fieldByName(u"qty"_s).asInteger(), 0);
}

void TestDataset::dataSourceSuspendsAndResumes()
{
    ScratchDb db;
    fill(db, 3, 2);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.setMaster(&src, u"parent_id"_s, u"id"_s);
    QSignalSpy changed(&src, &ds::DataSource::datasetChanged);
    QSignalSpy scrolled(&src, &ds::DataSource::scrolled);
    QSignalSpy state(&src, &ds::DataSource::stateChanged);
    QSignalSpy record(&src, &ds::DataSource::recordChanged);
    p.open();
    c.open();
    QVERIFY(changed.count() > 0);
    p.next();
    QCOMPARE(scrolled.count(), 1);
    p.edit();
    p.fieldByName(u"name"_s).setValue(u"x"_s);
    QCOMPARE(record.count(), 1);
    QCOMPARE(record.at(0).at(0).value<ds::Field*>(), p.findField(u"name"_s));
    p.cancel();

    changed.clear(); scrolled.clear(); state.clear(); record.clear();
    p.disableControls();
    p.disableControls();
    p.first();
    p.next();
    p.edit();
    p.fieldByName(u"name"_s).setValue(u"y"_s);
    p.post();
    p.last();
    QCOMPARE(changed.count() + scrolled.count() + state.count() + record.count(), 0);
    QCOMPARE(codes(c).first(), QString(u"P2-1"_s)); // the detail waits too
    p.enableControls();
    QCOMPARE(changed.count(), 0);
    p.enableControls();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(scrolled.count(), 1);
    QCOMPARE(codes(c).first(), QString(u"P3-1"_s)); // and catches up
}

void TestDataset::deleteRollsBackDependentDeletes()
{
    ScratchDb db;
    fill(db, 2, 2);
    db.runRaw({u"UPDATE parent SET code = 'LOCKED' WHERE id = 2"_s});
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::Command cmd(db.connection);
    p.events().beforeDelete = [&](ds::Dataset& d) {
        cmd.setText(u"DELETE FROM child WHERE parent_id = "_s + d.fieldByName(u"id"_s).asString());
        cmd.execute();
    };
    p.open();
    p.last();
    QStringList log;
    p.events().afterDelete = [&](ds::Dataset&) { log << u"afterDelete"_s; };
    // The row's removal fails (the store refuses it): the dependent rows come back.
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.deleteRecord());
    QCOMPARE(db.column(u"SELECT count(*) FROM child WHERE parent_id = 2"_s).value(0).toInt(), 2);
    QCOMPARE(p.recordCount(), 2);
    QCOMPARE(codeOf(p), QString(u"LOCKED"_s));
    QVERIFY(log.isEmpty());
    // The server keeps no statement of the failed transaction for the rest of the session.
    if (db.postgres()) {
        QSqlQuery left(db.connection.database());
        QVERIFY(left.exec(u"SELECT count(*) FROM pg_prepared_statements"_s) && left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }
    // A failing dependent delete leaves everything in place.
    p.first();
    const auto deleteChildren = p.events().beforeDelete;
    p.events().beforeDelete = [&](ds::Dataset& d) { deleteChildren(d); cmd.setText(u"DELETE FROM nowhere"_s); cmd.execute(); };
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.deleteRecord());
    QCOMPARE(db.column(u"SELECT count(*) FROM child WHERE parent_id = 1"_s).value(0).toInt(), 2);
    QCOMPARE(p.recordCount(), 2);
    // And a good one removes both.
    p.events().beforeDelete = deleteChildren;
    p.deleteRecord();
    QCOMPARE(db.column(u"SELECT count(*) FROM child WHERE parent_id = 1"_s).value(0).toInt(), 0);
    QCOMPARE(db.column(u"SELECT count(*) FROM parent"_s).value(0).toInt(), 1);
    QCOMPARE(log, QStringList{u"afterDelete"_s});
}

void TestDataset::closedDatasetRefusesWork()
{
    ScratchDb db;
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    try {
        p.next();
        QFAIL("a closed dataset moved");
    } catch (const ds::Error& e) {
        QVERIFY(e.text().contains(u"p"_s));
    }
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.insert());
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.deleteRecord());
    QCOMPARE(p.recordCount(), 0);
    ds::TableDataset wrong(db.connection, u"w"_s, u"no_such_table"_s, parentFields());
    QVERIFY_THROWS_EXCEPTION(ds::Error, wrong.open());
    QVERIFY(!wrong.isOpen());
}


void TestDataset::movedFieldsKeepReadingAndWritingTheirOwnValues()
{
    ScratchDb db;
    fill(db, 3, 2);
    ds::TableDataset p(db.connection, u"p"_s, u"parent"_s, parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, u"c"_s, u"child"_s, childFields());
    c.setMaster(&src, u"parent_id"_s, u"id"_s);
    p.open();
    c.open();
    QSignalSpy changed(&src, &ds::DataSource::datasetChanged);
    ds::Field* name = p.findField(u"name"_s);
    ds::Field* code = p.findField(u"code"_s);
    ds::Field* small = p.findField(u"small"_s);
    p.moveField(name, 0);
    p.moveField(small, 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(p.orderedFields().mid(0, 4), (QList<ds::Field*>{name, small, p.findField(u"id"_s), code}));
    p.moveField(code, 99);   // past the end: last
    QCOMPARE(p.fieldPosition(code), p.fieldCount() - 1);
    changed.clear();
    p.moveField(name, 0);    // already there
    QCOMPARE(changed.count(), 0);
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.moveField(c.findField(u"label"_s), 0));

    // Values, the edit buffer and the written row stay with their fields.
    QCOMPARE(codes(p), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    QCOMPARE(name->asString(), QString(u"Parent 1"_s));
    p.next();
    p.edit();
    name->setValue(u"Renamed"_s);
    small->setValue(7);
    QCOMPARE(p.valueAt(1, name->index()).toString(), QString(u"Renamed"_s));
    QCOMPARE(p.displayTextAt(1, code->index()), QString(u"P2"_s));
    p.post();
    QCOMPARE(db.column(u"SELECT name FROM parent ORDER BY id"_s), (QVariantList{u"Parent 1"_s, u"Renamed"_s, u"Parent 3"_s}));
    QCOMPARE(db.column(u"SELECT small FROM parent WHERE code = 'P2'"_s), (QVariantList{7}));

    // Filter and locate find fields by name.
    p.setFilter(u"NAME = 'renamed'"_s);
    p.setFiltered(true);
    QCOMPARE(codes(p), (QStringList{u"P2"_s}));
    p.setFiltered(false);
    QVERIFY(p.locate(u"name"_s, u"Parent 3"_s));
    QCOMPARE(codeOf(p), QString(u"P3"_s));

    // A detail whose link field moved still follows its master and fills the link.
    c.moveField(c.findField(u"label"_s), 0);
    c.moveField(c.findField(u"parent_id"_s), 0);
    QCOMPARE(codes(c), (QStringList{u"P3-1"_s, u"P3-2"_s}));
    c.append();
    c.fieldByName(u"label"_s).setValue(u"new"_s);
    c.post();
    QCOMPARE(db.column(u"SELECT parent_id FROM child WHERE label = 'new'"_s), (QVariantList{3}));
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
