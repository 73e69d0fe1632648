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

using ds::FieldType;
using ds::State;

namespace {

// Builds a field definition; size 0 means no size was given, which for text limits the field to 20
// characters, as textTooLongIsRefused checks.
ds::FieldDef def(const QString& name, FieldType type, int size = 0)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// Mirrors the parent table's columns in table order; amount is Currency and note is Memo.
QList<ds::FieldDef> parentFields()
{
    return {def("id", FieldType::AutoInc), def("code", FieldType::Text, 10), def("name", FieldType::Text, 50),
            def("amount", FieldType::Currency), def("born", FieldType::DateTime), def("active", FieldType::Boolean),
            def("ratio", FieldType::Float), def("note", FieldType::Memo), def("small", FieldType::SmallInt)};
}

QList<ds::FieldDef> childFields()
{
    return {def("id", FieldType::AutoInc), def("parent_id", FieldType::Integer), def("label", FieldType::Text, 20),
            def("qty", FieldType::Integer), def("at", FieldType::DateTime)};
}

// Parents P1..Pn (codes), each with `children` rows labelled "<code>-<k>".
void fill(ScratchDb& db, int parents, int children = 0)
{
    // All inserts go to one runRaw call. Child rows use the loop index as parent_id, relying on a
    // fresh table numbering parents 1, 2, ...; fill(db, 2, 2) gives P1, P2 and the children P1-1
    // (qty 1), P1-2 (qty 2), P2-1 and P2-2.
    QStringList s;
    for (int p = 1; p <= parents; ++p) {
        s << QStringLiteral("INSERT INTO parent(code, name) VALUES ('P%1', 'Parent %1')").arg(p);
        for (int c = 1; c <= children; ++c)
            s << QStringLiteral("INSERT INTO child(parent_id, label, qty) VALUES (%1, 'P%1-%2', %2)").arg(p).arg(c);
    }
    db.runRaw(s);
}

// Parent datasets are identified by code, child datasets by label.
QString codeOf(const ds::Dataset& d)
{
    return d.findField("code") ? d.findField("code")->asString() : d.findField("label")->asString();
}

// Walks rowCount rows, which also counts a pending inserted row, so an unsaved new row appears in
// the list.
QStringList codes(const ds::Dataset& d)
{
    QStringList out;
    const int f = d.findField("code") ? d.findField("code")->index() : d.findField("label")->index();
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.valueAt(r, f).toString();
    return out;
}

// One scripted step of eventOrder: setup puts the dataset in place, op is the call whose events
// are logged, and the rest is the expected log and cursor afterwards.
struct EventCase {
    const char* name;
    int rows;                                   // parents in the table
    std::function<void(ds::Dataset&)> setup;    // before recording starts (after open)
    std::function<void(ds::Dataset&)> op;
    QStringList events;
    State state;
    int currentRow;
    int rowCount;
    // Whether op must throw ds::Error.
    bool throws = false;
};

const std::vector<EventCase>& eventCases()
{
    // Leaves row 0 in edit with a changed code, the pending change several cases build on.
    auto none = [](ds::Dataset&) {};
    auto editCode = [](ds::Dataset& d) { d.edit(); d.fieldByName("code").setValue("X"); };
    // Built once and shared by eventOrder_data and eventOrder, which address it by index. Insert
    // after next lands at row 1 of 4; edit on an empty dataset inserts; a modified edit is posted
    // before insert or next, while an unmodified edit or untouched insert is dropped silently;
    // deleting the last of 3 rows leaves the cursor on row 1; first fires afterScroll even on row
    // 0, while next on the last row and prior on the first fire nothing; moveBy(5) from row 0 of 3
    // stops at row 2; requery returns to row 0, and refresh keeps the row without scrolling.
    static const std::vector<EventCase> cases = {
        {"insert", 3, [](ds::Dataset& d) { d.next(); }, [](ds::Dataset& d) { d.insert(); },
         {"p:beforeInsert", "p:newRecord", "p:afterScroll"}, State::Insert, 1, 4},
        {"append", 3, none, [](ds::Dataset& d) { d.append(); },
         {"p:beforeInsert", "p:newRecord", "p:afterScroll"}, State::Insert, 3, 4},
        {"insert on empty", 0, none, [](ds::Dataset& d) { d.insert(); },
         {"p:beforeInsert", "p:newRecord", "p:afterScroll"}, State::Insert, 0, 1},
        {"edit on empty inserts", 0, none, [](ds::Dataset& d) { d.edit(); },
         {"p:beforeInsert", "p:newRecord", "p:afterScroll"}, State::Insert, 0, 1},
        {"insert saves a modified edit first", 3, editCode, [](ds::Dataset& d) { d.insert(); },
         {"p:beforePost", "p:afterPost", "p:beforeInsert", "p:newRecord", "p:afterScroll"}, State::Insert, 0, 4},
        {"insert cancels an unmodified edit", 3, [](ds::Dataset& d) { d.edit(); },
         [](ds::Dataset& d) { d.insert(); }, {"p:beforeInsert", "p:newRecord", "p:afterScroll"}, State::Insert, 0, 4},
        {"post edit", 3, editCode, [](ds::Dataset& d) { d.post(); }, {"p:beforePost", "p:afterPost"}, State::Browse, 0, 3},
        {"post insert", 3, [](ds::Dataset& d) { d.append(); d.fieldByName("code").setValue("N"); },
         [](ds::Dataset& d) { d.post(); }, {"p:beforePost", "p:afterPost"}, State::Browse, 3, 4},
        {"post in browse does nothing", 3, none, [](ds::Dataset& d) { d.post(); }, {}, State::Browse, 0, 3},
        {"cancel insert", 3, [](ds::Dataset& d) { d.last(); d.insert(); }, [](ds::Dataset& d) { d.cancel(); },
         {}, State::Browse, 2, 3},
        {"delete", 3, [](ds::Dataset& d) { d.next(); }, [](ds::Dataset& d) { d.deleteRecord(); },
         {"p:beforeDelete", "p:afterDelete", "p:afterScroll"}, State::Browse, 1, 2},
        {"delete last row", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.deleteRecord(); },
         {"p:beforeDelete", "p:afterDelete", "p:afterScroll"}, State::Browse, 1, 2},
        {"delete on an inserted row only cancels", 3, [](ds::Dataset& d) { d.insert(); },
         [](ds::Dataset& d) { d.deleteRecord(); }, {}, State::Browse, 0, 3},
        {"delete on empty throws", 0, none, [](ds::Dataset& d) { d.deleteRecord(); }, {}, State::Browse, -1, 0, true},
        {"next", 3, none, [](ds::Dataset& d) { d.next(); }, {"p:afterScroll"}, State::Browse, 1, 3},
        {"next on last row stays", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.next(); },
         {}, State::Browse, 2, 3},
        {"prior on first row stays", 3, none, [](ds::Dataset& d) { d.prior(); }, {}, State::Browse, 0, 3},
        {"first always scrolls", 3, none, [](ds::Dataset& d) { d.first(); }, {"p:afterScroll"}, State::Browse, 0, 3},
        {"last", 3, none, [](ds::Dataset& d) { d.last(); }, {"p:afterScroll"}, State::Browse, 2, 3},
        {"moveBy clamps", 3, none, [](ds::Dataset& d) { QCOMPARE(d.moveBy(5), 2); }, {"p:afterScroll"}, State::Browse, 2, 3},
        {"next posts a modified edit", 3, editCode, [](ds::Dataset& d) { d.next(); },
         {"p:beforePost", "p:afterPost", "p:afterScroll"}, State::Browse, 1, 3},
        {"next cancels an untouched insert", 3, [](ds::Dataset& d) { d.insert(); }, [](ds::Dataset& d) { d.next(); },
         {"p:afterScroll"}, State::Browse, 1, 3},
        {"requery", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.requery(); },
         {"p:afterScroll"}, State::Browse, 0, 3},
        {"refresh keeps the row", 3, [](ds::Dataset& d) { d.last(); }, [](ds::Dataset& d) { d.refresh(); },
         {}, State::Browse, 2, 3},
        {"new-record failure abandons the row", 3, [](ds::Dataset& d) {
             // A throwing new-record handler abandons the row: the state goes back to Browse, 3
             // rows remain, and only beforeInsert precedes it.
             d.events().newRecord = [](ds::Dataset&) { throw ds::Error("refused"); }; },
         [](ds::Dataset& d) { d.insert(); }, {"p:beforeInsert"}, State::Browse, 0, 3, true},
        {"before-post refusal keeps the edit", 3, [](ds::Dataset& d) {
             d.edit(); d.fieldByName("code").setValue("X");
             // The edit is made before the handler is installed; its refusal on post leaves the
             // edit pending and nothing written.
             d.events().beforePost = [](ds::Dataset&) { throw ds::Error("refused"); }; },
         [](ds::Dataset& d) { d.post(); }, {}, State::Edit, 0, 3, true},
    };
    return cases;
}

} // namespace

