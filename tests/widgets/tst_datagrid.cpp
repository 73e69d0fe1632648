/*
 * Tests the data grid as an editor of the people dataset. GridFixture shows an editable, focused
 * grid of four columns, and its helpers move the current cell or open a cell editor and type into
 * it. The tests check that the grid's current row and the dataset's cursor follow each other and
 * that column widths survive re-reads. They also check how cell editors are chosen, how typed
 * values are saved, dropped or refused, and how lookup columns show and write values. Prompts are
 * answered through dw::MessageBox's preset answers and checked through its recorded history.
 */
#include "peopledb.h"

#include "widgets/datagrid.h"
#include "widgets/dateedit.h"
#include "widgets/dbnavigator.h"
#include "widgets/lookupcombodlg.h"
#include "widgets/lookupdialog.h"
#include "widgets/messagebox.h"

#include "dataset/field.h"
#include "dataset/shortdate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct GridFixture {
    explicit GridFixture(int people = 3) : db(people)
    {
        grid.setDataSource(db.peopleSource.get());
        grid.setColumns({{u"name"_s, 20, u"Name"_s}, {u"group_id"_s, 10, u"Group"_s}, {u"group_name"_s, 15, u"Group name"_s},
                         {u"salary"_s, 10, u"Salary"_s}});
        grid.setEditable(true);
        grid.resize(700, 300);
        grid.show();
        // Making the window active and focusing the grid lets key clicks and focus changes behave
        // as they would for a user.
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }
    QModelIndex cell(int row, const QString& field) const
    {
        // Maps a field name to its model column, so tests need not depend on the order given to
        // setColumns.
        return grid.datasetModel()->index(row, grid.datasetModel()->columnForField(field));
    }
    // Clicking another row: the view moves, the dataset follows.
    void goToRow(int row)
    {
        grid.setCurrentIndex(cell(row, u"name"_s));
        // Processing events lets the grid's change of current row reach the dataset before the
        // test checks it.
        QCoreApplication::processEvents();
    }
    QWidget* typeInto(const QModelIndex& index, const QString& text)
    {
        grid.setCurrentIndex(index);
        QCoreApplication::processEvents();
        grid.edit(index);
        // The editor may not have taken the focus yet, so the viewport's child line edit is the
        // fallback; selectAll makes the typed text replace the cell's value instead of adding to
        // it.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            editor = grid.viewport()->findChild<QLineEdit*>();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }
    PeopleDb db;
    dw::DataGrid grid;
};

dw::LookupSpec groupByKey(ds::DataSource* groups)
{
    // Looks up groups by id and shows their name in a 20-character column; groupNameAsShown
    // differs only in using name as the key field and in having the two flags swapped.
    return {groups, QStringLiteral("id"), {{QStringLiteral("name"), 20, QStringLiteral("Group")}}, true, false, 0, {}};
}

dw::LookupSpec groupNameAsShown(ds::DataSource* groups)
{
    return {groups, QStringLiteral("name"), {{QStringLiteral("name"), 20, QStringLiteral("Group")}}, false, true, 0, {}};
}

