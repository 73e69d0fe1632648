// What the user types into any editor is taken exactly as typed or refused with a message that
// names the field as the user sees it; a refused text stays in its editor, and no save goes
// through while it is there.
#include "peopledb.h"

#include "widgets/datagrid.h"
#include "widgets/dbeditors.h"
#include "widgets/dbnavigator.h"
#include "widgets/messagebox.h"
#include "widgets/recordviewpanel.h"

#include "dataset/error.h"
#include "dataset/field.h"
#include "dataset/shortdate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The value a row holds in the file, as text.
QString stored(PeopleDb& db, const QString& field, int row)
{
    ds::Dataset& people = *db.people;
    people.requery();
    return people.displayTextAt(row, people.fieldByName(field).index());
}

struct GridFixture {
    GridFixture()
    {
        grid.setDataSource(db.peopleSource.get());
        grid.setColumns({{u"name"_s, 20, u"Nume"_s}, {u"born"_s, 12, u"Nascut"_s}, {u"group_id"_s, 10, u"Grupa"_s}, {u"salary"_s, 10, u"Salariu"_s}});
        grid.setEditable(true);
        grid.resize(700, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }
    QModelIndex cell(int row, const QString& field) const
    {
        return grid.datasetModel()->index(row, grid.datasetModel()->columnForField(field));
    }
    // Opens the cell's editor, types `text` over what it holds and presses Enter.
    QLineEdit* typeAndEnter(const QModelIndex& index, const QString& text)
    {
        grid.setCurrentIndex(index);
        QCoreApplication::processEvents();
        grid.edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        return editor;
    }
    PeopleDb db{3};
    dw::DataGrid grid;
};

// A grid, a navigator with Post and another control in one window, as the program's pages
// place them.
struct GridWindow {
    GridWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new dw::DataGrid(&window);
        grid->setDataSource(db.peopleSource.get());
        grid->setColumns({{u"name"_s, 20, u"Nume"_s}, {u"born"_s, 12, u"Nascut"_s}, {u"group_id"_s, 10, u"Grupa"_s}, {u"salary"_s, 10, u"Salariu"_s}});
        grid->setEditable(true);
        navigator = new dw::DbNavigator(&window);
        navigator->setButtons({dw::DbNavigator::Post, dw::DbNavigator::Cancel});
        navigator->setDataSource(db.peopleSource.get());
        elsewhere = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(navigator);
        layout->addWidget(elsewhere);
        window.resize(700, 400);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Opens the cell's editor, types `text` over what it holds and presses Enter.
    void typeAndEnter(int row, const QString& field, const QString& text) const
    {
        const QModelIndex index = grid->datasetModel()->index(row, grid->datasetModel()->columnForField(field));
        if (grid->currentIndex() != index)
            grid->setCurrentIndex(index);
        QCoreApplication::processEvents();
        if (!grid->isEditingCell())
            grid->edit(index);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString editorText() const
    {
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        return editor && grid->isEditingCell() ? editor->text() : QString();
    }
    void post() const
    {
        navigator->button(dw::DbNavigator::Post)->click();
        QCoreApplication::processEvents();
    }
    PeopleDb db{3};
    QWidget window;
    dw::DataGrid* grid;
    dw::DbNavigator* navigator;
    QLineEdit* elsewhere;
};

} // namespace

class TestTypedValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));
        dw::MessageBox::setAutoAnswer(true);
    }
    void init() { dw::MessageBox::clearHistory(); }

    void gridCells_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // empty: refused
        QTest::newRow("whole number with a point") << "group_id"
                                                   << "Grupa"
                                                   << "2.5" << QString();
        QTest::newRow("whole number with a comma") << "group_id"
                                                   << "Grupa"
                                                   << "2,5" << QString();
        QTest::newRow("whole number out of range") << "group_id"
                                                   << "Grupa"
                                                   << "99999999999" << QString();
        QTest::newRow("whole number") << "group_id"
                                      << "Grupa"
                                      << "25"
                                      << "25";
        QTest::newRow("negative whole number") << "group_id"
                                               << "Grupa"
                                               << "-7"
                                               << "-7";
        QTest::newRow("amount with a comma") << "salary"
                                             << "Salariu"
                                             << "12,5"
                                             << "12.50";
        QTest::newRow("amount with five decimals") << "salary"
                                                   << "Salariu"
                                                   << "12.34567" << QString();
        QTest::newRow("amount with an exponent") << "salary"
                                                 << "Salariu"
                                                 << "1e5" << QString();
        QTest::newRow("impossible date") << "born"
                                         << "Nascut"
                                         << "31.02.2026" << QString();
        QTest::newRow("date") << "born"
                              << "Nascut"
                              << "28.02.2026"
                              << "28.02.2026";
        QTest::newRow("text longer than the field") << "name"
                                                    << "Nume" << QString(31, u'x') << QString();
        QTest::newRow("text") << "name"
                              << "Nume"
                              << "Ana Maria"
                              << "Ana Maria";
    }

    // Existing and new rows alike.
    void gridCells()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        for (const bool newRow : {false, true}) {
            GridFixture f;
            dw::MessageBox::clearHistory();
            int row = 1;
            if (newRow) {
                f.grid.setCurrentIndex(f.cell(2, u"name"_s));
                QTest::keyClick(&f.grid, Qt::Key_Down); // appends
                row = 3;
                QCOMPARE(f.db.people->state(), ds::State::Insert);
                if (field != QLatin1String("name")) // an untouched new row would be dropped
                    f.db.people->fieldByName(u"name"_s).setValue(QStringLiteral("Nou"));
            }
            const QString before = f.db.people->displayTextAt(row, f.db.people->fieldByName(field).index());
            const QString storedBefore = f.db.people->displayTextAt(1, f.db.people->fieldByName(field).index());
            QPointer<QLineEdit> editor = f.typeAndEnter(f.cell(row, field), typed);
            QVERIFY(editor);
            if (!saved.isEmpty()) {
                QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'|')));
                QCOMPARE(f.db.people->fieldByName(field).displayText(), saved);
                f.db.people->post();
                QCOMPARE(stored(f.db, field, row), saved);
                continue;
            }
            // Refused with one message naming the column as titled, and the typed text.
            QCOMPARE(dw::MessageBox::history().size(), 1);
            const QString message = dw::MessageBox::history().first();
            QVERIFY2(message.contains(title) && !message.contains(field), qPrintable(message));
            QVERIFY2(field == QLatin1String("name") || message.contains(typed), qPrintable(message));
            // The editor is still open and holds exactly what was typed; the field is unchanged.
            QVERIFY(f.grid.isEditingCell());
            QCOMPARE(editor->text(), typed);
            QCOMPARE(f.db.people->fieldByName(field).displayText(), before);
            // No save takes the old value instead: saving refuses until the text is corrected.
            QVERIFY_THROWS_EXCEPTION(ds::Error, f.db.people->post());
            QVERIFY(f.db.people->isEditing());
            QCOMPARE(editor->text(), typed);
            // Going to another row is refused the same way.
            f.grid.setCurrentIndex(f.cell(0, u"name"_s));
            QCoreApplication::processEvents();
            QCOMPARE(f.db.people->currentRow(), row);
            QCOMPARE(editor->text(), typed);
            // Cancel drops the typing and closes the editor: the rows are as they were.
            f.db.people->cancel();
            QVERIFY(!f.grid.isEditingCell());
            QCOMPARE(f.db.people->rowCount(), 3);
            QCOMPARE(stored(f.db, field, 1), storedBefore);
        }
    }

    // A refused text is told once: neither leaving its cell again nor Post (with the focus in
    // the cell or elsewhere) repeats the message while the cell holds that text. Post saves
    // nothing and the text stays; another refused text is told; a corrected one is saved.
    void refusedCellIsToldOnce_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("retyped");   // refused as well
        QTest::addColumn<QString>("corrected"); // taken, shown as typed
        QTest::newRow("whole number") << "group_id"
                                      << "2,5"
                                      << "2.5"
                                      << "25";
        QTest::newRow("date") << "born"
                              << "31.02.2026"
                              << "30.02.2026"
                              << "28.02.2026";
    }

    void refusedCellIsToldOnce()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, retyped);
        QFETCH(QString, corrected);
        GridWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        const QString before = stored(w.db, field, 1);
        w.db.people->moveTo(1);
        dw::MessageBox::clearHistory();

        w.typeAndEnter(1, field, typed);
        QCOMPARE(dw::MessageBox::history().size(), 1);
        w.post(); // the focus is back in the cell
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(w.db.people->state(), ds::State::Edit);
        QCOMPARE(w.editorText(), typed);
        w.elsewhere->setFocus(); // leaving the cell again
        QCoreApplication::processEvents();
        w.post();
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(w.db.people->state(), ds::State::Edit);
        QCOMPARE(w.editorText(), typed);
        // The save stopped at the cell, which has the focus again.
        QTRY_VERIFY(w.grid->isAncestorOf(QApplication::focusWidget()));
        // Callers of the save are told that it was told already.
        QVERIFY_THROWS_EXCEPTION(ds::ReportedError, w.db.people->post());

        w.typeAndEnter(1, field, retyped);
        QCOMPARE(dw::MessageBox::history().size(), 2);
        QVERIFY2(dw::MessageBox::history().last().contains(retyped), qPrintable(dw::MessageBox::history().last()));
        w.typeAndEnter(1, field, corrected);
        w.post();
        QCOMPARE(dw::MessageBox::history().size(), 2);
        QCOMPARE(w.db.people->state(), ds::State::Browse);
        QCOMPARE(stored(w.db, field, 1), corrected);
        QVERIFY(before != corrected);
    }

    // The record view's edits and lookups: the row's label names the field; the text stays; Post
    // is refused instead of saving the value the field held before.
    void recordViewEdits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("impossible date") << "born"
                                         << "31.02.2026";
        QTest::newRow("whole number with a point") << "group_id"
                                                   << "2.5";
        QTest::newRow("whole number with a comma") << "group_id"
                                                   << "2,5";
        QTest::newRow("amount with five decimals") << "salary"
                                                   << "3.14159";
    }

    void recordViewEdits()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        PeopleDb db(3);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* panel = new dw::RecordViewPanel(&window);
        panel->setDataSource(db.peopleSource.get());
        auto* edit = qobject_cast<dw::DbEdit*>(panel->addRow(field, QStringLiteral("Eticheta randului"), 20));
        QVERIFY(edit);
        auto* elsewhere = new QLineEdit(&window);
        auto* navigator = new dw::DbNavigator(&window);
        navigator->setButtons({dw::DbNavigator::Post});
        navigator->setDataSource(db.peopleSource.get());
        layout->addWidget(panel);
        layout->addWidget(elsewhere);
        layout->addWidget(navigator);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        db.people->moveTo(1);
        const QString before = stored(db, field, 1);
        db.people->moveTo(1);

        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        elsewhere->setFocus(); // leaving the edit reports the refusal
        QCoreApplication::processEvents();
        QCOMPARE(dw::MessageBox::history().size(), 1);
        const QString message = dw::MessageBox::history().first();
        QVERIFY2(message.contains(QStringLiteral("Eticheta randului")) && message.contains(typed), qPrintable(message));
        QCOMPARE(edit->text(), typed);
        // Post tells nothing more: leaving the edit told it.
        navigator->button(dw::DbNavigator::Post)->click();
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(db.people->state(), ds::State::Edit);

        QVERIFY_THROWS_EXCEPTION(ds::Error, db.people->post());
        QCOMPARE(edit->text(), typed);
        QVERIFY_THROWS_EXCEPTION(ds::Error, db.people->next());
        QCOMPARE(db.people->currentRow(), 1);
        db.people->cancel();
        QCOMPARE(stored(db, field, 1), before);
    }

    // Typed text that matches no row of the lookup stays in the edit, and the field keeps no
    // other value in its place.
    void lookupEditKeepsRefusedText()
    {
        PeopleDb db(3);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* lookup = new dw::DbLookupComboDlg(&window);
        lookup->setLookup({db.groupsSource.get(), QStringLiteral("id"), {{QStringLiteral("name"), 20, QStringLiteral("Grupa")}}, true, true, 0, {}});
        lookup->bind(db.peopleSource.get(), QStringLiteral("group_id"));
        auto* elsewhere = new QLineEdit(&window);
        auto* navigator = new dw::DbNavigator(&window);
        navigator->setButtons({dw::DbNavigator::Post});
        navigator->setDataSource(db.peopleSource.get());
        layout->addWidget(lookup);
        layout->addWidget(elsewhere);
        layout->addWidget(navigator);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(lookup->text(), QStringLiteral("Red"));

        lookup->lineEdit()->setFocus();
        lookup->lineEdit()->selectAll();
        QTest::keyClicks(lookup->lineEdit(), QStringLiteral("Mov"));
        elsewhere->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(lookup->text(), QStringLiteral("Mov"));
        navigator->button(dw::DbNavigator::Post)->click(); // told already: nothing more
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(db.people->state(), ds::State::Edit);
        QVERIFY_THROWS_EXCEPTION(ds::Error, db.people->post());
        QCOMPARE(lookup->text(), QStringLiteral("Mov"));

        // A name of the list is taken.
        lookup->lineEdit()->setFocus();
        lookup->lineEdit()->selectAll();
        QTest::keyClicks(lookup->lineEdit(), QStringLiteral("Blue"));
        elsewhere->setFocus();
        QCoreApplication::processEvents();
        db.people->post();
        QCOMPARE(stored(db, u"group_id"_s, 0), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