class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ds::shortdate::setFormat("dd.MM.yyyy"); }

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
    // Runs once on an empty table and once on two rows: opening fires afterScroll only when there
    // is a row to stand on, a second open does nothing, bof is true right after opening either
    // way, and eof is true only on the empty table.
    for (int rows : {0, 2}) {
        ScratchDb db;
        fill(db, rows);
        ds::TableDataset p(db.connection, "p", "parent", parentFields());
        QStringList log;
        recordEvents(p, log);
        p.open();
        p.open(); // opening an open dataset does nothing
        QCOMPARE(log, rows ? QStringList{"p:afterScroll"} : QStringList{});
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
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    // Setup runs before recording so its own events stay out of the log.
    c.setup(p);
    QStringList log;
    // Handlers that setup installed are kept here, because recordEvents overwrites every handler
    // it sets.
    const auto newRecord = p.events().newRecord;
    const auto beforePost = p.events().beforePost;
    recordEvents(p, log);
    // The wrappers log the event and then call the saved handler, so the throwing handler still
    // runs.
    if (newRecord)
        p.events().newRecord = [&log, newRecord](ds::Dataset& d) { log << "p:newRecord"; newRecord(d); };
    if (beforePost)
        p.events().beforePost = [&log, beforePost](ds::Dataset& d) { log << "p:beforePost"; beforePost(d); };
    bool threw = false;
    try {
        c.op(p);
    } catch (const ds::Error&) {
        threw = true;
    }
    QCOMPARE(threw, c.throws);
    // For throwing cases the log is fixed here: the new-record failure logs beforeInsert and
    // newRecord, the before-post failure only beforePost; all other cases use their listed events.
    if (newRecord && c.throws)
        QCOMPARE(log, (QStringList{"p:beforeInsert", "p:newRecord"}));
    else if (beforePost && c.throws)
        QCOMPARE(log, QStringList{"p:beforePost"});
    else
        QCOMPARE(log, c.events);
    QCOMPARE(p.state(), c.state);
    QCOMPARE(p.currentRow(), c.currentRow);
    QCOMPARE(p.rowCount(), c.rowCount);
    // What is stored agrees with what the dataset shows.
    p.cancel();
    QCOMPARE(db.column("SELECT count(*) FROM parent").value(0).toInt(), p.recordCount());
}

