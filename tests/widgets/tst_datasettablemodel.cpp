/*
 * Tests the table model that shows a dataset in item views. Rows follow the dataset's records and
 * states, and the vertical header marks the insert, edit and browse rows. Columns come either from
 * the visible fields or from a column list. setData writes fields, and a column can show computed
 * text instead of its field's value. QAbstractItemModelTester checks the model's consistency
 * through every change.
 */
#include "peopledb.h"

#include "widgets/datagrid.h"
#include "widgets/datasettablemodel.h"

#include "dataset/field.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using dw::DatasetTableModel;

class TestDatasetTableModel : public QObject {
    Q_OBJECT
private slots:
    // The model stays consistent through everything the dataset does to its rows.
    void passesModelTesterThroughDatasetChanges()
    {
        PeopleDb db(6);
        DatasetTableModel model;
        // The tester watches each signal the model emits and fails the test through QtTest if the
        // model breaks the item-model rules.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setDataSource(db.peopleSource.get());
        QCOMPARE(model.rowCount(), 6);

        db.people->moveTo(2);
        db.people->insert();
        // The inserted row appears as an extra model row at index 2 before anything is typed.
        QCOMPARE(model.rowCount(), 7);
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), DatasetTableModel::InsertMark);
        db.people->cancel();
        QCOMPARE(model.rowCount(), 6);
        db.people->edit();
        // The checks read currentRow rather than a fixed row, because edit works on whatever row
        // the cancel left current.
        QCOMPARE(model.headerData(db.people->currentRow(), Qt::Vertical).toString(), DatasetTableModel::EditMark);
        db.people->fieldByName("name").setValue(QStringLiteral("Changed"));
        QCOMPARE(model.data(model.index(db.people->currentRow(), 0)).toString(), QStringLiteral("Changed"));
        db.people->post();
        QCOMPARE(model.headerData(db.people->currentRow(), Qt::Vertical).toString(), DatasetTableModel::BrowseMark);
        db.people->deleteRecord();
        QCOMPARE(model.rowCount(), 5);
        db.people->setFilter(QStringLiteral("group_id = 1"));
        db.people->setFiltered(true);
        // Of the six people, (i - 1) % 3 + 1 put Person 01 and Person 04 in group 1.
        QCOMPARE(model.rowCount(), 2);
        db.people->close();
        QCOMPARE(model.rowCount(), 0);
        db.people->open();
        // The filter still applies after close and open, so the same two rows come back.
        QCOMPARE(model.rowCount(), 2);
        model.setDataSource(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    // Without a column list the dataset's visible fields show with their labels; with one, its
    // fields, widths and titles in its order.
    void columnsFromFieldsOrOwnList()
    {
        PeopleDb db(2);
        DatasetTableModel model;
        model.setDataSource(db.peopleSource.get());
        QStringList titles;
        for (int c = 0; c < model.columnCount(); ++c)
            titles << model.headerData(c, Qt::Horizontal).toString();
        // people.id is defined hidden, so the default columns start at Name.
        QCOMPARE(titles, (QStringList{"Name", "Born", "Group", "Salary", "Notes", "Group name"}));
        QCOMPARE(model.widthCharsAt(0), 20);

        // "NAME" must match the name field regardless of case, and its empty title falls back to
        // the field's label; "missing" names no field and is left out, which leaves two columns.
        model.setColumns({{"salary", 7, "Pay"}, {"NAME", 0, QString()}, {"missing", 5, "X"}});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Pay"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.widthCharsAt(0), 7);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("1000.50"));
        // Salary is a currency field, and the model aligns it right.
        QVERIFY(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    }

    // A grid told to apply its list hides every field and shows the listed ones with its widths
    // and titles; without being told, the fields stay as they were.
    void gridAppliesItsColumnListToTheFieldsOnlyWhenAsked()
    {
        PeopleDb db(2);
        dw::DataGrid grid;
        grid.setDataSource(db.peopleSource.get());
        grid.setColumns({{"group_id", 6, "G"}, {"name", 25, "Who"}});
        // setColumns alone leaves the fields' visibility and labels as PeopleDb defined them.
        QVERIFY(db.people->fieldByName("born").isVisible());
        QCOMPARE(db.people->fieldByName("name").displayLabel(), QStringLiteral("Name"));

        grid.applyColumnsToFields(true);
        for (ds::Field* f : db.people->fields())
            QCOMPARE(f->isVisible(), f->name() == "group_id" || f->name() == "name");
        QCOMPARE(db.people->fieldByName("name").displayLabel(), QStringLiteral("Who"));
        QCOMPARE(db.people->fieldByName("name").displayWidth(), 25);
        QCOMPARE(db.people->fieldByName("group_id").displayWidth(), 6);
    }

    // Editing through the model writes the field (starting the edit) or refuses a bad value.
    void setDataWritesTheFieldOrRefuses()
    {
        PeopleDb db(3);
        DatasetTableModel model;
        model.setDataSource(db.peopleSource.get());
        const QModelIndex groupCell = model.index(1, model.columnForField("group_id"));
        // The model is read-only until setEditable(true).
        QVERIFY(!(model.flags(groupCell) & Qt::ItemIsEditable));
        model.setEditable(true);
        QVERIFY(model.flags(groupCell) & Qt::ItemIsEditable);
        // setData on row 1 moves the dataset to that row and starts the edit itself.
        QVERIFY(model.setData(groupCell, QStringLiteral("3")));
        QCOMPARE(db.people->currentRow(), 1);
        QCOMPARE(db.people->state(), ds::State::Edit);
        QCOMPARE(db.people->fieldByName("group_id").asInteger(), 3);
        // "abc" is not an integer, so setData returns false; the field keeps 3 and the row stays
        // in edit.
        QVERIFY(!model.setData(groupCell, QStringLiteral("abc")));
        QCOMPARE(db.people->state(), ds::State::Edit);
        QCOMPARE(db.people->fieldByName("group_id").asInteger(), 3);
    }

    // A column given a text shows it for each row instead of the field's value, left aligned and
    // never editable; without the text the field's value comes back.
    void columnTextReplacesTheFieldsValue()
    {
        PeopleDb db(3);
        DatasetTableModel model;
        model.setDataSource(db.peopleSource.get());
        model.setEditable(true);
        model.setColumns({{"name", 0, QString()}, {"salary", 10, "Words"}});
        // "SALARY" must match the salary column regardless of case; the function receives the
        // model row and builds its text from that row's name.
        model.setColumnText(QStringLiteral("SALARY"), [&db](int row) {
            return QStringLiteral("row %1 of %2").arg(row).arg(db.people->valueAt(row, db.people->fieldByName(QStringLiteral("name")).index()).toString());
        });
        const QModelIndex words = model.index(2, 1);
        QCOMPARE(model.data(words).toString(), QStringLiteral("row 2 of Person 03"));
        QVERIFY(!(model.flags(words) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
        QVERIFY(model.data(words, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
        QVERIFY(!model.setData(words, QStringLiteral("5")));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // A refresh emits a single dataChanged, for column 1, the only column with text.
        model.refreshColumnTexts();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().column(), 1);

        // An empty function removes the text, which brings back the salary value and makes the
        // cell editable again.
        model.setColumnText(QStringLiteral("salary"), {});
        QVERIFY(model.data(words).toString() != QStringLiteral("row 2 of Person 03"));
        QVERIFY(model.flags(words) & Qt::ItemIsEditable);
    }
};

QTEST_MAIN(TestDatasetTableModel)
#include "tst_datasettablemodel.moc"
