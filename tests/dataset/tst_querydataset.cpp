// Query datasets: parameters, result-column mapping, writing back to the one update table.
#include "scratchdb.h"

#include <dataset/error.h>
#include <dataset/querydataset.h>
#include <dataset/shortdate.h>

#include <QtTest>

using ds::FieldType;

namespace {

ds::FieldDef def(const QString& name, FieldType type, int size = 0, const QString& column = {}, int occurrence = 0,
                 bool joined = false)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.column = column;
    d.occurrence = occurrence;
    d.joined = joined;
    return d;
}

QStringList column(const ds::Dataset& d, const QString& field)
{
    QStringList out;
    const int f = d.fieldByName(field).index();
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.displayTextAt(r, f);
    return out;
}

} // namespace

class TestQueryDataset : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ds::shortdate::setFormat("dd.MM.yyyy");
    }
    void init()
    {
        m_db = std::make_unique<ScratchDb>();
        m_db->runRaw({
            "INSERT INTO parent(code, name) VALUES ('P1', 'First'), ('P2', 'Second')",
            "INSERT INTO child(parent_id, label, qty, at) VALUES"
            " (1, 'a', 1, '2008-03-01 00:00:00'), (1, 'b', 2, '2008-03-31 23:59:00'),"
            " (2, 'c', 3, '2008-03-31 23:59:30'), (2, 'd', 4, '2008-04-01 00:00:00')",
        });
    }

    void parametersAreFoundOutsideTextsAndComments();
    void parameterValues_data();
    void parameterValues();
    void duplicateColumnNamesByOccurrence();
    void missingColumnIsReported();
    void writesOnlyTheUpdateTable();
    void distinctQueryWithUpdateTable();
    void readOnlyWithoutUpdateTable();

private:
    std::unique_ptr<ScratchDb> m_db;
};

void TestQueryDataset::parametersAreFoundOutsideTextsAndComments()
{
    ds::QueryDataset q(m_db->connection, "q",
                       "select label from child -- :notme\r\n"
                       "where parent_id = :idm and label <> ':nor' and qty < :Max and parent_id = :IDM\r\n",
                       {def("label", FieldType::Text, 20)});
    QCOMPARE(q.paramCount(), 2);
    QCOMPARE(q.paramName(0), QString("idm"));
    QCOMPARE(q.paramName(1), QString("Max"));
    q.setParam(0, 1);
    q.setParam(":max", 5);
    q.open();
    QCOMPARE(column(q, "label"), (QStringList{"a", "b"}));
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.setParam("nope", 1));
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.setParam(2, 1));
}

void TestQueryDataset::parameterValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("p1");
    QTest::addColumn<QVariant>("p2");
    QTest::addColumn<QStringList>("labels");
    const QString byParent = "select label from child where parent_id=:idm";
    const QString period = "select label from child where at between :pd1 and :pd2 order by id";
    QTest::newRow("integer") << byParent << QVariant(2) << QVariant() << QStringList{"c", "d"};
    QTest::newRow("integer as text") << byParent << QVariant("1") << QVariant() << QStringList{"a", "b"};
    QTest::newRow("empty selects nothing") << byParent << QVariant() << QVariant() << QStringList{};
    QTest::newRow("period bounds as texts: midnight in, 23:59:00 in, 23:59:30 out")
        << period << QVariant("01.03.2008 00:00") << QVariant("31.03.2008 23:59") << QStringList{"a", "b"};
    QTest::newRow("period as dates") << period << QVariant(QDate(2008, 3, 31)) << QVariant(QDate(2008, 4, 1))
                                     << QStringList{"b", "c", "d"};
    QTest::newRow("period with seconds") << period << QVariant("31.03.2008 23:59:30")
                                         << QVariant("31.03.2008 23:59:59") << QStringList{"c"};
}

void TestQueryDataset::parameterValues()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, p1);
    QFETCH(QVariant, p2);
    QFETCH(QStringList, labels);
    ds::QueryDataset q(m_db->connection, "q", sql, {def("label", FieldType::Text, 20)});
    q.setParam(0, p1);
    if (q.paramCount() > 1)
        q.setParam(1, p2);
    q.open();
    QCOMPARE(column(q, "label"), labels);
}