void TestDataset::insertedRowKeepsItsPlaceAndGetsItsKey()
{
    ScratchDb db;
    fill(db, 3);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    p.next();
    // Insert at row 1 puts the new row before P2; its key stays empty until the store assigns one
    // on post.
    p.insert();
    QVERIFY(p.fieldByName("id").isNull());
    p.fieldByName("code").setValue("NEW");
    QCOMPARE(codes(p), (QStringList{"P1", "NEW", "P2", "P3"}));
    p.post();
    QCOMPARE(codes(p), (QStringList{"P1", "NEW", "P2", "P3"}));
    QCOMPARE(p.currentRow(), 1);
    // The three seeded rows took ids 1 to 3, so the new one gets 4.
    QCOMPARE(p.fieldByName("id").asInteger(), 4); // assigned by the store, read back
    p.append();
    p.fieldByName("code").setValue("END");
    p.post();
    QCOMPARE(codes(p), (QStringList{"P1", "NEW", "P2", "P3", "END"}));
    // Re-read: ascending key order.
    p.requery();
    // NEW (id 4) now sorts after P3 and END (id 5) last, no longer where it was inserted.
    QCOMPARE(codes(p), (QStringList{"P1", "P2", "P3", "NEW", "END"}));
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName("id").setValue(9)); // never written: AutoInc
}

void TestDataset::movingAwayPostsAndFailedPostKeepsEdit()
{
    ScratchDb db;
    fill(db, 1, 3);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.open();
    // Edit on row 0 (P1-1); moving with next posts it.
    c.edit();
    c.fieldByName("qty").setValue(42);
    c.next(); // leaving the row saves it
    QCOMPARE(db.column("SELECT qty FROM child WHERE label = 'P1-1'").value(0).toInt(), 42);

    c.edit();
    c.fieldByName("qty").setValue(-1); // refused by the store's CHECK
    // The refused save stops the move: the cursor stays on row 1 (P1-2) in edit with -1 kept, and
    // a direct post fails the same way until the value is fixed.
    QVERIFY_THROWS_EXCEPTION(ds::Error, c.next());
    QCOMPARE(c.state(), State::Edit);
    QCOMPARE(c.currentRow(), 1);
    QCOMPARE(c.fieldByName("qty").asInteger(), -1);
    QVERIFY_THROWS_EXCEPTION(ds::Error, c.post());
    QCOMPARE(c.state(), State::Edit);
    c.fieldByName("qty").setValue(7);
    c.post();
    QCOMPARE(db.column("SELECT qty FROM child WHERE label = 'P1-2'").value(0).toInt(), 7);
}