// Chooses `row` in the lookup dialog that is about to open.
void chooseInNextLookupDialog(int row)
{
    // A zero timer fires from the modal dialog's own event loop, so this must be called before the
    // call that opens the dialog; the dialog is then found as the active modal widget.
    QTimer::singleShot(0, [row] {
        auto* dialog = qobject_cast<dw::LookupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Lookup"));
        dialog->selectRow(row);
        dialog->accept();
    });
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    // Clears the message history before each test, so counts and emptiness checks see only that
    // test's messages.
    void init() { dw::MessageBox::clearHistory(); }

    void viewAndDatasetCursorFollowEachOther()
    {
        GridFixture f(5);
        f.goToRow(3);
        QCOMPARE(f.db.people->currentRow(), 3);
        f.db.people->first();
        QCOMPARE(f.grid.currentIndex().row(), 0);
        f.db.people->last();
        QCOMPARE(f.grid.currentIndex().row(), 4);
        // requery re-reads the rows and puts the cursor back on row 0, and the grid follows.
        f.db.people->requery();
        QCOMPARE(f.grid.currentIndex().row(), 0);

        // A click on a row of a record being edited saves it and moves there.
        f.db.people->edit();
        f.db.people->fieldByName(u"name"_s).setValue(QStringLiteral("Clicked away"));
        // The edit is on row 0, so the click on row 2 must post it first; the saved name then
        // shows first.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(f.cell(2, u"salary"_s)).center());
        QCoreApplication::processEvents();
        QCOMPARE(f.db.people->currentRow(), 2);
        QCOMPARE(f.grid.currentIndex(), f.cell(2, u"salary"_s));
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QCOMPARE(names(*f.db.people).first(), QStringLiteral("Clicked away"));
    }

    void columnsKeepTheirWidthsWhenRowsAreReRead()
    {
        GridFixture f;
        const int nameWidth = f.grid.columnWidth(0);
        QVERIFY(f.grid.columnWidth(1) < nameWidth);   // 10 characters against 20
        // 233 is simply a width the grid would not pick on its own, so the later check can tell it
        // was kept.
        f.grid.horizontalHeader()->resizeSection(1, 233);
        f.db.people->edit();
        f.db.people->post();
        f.db.people->requery();
        QCOMPARE(f.grid.columnWidth(1), 233);
        QCOMPARE(f.grid.columnWidth(0), nameWidth);
        // A new column list sets the widths again from its character counts, so the 10-character
        // column is once more narrower.
        f.grid.setColumns({{u"name"_s, 20, u"Name"_s}, {u"group_id"_s, 10, u"Group"_s}});
        QVERIFY(f.grid.columnWidth(1) < nameWidth);
    }

    void proportionalColumnsShareTheWidthOfTheGrid()
    {
        GridFixture f;
        f.grid.setProportionalResize(true);
        auto total = [&] {
            int sum = 0;
            for (int c = 0; c < f.grid.datasetModel()->columnCount(); ++c)
                sum += f.grid.columnWidth(c);
            return sum;
        };
        // In proportional mode the columns fill the viewport exactly; after the grid is widened
        // the first two columns keep their ratio within 0.05.
        QCOMPARE(total(), f.grid.viewport()->width());
        const double ratio = double(f.grid.columnWidth(0)) / f.grid.columnWidth(1);
        f.grid.resize(1100, 300);
        QCoreApplication::processEvents();
        QCOMPARE(total(), f.grid.viewport()->width());
        QVERIFY(qAbs(double(f.grid.columnWidth(0)) / f.grid.columnWidth(1) - ratio) < 0.05);
    }

    // Editors take any text as typed (the field refuses what does not suit it, see
    // tst_typedvalues): no validator, no length limit that would drop a character.
    void cellEditorsFitTheirFieldTypes()
    {
        GridFixture f;
        f.grid.setColumns({{u"name"_s, 20, u"Name"_s}, {u"born"_s, 10, u"Born"_s}, {u"group_id"_s, 10, u"Group"_s},
                           {u"salary"_s, 10, u"Salary"_s}, {u"notes"_s, 20, u"Notes"_s}});
        auto open = [&](const QString& field) -> QWidget* {
            const QModelIndex index = f.cell(0, field);
            f.grid.setCurrentIndex(index);
            f.grid.edit(index);
            // Some editors are set as index widgets and others only take the focus, so both places
            // are tried.
            return f.grid.indexWidget(index) ? f.grid.indexWidget(index) : QApplication::focusWidget();
        };
        auto* name = qobject_cast<QLineEdit*>(open(u"name"_s));
        QVERIFY(name);
        QVERIFY(!name->validator());
        QCOMPARE(name->text(), QStringLiteral("Person 01"));

        auto* born = qobject_cast<dw::DateEdit*>(open(u"born"_s));
        QVERIFY(born);
        QVERIFY(!born->validator());
        QCOMPARE(born->text(), ds::shortdate::toText(f.db.people->fieldByName(u"born"_s).asDateTime().date()));
        born->showCalendar();
        QCOMPARE(born->calendar()->selectedDate(), f.db.people->fieldByName(u"born"_s).asDateTime().date());
        // Emitting clicked imitates a choice in the calendar popup; the editor must then show that
        // date as short-date text.
        emit born->calendar()->clicked(QDate(2001, 2, 3));
        QCOMPARE(born->text(), ds::shortdate::toText(QDate(2001, 2, 3)));

        auto* group = qobject_cast<QLineEdit*>(open(u"group_id"_s));
        QVERIFY(group && !group->validator());

        auto* salary = qobject_cast<QLineEdit*>(open(u"salary"_s));
        QVERIFY(salary && !salary->validator());
        QCOMPARE(salary->text(), QStringLiteral("1000.50"));

        auto* notes = qobject_cast<QPlainTextEdit*>(open(u"notes"_s));
        QVERIFY(notes);
        // A memo editor passes Tab on to the focus chain instead of inserting a tab character.
        QVERIFY(notes->tabChangesFocus());
    }

    void typedValueIsSavedWhenMovingToAnotherRow()
    {
        GridFixture f;
        f.typeInto(f.cell(0, u"name"_s), QStringLiteral("Xavier"));
        QCOMPARE(f.db.people->state(), ds::State::Edit);
        f.goToRow(2);
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QCOMPARE(f.db.people->currentRow(), 2);
        // The requery reads the rows back from the database, so the check proves Xavier was
        // written and not only kept in memory.
        f.db.people->requery();
        QCOMPARE(names(*f.db.people), (QStringList{u"Xavier"_s, u"Person 02"_s, u"Person 03"_s}));
    }

    // The key that opens the cell editor is its first character, also when it starts the edit.
    void typingIntoABrowsedCellStartsTheEditWithTheKeyTyped()
    {
        GridFixture f;
        f.goToRow(1);
        // Key_Q without a modifier types a lowercase q, which becomes the editor's first
        // character; with "uinn" added, the name becomes "quinn".
        QTest::keyClick(&f.grid, Qt::Key_Q);
        QCOMPARE(f.db.people->state(), ds::State::Edit);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("q"));
        QTest::keyClicks(editor, QStringLiteral("uinn"));
        f.goToRow(0);
        // Moving to row 0 posts row 1, so the new name is there without a requery.
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"quinn"_s, u"Person 03"_s}));
    }

    void escapeDropsTheChangesOfTheRow()
    {
        GridFixture f;
        QWidget* editor = f.typeInto(f.cell(1, u"name"_s), QStringLiteral("Temp"));
        QTest::keyClick(editor, Qt::Key_Tab);   // into the next cell: the value is in the record
        QCOMPARE(f.db.people->fieldByName(u"name"_s).asString(), QStringLiteral("Temp"));
        if (f.grid.isEditingCell())   // Tab opened the next cell's editor
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(f.db.people->state(), ds::State::Edit);
        // Any earlier Escape only closes a cell editor; this one, sent to the grid, cancels the
        // whole row and restores "Person 02".
        QTest::keyClick(&f.grid, Qt::Key_Escape);
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"Person 02"_s, u"Person 03"_s}));

        // Escape inside a cell that received nothing leaves no edit behind.
        f.typeInto(f.cell(2, u"name"_s), QString());
        // The editor was opened with nothing typed, so Escape must leave the dataset in Browse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(f.db.people->state(), ds::State::Browse);
    }

    void insertKeyAddsARowBeforeTheCurrentAndAnUntouchedOneIsDropped()
    {
        GridFixture f;
        f.goToRow(1);
        QTest::keyClick(&f.grid, Qt::Key_Insert);
        QCOMPARE(f.db.people->state(), ds::State::Insert);
        QCOMPARE(f.db.people->currentRow(), 1);
        // The model shows the three records plus the inserted row at index 1, four rows in all.
        QCOMPARE(f.grid.datasetModel()->rowCount(), 4);
        f.goToRow(3);   // the row of "Person 03" while the new row is shown
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QCOMPARE(f.db.people->rowCount(), 3);
        QCOMPARE(f.db.people->fieldByName(u"name"_s).asString(), QStringLiteral("Person 03"));
        // Dropping the untouched new row takes it out of the view, so "Person 03" moves up from
        // view row 3 to row 2.
        QCOMPARE(f.grid.currentIndex().row(), 2);
    }

    void downOnTheLastRowAppendsAndTypedNewRowIsSaved()
    {
        GridFixture f;
        f.goToRow(2);
        // Down on the last of three rows appends a new row at index 3.
        QTest::keyClick(&f.grid, Qt::Key_Down);
        QCOMPARE(f.db.people->state(), ds::State::Insert);
        QCOMPARE(f.db.people->currentRow(), 3);
        QTest::keyClick(&f.grid, Qt::Key_Down);   // an untouched new row appends no other
        QCOMPARE(f.db.people->rowCount(), 4);
        f.typeInto(f.cell(3, u"name"_s), QStringLiteral("Zed"));
        f.goToRow(0);
        f.db.people->requery();
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"Person 02"_s, u"Person 03"_s, u"Zed"_s}));
    }

    void leavingTheGridDropsAnUntouchedNewRow()
    {
        GridFixture f;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&f.grid);
        auto* elsewhere = new QLineEdit(&window);
        layout->addWidget(elsewhere);
        // The grid is a fixture member and not allocated on the heap, so it is taken out of the
        // window before the window deletes its children; the guard is declared after window and so
        // runs first.
        const auto release = qScopeGuard([&] { f.grid.setParent(nullptr); });
        window.show();
        QApplication::setActiveWindow(&window);
        // Waiting for activation makes sure that moving the focus to elsewhere sends the grid a
        // focus-out.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        f.grid.setFocus();
        QTest::keyClick(&f.grid, Qt::Key_Insert);
        QCOMPARE(f.db.people->rowCount(), 4);
        // Leaving the grid with an untouched insert cancels it, so the row count goes back from
        // four to three.
        elsewhere->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QCOMPARE(f.db.people->rowCount(), 3);

        // A new row that received a value stays when the grid is left.
        f.grid.setFocus();
        QTest::keyClick(&f.grid, Qt::Key_Insert);
        f.db.people->fieldByName(u"name"_s).setValue(QStringLiteral("Typed"));
        elsewhere->setFocus(Qt::TabFocusReason);
        // The name set on the new row keeps it in Insert after the grid loses focus.
        QCOMPARE(f.db.people->state(), ds::State::Insert);
    }

    void refusedValueIsReportedAndTheRowStaysInEdit()
    {
        GridFixture f;
        // A lone minus sign is not an integer, so saving the row when moving to row 2 is refused.
        f.typeInto(f.cell(1, u"group_id"_s), QStringLiteral("-"));   // the validator lets a lone sign through
        // With the auto answer on, the error message is recorded and answered without waiting for
        // a user.
        dw::MessageBox::setAutoAnswer(true);
        f.goToRow(2);
        dw::MessageBox::setAutoAnswer(false);
        QCOMPARE(dw::MessageBox::history().size(), 1);
        // Named by the column's title, as the user sees it.
        QVERIFY(dw::MessageBox::history().first().contains(QStringLiteral("\"Group\"")));
        QCOMPARE(f.db.people->state(), ds::State::Edit);
        QCOMPARE(f.db.people->currentRow(), 1);
        // After the refused post both the dataset and the grid stay on row 1, still in Edit.
        QCOMPARE(f.grid.currentIndex().row(), 1);
    }

    // The navigator's buttons take no focus, so a value typed into a cell is still in its editor.
    void navigatorPostTakesTheValueStillInACellEditorAndCancelDropsIt()
    {
        GridFixture f;
        dw::DbNavigator nav;
        nav.setButtons({dw::DbNavigator::Post, dw::DbNavigator::Cancel});
        nav.setDataSource(f.db.peopleSource.get());
        f.typeInto(f.cell(1, u"name"_s), QStringLiteral("Posted"));
        QVERIFY(f.grid.isEditingCell());
        // The typed value is still only in the open cell editor here, so Post must commit it to
        // the field before saving.
        nav.button(dw::DbNavigator::Post)->click();
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        f.typeInto(f.cell(2, u"name"_s), QStringLiteral("Dropped"));
        nav.button(dw::DbNavigator::Cancel)->click();
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QVERIFY(!f.grid.isEditingCell());
        f.db.people->requery();
        // After the requery only row 1's change is there; "Dropped" was cancelled.
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 01"_s, u"Posted"_s, u"Person 03"_s}));
    }

    void ctrlDeleteAsksAndOnlyOkDeletes()
    {
        GridFixture f;
        f.goToRow(0);
        // A preset answer serves the next prompt only, so each delete attempt sets its own.
        dw::MessageBox::setNextAnswer(QMessageBox::Cancel);
        QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dw::MessageBox::history(), QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(f.db.people->rowCount(), 3);
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
        // Ok deletes the current row, which is row 0.
        QCOMPARE(names(*f.db.people), (QStringList{u"Person 02"_s, u"Person 03"_s}));
    }

    void readOnlyGridRefusesEveryChange()
    {
        GridFixture f;
        // Editing is turned off after the fixture turned it on; no insert, delete or typed key may
        // change the dataset or show a prompt.
        f.grid.setEditable(false);
        QTest::keyClick(&f.grid, Qt::Key_Insert);
        QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
        QTest::keyClick(&f.grid, Qt::Key_A);
        QCOMPARE(f.db.people->state(), ds::State::Browse);
        QCOMPARE(f.db.people->rowCount(), 3);
        QVERIFY(dw::MessageBox::history().isEmpty());
    }

    void lookupColumnShowsTheLookedUpTextAndWritesTheKey()
    {
        GridFixture f;
        dw::LookupSpec byKey = groupByKey(f.db.groupsSource.get());
        byKey.editorName = QStringLiteral("groupEditor");
        f.grid.setColumnLookup(u"group_id"_s, byKey);
        // Person 01 and Person 02 have group ids 1 and 2, which are Red and Green, so the cells
        // show those names instead of the numbers.
        QCOMPARE(f.cell(0, u"group_id"_s).data().toString(), QStringLiteral("Red"));
        QCOMPARE(f.cell(1, u"group_id"_s).data().toString(), QStringLiteral("Green"));

        f.grid.setCurrentIndex(f.cell(0, u"group_id"_s));
        f.grid.edit(f.cell(0, u"group_id"_s));
        auto* combo = f.grid.viewport()->findChild<dw::LookupComboDlg*>(QStringLiteral("groupEditor"));
        QVERIFY(combo);
        QCOMPARE(combo->text(), QStringLiteral("Red"));
        // Row 2 of the lookup dialog is Blue, whose id 3 must be written to group_id.
        chooseInNextLookupDialog(2);
        QVERIFY(combo->openDialog());
        QCOMPARE(f.db.people->state(), ds::State::Edit);
        QCOMPARE(f.db.people->fieldByName(u"group_id"_s).asInteger(), 3);
        // Leaving row 0 posts it; after the requery the cursor is back on row 0, which now shows
        // Blue.
        f.goToRow(1);
        f.db.people->requery();
        QCOMPARE(f.cell(0, u"group_id"_s).data().toString(), QStringLiteral("Blue"));
        QCOMPARE(f.db.people->fieldByName(u"group_id"_s).asInteger(), 3);
        // PeopleDb left groups on its first row, and it must still be there.
        QCOMPARE(f.db.groups->currentRow(), 0);   // the dialog does not move the lookup dataset
    }

    void lookupColumnCanStoreTheShownValueOrTypedText()
    {
        GridFixture f;
        f.grid.setColumnLookup(u"group_name"_s, groupNameAsShown(f.db.groupsSource.get()));
        f.grid.setCurrentIndex(f.cell(1, u"group_name"_s));
        f.grid.edit(f.cell(1, u"group_name"_s));
        auto* combo = f.grid.viewport()->findChild<dw::LookupComboDlg*>();
        QVERIFY(combo);
        // Row 1 is Green; this lookup stores the name itself in group_name.
        chooseInNextLookupDialog(1);
        QVERIFY(combo->openDialog());
        QCOMPARE(f.db.people->fieldByName(u"group_name"_s).asString(), QStringLiteral("Green"));
        QCOMPARE(f.cell(1, u"group_name"_s).data().toString(), QStringLiteral("Green"));

        combo->lineEdit()->selectAll();
        // Text that matches no group is stored exactly as typed.
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("Purple"));
        f.goToRow(2);
        f.db.people->requery();
        // Rows 0 and 2 never had a group name, so their display text is empty.
        QCOMPARE(names(*f.db.people, u"group_name"_s), (QStringList{u""_s, u"Purple"_s, u""_s}));
    }

    void lookupEditorKeepsTypedTextWhenTheFocusGoesToAnotherControl()
    {
        GridFixture f;
        f.grid.setColumnLookup(u"group_name"_s, groupNameAsShown(f.db.groupsSource.get()));
        // A line edit inside the grid gives the focus somewhere to go without another window.
        QLineEdit elsewhere(&f.grid);
        elsewhere.show();
        f.grid.setCurrentIndex(f.cell(1, u"group_name"_s));
        f.grid.edit(f.cell(1, u"group_name"_s));
        auto* combo = f.grid.viewport()->findChild<dw::LookupComboDlg*>();
        QVERIFY(combo);
        QCOMPARE(QApplication::focusWidget(), combo->lineEdit());
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("Teal"));

        // Moving the focus must close the lookup editor and commit "Teal" to the field without
        // posting the row; the test posts it itself afterwards.
        elsewhere.setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), &elsewhere);
        QVERIFY(!f.grid.isEditingCell());
        QCOMPARE(f.db.people->state(), ds::State::Edit);   // the row stays in edit
        QCOMPARE(f.db.people->fieldByName(u"group_name"_s).asString(), QStringLiteral("Teal"));
        f.db.people->post();
        f.db.people->requery();
        QCOMPARE(names(*f.db.people, u"group_name"_s), (QStringList{u""_s, u"Teal"_s, u""_s}));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
