// Leaving the program while a record is being edited asks whether to save it first: every way
// out ("Iesire", closing the main window) asks, and "Renunta" keeps the program and the edit.
#include "programfixture.h"

#include <ui/pagealimentari.h>
#include <ui/pagedetalii.h>
#include <widgets/datagrid.h>
#include <widgets/dbeditors.h>
#include <widgets/recordviewpanel.h>

#include <QLabel>
#include <QMenu>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The exit question; each test compares the message history against it.
const QString Question = QStringLiteral("Salvati modificarile?");

enum class Way { Menu, CloseWindow };

// Leaves the program the way given; answers whether the program ended.
bool leave(Way way)
{
    int ended = 0;
    // The handler counts calls instead of ending the process. It is reset before returning because
    // it holds a reference to the local ended.
    setTerminateHandler([&ended] { ++ended; });
    if (way == Way::Menu)
        frmMain->Iesire1->trigger();
    else
        frmMain->close();
    // Lets the exit path, with its question answered in advance, run before the count is read.
    QCoreApplication::processEvents();
    setTerminateHandler([] {});
    return ended > 0;
}

QString storedComment(const Program& program)
{
    // Read from the database, so only text that was saved shows.
    return program.db.scalar(u"select Comentariu from Masini where id = 1"_s).toString();
}

void showDetails()
{
    frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet2);
    // Handles the events of the page switch before the test reads or types.
    QCoreApplication::processEvents();
}

} // namespace

class TestAppExit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareProgramTests(); }
    // Each test starts with an empty message history, so its comparisons see only its own
    // messages.
    void init() { dw::MessageBox::clearHistory(); }

    void nothingBeingEditedEndsWithoutAQuestion()
    {
        Program program;
        QVERIFY(Program::login());
        QVERIFY(leave(Way::Menu));
        QVERIFY(dw::MessageBox::history().isEmpty());
    }

    void typedCommentAtExit_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        // ends is false only for Renunta, and saved is true only for Salveaza.
        QTest::newRow("Iesire, Salveaza") << Way::Menu << QMessageBox::Save << true << true;
        QTest::newRow("Iesire, Nu salva") << Way::Menu << QMessageBox::Discard << true << false;
        QTest::newRow("Iesire, Renunta") << Way::Menu << QMessageBox::Cancel << false << false;
        QTest::newRow("closing, Salveaza") << Way::CloseWindow << QMessageBox::Save << true << true;
        QTest::newRow("closing, Renunta") << Way::CloseWindow << QMessageBox::Cancel << false << false;
    }

    void typedCommentAtExit()
    {
        QFETCH(Way, way);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        Program program;
        QVERIFY(Program::login());
        showDetails();
        // Read before typing, for comparison when the edit is not saved.
        const QString before = storedComment(program);
        dw::DbRichEdit* comment = frmMain->AdvTabSheet2->wwDBRichEdit1;
        comment->setFocus();
        QTest::keyClicks(comment, QStringLiteral(" de verificat"));
        // The widget's own text, the stored comment plus the typed words, is what Salveaza must
        // store.
        const QString typed = comment->toPlainText();
        QVERIFY(typed.endsWith(QStringLiteral(" de verificat")));

        // The answer is queued before leaving so the question receives it.
        dw::MessageBox::setNextAnswer(answer);
        QCOMPARE(leave(way), ends);
        QCOMPARE(dw::MessageBox::history(), QStringList{Question});
        QCOMPARE(storedComment(program), saved ? typed : before);
        if (!ends) {
            // Renunta: the window stays and the edit goes on where it was.
            QVERIFY(frmMain->isVisible());
            // The car dataset is still in edit mode, so nothing was posted or cancelled.
            QCOMPARE(dm->adoCar->state(), ds::State::Edit);
            QCOMPARE(comment->toPlainText(), typed);
        }
    }

    // A value still in a grid's cell editor counts as typed and is saved with the row.
    void valueStillInACellEditorIsSaved()
    {
        Program program;
        QVERIFY(Program::login());
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet3);
        QCoreApplication::processEvents();
        dw::DataGrid* grid = frmMain->AdvTabSheet3->wwDBGrid2;
        const QModelIndex cell = grid->datasetModel()->index(0, grid->datasetModel()->columnForField(u"TipComb"_s));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        // Opening the cell editor and typing without committing leaves the new value only in the
        // editor when the program is left.
        grid->edit(cell);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selecting all makes D replace the cell's value instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("D"));
        dw::MessageBox::setNextAnswer(QMessageBox::Save);
        QVERIFY(leave(Way::Menu));
        QCOMPARE(dw::MessageBox::history(), QStringList{Question});
        // The fleet's fuel types are only B and M, so exactly one D row means the edited row was
        // saved.
        QCOMPARE(program.db.scalar(u"select count(*) from Istoric where TipComb = 'D'"_s).toInt(), 1);
    }

    // A value that its field refuses is not replaced by the old one: saving fails, the error is
    // shown and the program stays.
    void refusedValueKeepsTheProgramOpen()
    {
        Program program;
        QVERIFY(Program::login());
        showDetails();
        dw::RecordViewPanel* panel = frmMain->AdvTabSheet2->wwRecordViewPanel1;
        dw::DbEdit* date = nullptr;
        // The date editor is found by its label, not by row position; the last match wins.
        for (int row = 0; row < panel->rowCount(); ++row)
            if (panel->labelAt(row)->text() == QLatin1String("Ultima alimentare"))
                date = qobject_cast<dw::DbEdit*>(panel->editorAt(row));
        QVERIFY(date);
        const QString before = program.db.scalar(u"select Ultimaincarcare from Masini where id = 1"_s).toString();
        date->setFocus();
        date->selectAll();
        // February has no 31st, so the field refuses the value; the typed form follows the
        // dd.MM.yyyy format set in prepareProgramTests.
        QTest::keyClicks(date, QStringLiteral("31.02.2026"));
        dw::MessageBox::setNextAnswer(QMessageBox::Save);
        QVERIFY(!leave(Way::Menu));
        // Two messages: the question, then the save error naming the refused value.
        QCOMPARE(dw::MessageBox::history().size(), 2);
        QCOMPARE(dw::MessageBox::history().first(), Question);
        QVERIFY2(dw::MessageBox::history().last().contains(QStringLiteral("31.02.2026")),
                 qPrintable(dw::MessageBox::history().last()));
        // The editor keeps the refused text rather than going back to the stored date.
        QCOMPARE(date->text(), QStringLiteral("31.02.2026"));
        QCOMPARE(program.db.scalar(u"select Ultimaincarcare from Masini where id = 1"_s).toString(), before);
    }
};

QTEST_MAIN(TestAppExit)
#include "tst_appexit.moc"