void TestDataset::failedPostOfInsertKeepsRowAndValues()
{
    ScratchDb db;
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.open();
    c.append();
    c.fieldByName("label").setValue("bad");
    c.fieldByName("qty").setValue(-5);
    // The CHECK rejects qty -5; the new row stays pending with its values.
    QVERIFY_THROWS_EXCEPTION(ds::Error, c.post());
    QCOMPARE(c.state(), State::Insert);
    QCOMPARE(c.fieldByName("label").asString(), QString("bad"));
    // rowCount counts the pending row and recordCount only stored rows, hence 1 and 0.
    QCOMPARE(c.rowCount(), 1);
    QCOMPARE(c.recordCount(), 0);
    c.fieldByName("qty").setValue(5);
    c.post();
    QCOMPARE(c.recordCount(), 1);
    QCOMPARE(db.column("SELECT label FROM child").value(0).toString(), QString("bad"));
}

void TestDataset::masterDetailFollows()
{
    ScratchDb db;
    fill(db, 3, 2);
    // A third child for parent 1, so the parents have different numbers of children.
    db.runRaw({"INSERT INTO child(parent_id, label) VALUES (1, 'P1-3')"});
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    // The detail's parent_id is tied to the master's id through the data source; the master is
    // opened first.
    c.setMaster(&src, "parent_id", "id");
    QStringList log;
    recordEvents(p, log);
    recordEvents(c, log);
    p.open();
    c.open();
    QCOMPARE(codes(c), (QStringList{"P1-1", "P1-2", "P1-3"}));
    c.last();
    // The detail's cursor is on its last row and the log is cleared, so only the master's move is
    // recorded.
    log.clear();
    p.next();
    QCOMPARE(codes(c), (QStringList{"P2-1", "P2-2"}));
    // The re-read detail starts on row 0, not on its previous row 2.
    QCOMPARE(c.currentRow(), 0);
    // The detail follows before the master's own after-scroll runs.
    QCOMPARE(log, (QStringList{"c:afterScroll", "p:afterScroll"}));

    // A new detail row gets the master's key before its new-record handler runs.
    int seenInNewRecord = -1;
    c.events().newRecord = [&](ds::Dataset& d) { seenInNewRecord = d.fieldByName("parent_id").asInteger(); };
    c.append();
    // parent_id is 2 because the master stands on P2.
    QCOMPARE(seenInNewRecord, 2);
    c.fieldByName("label").setValue("P2-new");
    c.post();
    QCOMPARE(db.column("SELECT parent_id FROM child WHERE label = 'P2-new'").value(0).toInt(), 2);

    // Deleting master rows moves the detail to the new current master.
    p.first();
    QCOMPARE(codes(c).size(), 3);
    // Deleting P1 moves the master to P2, and the detail re-reads P2's three children, including
    // P2-new.
    p.deleteRecord();
    QCOMPARE(codeOf(p), QString("P2"));
    QCOMPARE(codes(c), (QStringList{"P2-1", "P2-2", "P2-new"}));
}

void TestDataset::masterDetailKeepsCursorWhenKeyUnchanged()
{
    ScratchDb db;
    fill(db, 2, 3);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.setMaster(&src, "parent_id", "id");
    p.open();
    c.open();
    c.last();
    QStringList log;
    recordEvents(c, log);
    p.edit();
    p.fieldByName("name").setValue("renamed");
    // Posting a name change and refreshing keep the master's id at 1, so the detail is not
    // re-read: no events, and the cursor stays on its last row (2).
    p.post();
    p.refresh();
    QCOMPARE(c.currentRow(), 2);
    QCOMPARE(log, QStringList{});
}

void TestDataset::masterDetailSavesPendingDetailChange()
{
    ScratchDb db;
    fill(db, 2, 2);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.setMaster(&src, "parent_id", "id");
    p.open();
    c.open();
    c.edit();
    c.fieldByName("qty").setValue(99);
    // Moving the master saves the detail's pending qty 99 on P1-1 before the detail follows.
    p.next();
    QCOMPARE(db.column("SELECT qty FROM child WHERE label = 'P1-1'").value(0).toInt(), 99);
    QCOMPARE(c.state(), State::Browse);

    // A detail change that the store refuses stops the master from moving.
    c.edit();
    c.fieldByName("qty").setValue(-1);
    // The CHECK refuses -1, the exception comes out of the master's move, and the master stays on
    // P2.
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.prior());
    QCOMPARE(codeOf(p), QString("P2"));
    QCOMPARE(c.state(), State::Edit);
    c.cancel();

    // An untouched new detail row is dropped when the master moves.
    c.append();
    // The empty appended detail row is discarded, so the table still holds the 4 seeded children
    // and the detail shows P1's two.
    p.prior();
    QCOMPARE(db.column("SELECT count(*) FROM child").value(0).toInt(), 4);
    QCOMPARE(codes(c), (QStringList{"P1-1", "P1-2"}));
}