void TestQueryDataset::duplicateColumnNamesByOccurrence()
{
    // SQLite names both key columns "id" and both names "label"/"name" as written; fields pick
    // the n-th column of a name, in any letter case.
    ds::QueryDataset q(m_db->connection, "q",
                       "select *, p.name as NAME from child c inner join parent p on p.id = c.parent_id order by c.id",
                       {def("id", FieldType::AutoInc), def("parent.id", FieldType::AutoInc, 0, "ID", 1),
                        def("label", FieldType::Text, 20), def("name", FieldType::Text, 50),
                        def("Expr1", FieldType::Text, 50, "name", 1)});
    q.open();
    QCOMPARE(column(q, "id"), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(column(q, "parent.id"), (QStringList{"1", "1", "2", "2"}));
    QCOMPARE(column(q, "Expr1"), (QStringList{"First", "First", "Second", "Second"}));
}

void TestQueryDataset::missingColumnIsReported()
{
    ds::QueryDataset q(m_db->connection, "q", "select label from child", {def("label", FieldType::Text, 20, {}, 1)});
    try {
        q.open();
        QFAIL("a field without a column was accepted");
    } catch (const ds::Error& e) {
        QVERIFY2(e.text().contains("label"), qPrintable(e.text()));
    }
    QVERIFY(!q.isOpen());
}

void TestQueryDataset::writesOnlyTheUpdateTable()
{
    ds::QueryDataset q(m_db->connection, "q",
                       "select C.id, c.parent_id, c.label, c.qty, p.name from child C\r\n"
                       "inner join parent p on p.id = C.parent_id where c.parent_id = :idm order by c.qty",
                       {def("id", FieldType::AutoInc), def("parent_id", FieldType::Integer),
                        def("label", FieldType::Text, 20, "c.label"), def("qty", FieldType::Integer),
                        def("name", FieldType::Text, 50, {}, 0, true)});
    q.setUpdateTable("child", "C");
    q.setParam(0, 1);
    q.open();
    QVERIFY(q.canModify());
    q.edit();
    q.fieldByName("label").setValue("a2");
    q.fieldByName("name").setValue("not written");
    q.post();
    QCOMPARE(m_db->column("SELECT label FROM child WHERE id = 1").value(0).toString(), QString("a2"));
    QCOMPARE(m_db->column("SELECT name FROM parent WHERE id = 1").value(0).toString(), QString("First"));
    QCOMPARE(q.fieldByName("name").asString(), QString("First")); // re-read after the write

    q.append();
    q.fieldByName("parent_id").setValue(1);
    q.fieldByName("label").setValue("new");
    q.fieldByName("qty").setValue(9);
    q.post();
    QCOMPARE(q.fieldByName("id").asInteger(), 5);
    QCOMPARE(q.fieldByName("name").asString(), QString("First"));

    // A row the query no longer returns (its join partner is missing) keeps its own values.
    q.append();
    q.fieldByName("parent_id").setValue(77);
    q.fieldByName("label").setValue("orphan");
    q.post();
    QCOMPARE(q.fieldByName("id").asInteger(), 6);
    QCOMPARE(q.fieldByName("label").asString(), QString("orphan"));

    q.first();
    q.deleteRecord();
    QCOMPARE(m_db->column("SELECT count(*) FROM child WHERE id = 1").value(0).toInt(), 0);
    QCOMPARE(m_db->column("SELECT count(*) FROM parent").value(0).toInt(), 2);
    q.requery();
    QCOMPARE(column(q, "label"), (QStringList{"b", "new"}));
}

void TestQueryDataset::distinctQueryWithUpdateTable()
{
    m_db->runRaw({"INSERT INTO child(parent_id, label) VALUES (1, 'a')"});
    ds::QueryDataset plain(m_db->connection, "plain", "Select DISTINCT label from child where parent_id=:idm\r\nOrder by label asc ",
                           {def("label", FieldType::Text, 20)});
    plain.setParam(0, 1);
    plain.open();
    QCOMPARE(column(plain, "label"), (QStringList{"a", "b"}));
    ds::QueryDataset keyed(m_db->connection, "keyed", plain.sql(), {def("label", FieldType::Text, 20)});
    keyed.setUpdateTable("child", "child");
    keyed.setParam(0, 1);
    keyed.open(); // the row id goes after DISTINCT, so the statement stays valid
    QCOMPARE(keyed.recordCount(), 3);
}

void TestQueryDataset::readOnlyWithoutUpdateTable()
{
    ds::QueryDataset q(m_db->connection, "q", "select label from child", {def("label", FieldType::Text, 20)});
    q.open();
    QVERIFY(!q.canModify());
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.edit());
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.append());
    // Bookmarks work on read-only results too.
    q.moveTo(2);
    const ds::Bookmark b = q.bookmark();
    q.first();
    QVERIFY(q.gotoBookmark(b));
    QCOMPARE(q.fieldByName("label").asString(), QString("c"));
}

QTEST_GUILESS_MAIN(TestQueryDataset)
#include "tst_querydataset.moc"