void TestDataset::masterWithoutRowShowsNoDetailRows()
{
    ScratchDb db;
    fill(db, 1, 2);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.setMaster(&src, "parent_id", "id");
    c.open(); // master closed
    // With no master row there is no key to filter on, so the detail shows no rows.
    QCOMPARE(c.recordCount(), 0);
    p.open();
    QCOMPARE(c.recordCount(), 2);
    p.insert(); // the new master row has no key yet
    QCOMPARE(c.recordCount(), 0);
    p.cancel();
    // Cancel restores the stored master row with id 1, and its two children come back.
    QCOMPARE(c.recordCount(), 2);
    p.close();
    // Closing the master empties the detail but leaves it open.
    QCOMPARE(c.recordCount(), 0);
    QVERIFY(c.isOpen());
}

void TestDataset::bookmarksLocateRequeryRefresh()
{
    ScratchDb db;
    fill(db, 4);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    // Row 2 holds P3; the bookmark marks that row.
    p.moveTo(2);
    const ds::Bookmark mark = p.bookmark();
    QVERIFY(mark.valid);
    p.first();
    QVERIFY(p.gotoBookmark(mark));
    QCOMPARE(codeOf(p), QString("P3"));

    // Field names match regardless of case.
    QVERIFY(p.locate("CODE", "P4"));
    QCOMPARE(p.currentRow(), 3);
    QVERIFY(!p.locate("code", "nope"));
    QCOMPARE(p.currentRow(), 3); // unmoved
    QVERIFY(p.locate("id", 1));
    QCOMPARE(codeOf(p), QString("P1"));

    // Refresh re-reads values and keeps the row; requery re-reads rows and goes to the first.
    p.gotoBookmark(mark);
    // P3's name is changed and a P5 row is added behind the dataset's back.
    db.runRaw({"UPDATE parent SET name = 'changed' WHERE code = 'P3'", "INSERT INTO parent(code) VALUES ('P5')"});
    p.refresh();
    QCOMPARE(codeOf(p), QString("P3"));
    QCOMPARE(p.fieldByName("name").asString(), QString("changed"));
    db.runRaw({"DELETE FROM parent WHERE code = 'P3'"});
    p.requery();
    QCOMPARE(p.currentRow(), 0);
    QCOMPARE(codes(p), (QStringList{"P1", "P2", "P4", "P5"}));
    // The bookmarked P3 row no longer exists, so gotoBookmark fails and the cursor stays on row 0.
    QVERIFY(!p.gotoBookmark(mark));
    QCOMPARE(p.currentRow(), 0);

    // Iteration flags.
    p.last();
    // last() sets eof at once, while stepping with next() sets it only when next is called on the
    // last row, so the loop below visits all 4 rows.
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
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    QStringList log;
    recordEvents(p, log);
    // The * pattern matches codes containing 1: of P1 to P12 that is P1, P10, P11 and P12.
    p.setFilter("code like *1*");
    p.setFiltered(true);
    QCOMPARE(log, QStringList{"p:afterScroll"}); // filtering puts the cursor on the first match
    QCOMPARE(codes(p), (QStringList{"P1", "P10", "P11", "P12"}));
    QCOMPARE(p.recordCount(), 4);
    p.insert();
    // A pending insert adds to rowCount (5) but not to recordCount (4).
    QCOMPARE(p.recordCount(), 4);
    QCOMPARE(p.rowCount(), 5);
    p.cancel();
    p.setFiltered(false);
    QCOMPARE(p.recordCount(), 12);
    p.setFiltered(true);
    // Changing the filter while filtered applies it at once; with no match there is no current row
    // (-1).
    p.setFilter("code like *zz*");
    QVERIFY(p.isEmpty());
    QCOMPARE(p.currentRow(), -1);
}

void TestDataset::postedRowThatNoLongerMatchesDisappears()
{
    ScratchDb db;
    fill(db, 3);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    p.setFilter("code like P*");
    p.setFiltered(true);
    QStringList log;
    recordEvents(p, log);
    p.edit();
    p.fieldByName("code").setValue("Q1");
    // P1 renamed to Q1 no longer matches P*, so after the post it drops out and the cursor moves
    // to P2, which fires afterScroll after afterPost.
    p.post();
    QCOMPARE(codes(p), (QStringList{"P2", "P3"}));
    QCOMPARE(codeOf(p), QString("P2"));
    QCOMPARE(log, (QStringList{"p:beforePost", "p:afterPost", "p:afterScroll"}));
    // A new row that does not match is stored but not shown.
    p.append();
    p.fieldByName("code").setValue("Z9");
    p.post();
    QCOMPARE(codes(p), (QStringList{"P2", "P3"}));
    // Z9 was stored, making 4 rows in the table, though the dataset hides it.
    QCOMPARE(db.column("SELECT count(*) FROM parent").value(0).toInt(), 4);
}

void TestDataset::fieldRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("plain");
    // display is displayText and plain is asString; dates show a time only when it is not
    // midnight, under the dd.MM.yyyy format set in initTestCase.
    QTest::newRow("date midnight") << "born" << QVariant("05.03.2008") << "05.03.2008" << "05.03.2008";
    QTest::newRow("date with time") << "born" << QVariant("05.03.2008 14:30") << "05.03.2008 14:30" << "05.03.2008 14:30";
    QTest::newRow("date from QDate") << "born" << QVariant(QDate(2008, 3, 31)) << "31.03.2008" << "31.03.2008";
    // Currency shows two decimals, but asString keeps the digits given; a comma is read as the
    // decimal point.
    QTest::newRow("currency two decimals shown") << "amount" << QVariant("185.5") << "185.50" << "185.5";
    QTest::newRow("currency comma") << "amount" << QVariant("1234,5678") << "1234.5678" << "1234.5678";
    // The double sum 0.1 + 0.2 lands slightly above 0.3, yet reads back as 0.3 and shows as 0.30.
    QTest::newRow("currency from double") << "amount" << QVariant(0.1 + 0.2) << "0.30" << "0.3";
    // Floats print in plain notation: 1e-5 shows as 0.00001.
    QTest::newRow("float without exponent") << "ratio" << QVariant(1e-5) << "0.00001" << "0.00001";
    QTest::newRow("float text") << "ratio" << QVariant("8,98") << "8.98" << "8.98";
    QTest::newRow("boolean") << "active" << QVariant(true) << "True" << "True";
    // -32768 is accepted, while 40000 is refused in textTooLongIsRefused.
    QTest::newRow("small int") << "small" << QVariant("-32768") << "-32768" << "-32768";
    // A memo keeps 5000 characters, beyond the text size limits.
    QTest::newRow("memo long") << "note" << QVariant(QString(5000, 'm')) << QString(5000, 'm') << QString(5000, 'm');
}

void TestDataset::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QString, display);
    QFETCH(QString, plain);
    ScratchDb db;
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    p.append();
    // The value is written on a new row in insert state and then stored by post.
    p.fieldByName(field).setValue(input);
    QCOMPARE(p.fieldByName(field).displayText(), display);
    QCOMPARE(p.fieldByName(field).asString(), plain);
    p.post();
    // Read back from the file through a fresh dataset.
    ds::TableDataset again(db.connection, "again", "parent", parentFields());
    // The table holds only the posted row, so the fresh dataset stands on it.
    again.open();
    QCOMPARE(again.fieldByName(field).displayText(), display);
    // The program gets values in their public types (QDateTime, ds::Currency, ...).
    const QVariant expected = again.fieldByName(field).convert(input);
    QCOMPARE(again.fieldByName(field).value(), expected);
    QCOMPARE(again.valueAt(0, again.fieldByName(field).index()), expected);
    // setText reads what displayText writes.
    again.edit();
    // Writing the displayed text back must reproduce the same display.
    again.fieldByName(field).setText(display);
    QCOMPARE(again.fieldByName(field).displayText(), display);
}

void TestDataset::textTooLongIsRefused()
{
    ScratchDb db;
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    p.append();
    p.fieldByName("code").setValue(QString(10, 'x'));
    try {
        p.fieldByName("code").setValue(QString(11, 'x'));
        QFAIL("an 11-character text was accepted by a 10-character field");
    } catch (const ds::Error& e) {
        // The message must name the field and its size of 10, and the rejected value leaves the
        // 10-character value in place.
        QVERIFY2(e.text().contains("code") && e.text().contains("10"), qPrintable(e.text()));
    }
    QCOMPARE(p.fieldByName("code").asString(), QString(10, 'x'));
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName("small").setValue(40000));
    // 1234.5678 is accepted in fieldRules, but 1.00001, with five decimals, is not.
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName("amount").setValue("1.00001"));
    // 31 February does not exist under dd.MM.yyyy.
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName("born").setValue("31.02.2008"));
    // A text field declared without a size holds 20 characters.
    ds::FieldDef unsized = def("name", FieldType::Text);
    // A dataset with only the name field, over the same table.
    ds::TableDataset q(db.connection, "q", "parent", {unsized});
    q.open();
    q.append();
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.fieldByName("name").setValue(QString(21, 'y')));
    // Writing outside edit or insert is refused.
    p.cancel();
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.fieldByName("code").setValue("a"));
}

void TestDataset::emptyValuesReadAsZero()
{
    ScratchDb db;
    fill(db, 1);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    p.open();
    // fill leaves amount, born, active, ratio, note and small null; each typed reader returns its
    // zero.
    QVERIFY(p.fieldByName("amount").isNull());
    QCOMPARE(p.fieldByName("amount").asCurrency(), ds::Currency());
    QCOMPARE(p.fieldByName("small").asInteger(), 0);
    QCOMPARE(p.fieldByName("ratio").asFloat(), 0.0);
    QCOMPARE(p.fieldByName("note").asString(), QString());
    // A null date reads as 30 December 1899 at midnight.
    QCOMPARE(p.fieldByName("born").asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    QCOMPARE(p.fieldByName("active").asBoolean(), false);
    // No current row at all reads the same way.
    ds::TableDataset empty(db.connection, "e", "child", childFields());
    empty.open();
    // The empty child table gives no current row, yet reading still gives 0.
    QCOMPARE(empty.fieldByName("qty").asInteger(), 0);
}

void TestDataset::dataSourceSuspendsAndResumes()
{
    ScratchDb db;
    fill(db, 3, 2);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.setMaster(&src, "parent_id", "id");
    // The spies watch the master's data source, which also drives the detail.
    QSignalSpy changed(&src, &ds::DataSource::datasetChanged);
    QSignalSpy scrolled(&src, &ds::DataSource::scrolled);
    QSignalSpy state(&src, &ds::DataSource::stateChanged);
    QSignalSpy record(&src, &ds::DataSource::recordChanged);
    p.open();
    c.open();
    QVERIFY(changed.count() > 0);
    p.next();
    // One scrolled signal per cursor move.
    QCOMPARE(scrolled.count(), 1);
    p.edit();
    p.fieldByName("name").setValue("x");
    QCOMPARE(record.count(), 1);
    // recordChanged carries the changed field itself.
    QCOMPARE(record.at(0).at(0).value<ds::Field*>(), p.findField("name"));
    p.cancel();

    changed.clear(); scrolled.clear(); state.clear(); record.clear();
    // Two disable calls need two enable calls; until then no signal reaches the source and the
    // detail keeps its rows.
    p.disableControls();
    p.disableControls();
    p.first();
    p.next();
    p.edit();
    p.fieldByName("name").setValue("y");
    p.post();
    p.last();
    QCOMPARE(changed.count() + scrolled.count() + state.count() + record.count(), 0);
    QCOMPARE(codes(c).first(), QString("P2-1")); // the detail waits too
    p.enableControls();
    QCOMPARE(changed.count(), 0);
    // The last enable sends one datasetChanged and one scrolled for everything suppressed, and the
    // detail re-reads for the master's final row, P3.
    p.enableControls();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(scrolled.count(), 1);
    QCOMPARE(codes(c).first(), QString("P3-1")); // and catches up
}

void TestDataset::deleteRollsBackDependentDeletes()
{
    ScratchDb db;
    fill(db, 2, 2);
    // Parent 2 gets code LOCKED, so the trigger aborts deleting it.
    db.runRaw({"UPDATE parent SET code = 'LOCKED' WHERE id = 2"});
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::Command cmd(db.connection);
    // Before each delete, the handler removes the parent's children through a command on the same
    // connection.
    p.events().beforeDelete = [&](ds::Dataset& d) {
        cmd.setText("DELETE FROM child WHERE parent_id = " + d.fieldByName("id").asString());
        cmd.execute();
    };
    p.open();
    p.last();
    QStringList log;
    p.events().afterDelete = [&](ds::Dataset&) { log << "afterDelete"; };
    // The row's removal fails (the store refuses it): the dependent rows come back.
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.deleteRecord());
    // Both children of parent 2 are back, so the child delete and the refused parent delete are
    // undone together; afterDelete never ran.
    QCOMPARE(db.column("SELECT count(*) FROM child WHERE parent_id = 2").value(0).toInt(), 2);
    QCOMPARE(p.recordCount(), 2);
    QCOMPARE(codeOf(p), QString("LOCKED"));
    QVERIFY(log.isEmpty());
    // The server keeps no statement of the failed transaction for the rest of the session.
    if (db.postgres()) {
        // pg_prepared_statements lists the session's prepared statements on PostgreSQL; none may
        // remain.
        QSqlQuery left(db.connection.database());
        QVERIFY(left.exec("SELECT count(*) FROM pg_prepared_statements") && left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }
    // A failing dependent delete leaves everything in place.
    p.first();
    const auto deleteChildren = p.events().beforeDelete;
    // The handler deletes P1's children and then runs a statement on a table that does not exist;
    // that failure undoes the child delete too, so both of P1's children remain.
    p.events().beforeDelete = [&](ds::Dataset& d) { deleteChildren(d); cmd.setText("DELETE FROM nowhere"); cmd.execute(); };
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.deleteRecord());
    QCOMPARE(db.column("SELECT count(*) FROM child WHERE parent_id = 1").value(0).toInt(), 2);
    QCOMPARE(p.recordCount(), 2);
    // And a good one removes both.
    p.events().beforeDelete = deleteChildren;
    p.deleteRecord();
    QCOMPARE(db.column("SELECT count(*) FROM child WHERE parent_id = 1").value(0).toInt(), 0);
    QCOMPARE(db.column("SELECT count(*) FROM parent").value(0).toInt(), 1);
    // afterDelete fired once, only for the delete that succeeded.
    QCOMPARE(log, QStringList{"afterDelete"});
}

void TestDataset::closedDatasetRefusesWork()
{
    ScratchDb db;
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    try {
        p.next();
        QFAIL("a closed dataset moved");
    } catch (const ds::Error& e) {
        // The error text names the dataset.
        QVERIFY(e.text().contains("p"));
    }
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.insert());
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.deleteRecord());
    // A closed dataset reports 0 records rather than throwing.
    QCOMPARE(p.recordCount(), 0);
    ds::TableDataset wrong(db.connection, "w", "no_such_table", parentFields());
    // Opening a missing table fails and leaves the dataset closed.
    QVERIFY_THROWS_EXCEPTION(ds::Error, wrong.open());
    QVERIFY(!wrong.isOpen());
}


void TestDataset::movedFieldsKeepReadingAndWritingTheirOwnValues()
{
    ScratchDb db;
    fill(db, 3, 2);
    ds::TableDataset p(db.connection, "p", "parent", parentFields());
    ds::DataSource src(&p);
    ds::TableDataset c(db.connection, "c", "child", childFields());
    c.setMaster(&src, "parent_id", "id");
    p.open();
    c.open();
    QSignalSpy changed(&src, &ds::DataSource::datasetChanged);
    ds::Field* name = p.findField("name");
    ds::Field* code = p.findField("code");
    ds::Field* small = p.findField("small");
    // Fields start in parentFields order (id, code, name, ..., small); moving name to 0 and then
    // small to 1 gives name, small, id, code, and each move emits datasetChanged.
    p.moveField(name, 0);
    p.moveField(small, 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(p.orderedFields().mid(0, 4), (QList<ds::Field*>{name, small, p.findField("id"), code}));
    p.moveField(code, 99);   // past the end: last
    QCOMPARE(p.fieldPosition(code), p.fieldCount() - 1);
    changed.clear();
    p.moveField(name, 0);    // already there
    QCOMPARE(changed.count(), 0);
    // A field of another dataset cannot be moved here.
    QVERIFY_THROWS_EXCEPTION(ds::Error, p.moveField(c.findField("label"), 0));

    // Values, the edit buffer and the written row stay with their fields.
    QCOMPARE(codes(p), (QStringList{"P1", "P2", "P3"}));
    QCOMPARE(name->asString(), QString("Parent 1"));
    p.next();
    p.edit();
    name->setValue("Renamed");
    small->setValue(7);
    // index() still addresses the field's own column in the rows, not its display position.
    QCOMPARE(p.valueAt(1, name->index()).toString(), QString("Renamed"));
    QCOMPARE(p.displayTextAt(1, code->index()), QString("P2"));
    p.post();
    // The stored row got both values in their own columns.
    QCOMPARE(db.column("SELECT name FROM parent ORDER BY id"), (QVariantList{"Parent 1", "Renamed", "Parent 3"}));
    QCOMPARE(db.column("SELECT small FROM parent WHERE code = 'P2'"), (QVariantList{7}));

    // Filter and locate find fields by name.
    p.setFilter("NAME = 'renamed'");
    p.setFiltered(true);
    QCOMPARE(codes(p), (QStringList{"P2"}));
    p.setFiltered(false);
    QVERIFY(p.locate("name", "Parent 3"));
    QCOMPARE(codeOf(p), QString("P3"));

    // A detail whose link field moved still follows its master and fills the link.
    c.moveField(c.findField("label"), 0);
    c.moveField(c.findField("parent_id"), 0);
    QCOMPARE(codes(c), (QStringList{"P3-1", "P3-2"}));
    // The appended row gets parent_id 3 from the master, as the stored row shows.
    c.append();
    c.fieldByName("label").setValue("new");
    c.post();
    QCOMPARE(db.column("SELECT parent_id FROM child WHERE label = 'new'"), (QVariantList{3}));
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
