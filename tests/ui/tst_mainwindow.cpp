// The main window: search, status bar, pages, the cards page and the car details page.
#include "programfixture.h"

#include <app/odexapplication.h>
#include <ui/despre.h>
#include <ui/pagecurse.h>
#include <ui/pagedetalii.h>
#include <ui/pagemasini.h>
#include <widgets/cardlist.h>
#include <widgets/dbeditors.h>
#include <widgets/dbnavigator.h>
#include <widgets/lookupdialog.h>
#include <widgets/recordviewpanel.h>

#include <QLabel>
#include <QRegularExpression>
#include <QMenuBar>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Returns the captions of the cards page's card list in card order, so a test can compare the
// whole visible list, order included, with one QCOMPARE.
QStringList cardCaptions()
{
    QStringList captions;
    const dw::CardList* cards = frmMain->AdvTabSheet1->DBAdvCardList2;
    for (int i = 0; i < cards->cardCount(); ++i)
        captions << cards->cardCaption(i);
    return captions;
}

void search(const QString& text, bool pressEnter)
{
    // The box is cleared first so the typed text replaces the previous search instead of extending
    // it. A search only takes effect on Return, so with pressEnter false the text stays in the box
    // without being submitted.
    frmMain->Edit1->clear();
    QTest::keyClicks(frmMain->Edit1, text);
    if (pressEnter)
        QTest::keyClick(frmMain->Edit1, Qt::Key_Return);
}

// Makes another window active, then the main window again: its activation handler runs.
void reactivateMainWindow()
{
    // A plain top-level widget is enough to take activation away from the main window. It is
    // destroyed when the function returns, after the main window has become active again.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    frmMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frmMain));
}

void clickNavigator(dw::DbNavigator* navigator, dw::DbNavigator::Kind kind)
{
    // Checking that the button exists and is enabled first makes a missing or disabled button fail
    // here, instead of becoming a click that silently does nothing.
    QToolButton* button = navigator->button(kind);
    QVERIFY(button && button->isEnabled());
    button->click();
}

// Chooses `row` in the lookup dialog that is about to open.
void chooseInNextLookupDialog(int row, int* listed)
{
    // The dialog runs modally, so the click that opens it does not return until the dialog closes.
    // A zero-delay timer queued before the click fires inside the dialog's own event loop. There
    // it records the row count into *listed, picks the row and accepts. The caller's `listed`
    // variable is still alive at that point, because the call that opened the dialog has not
    // returned yet.
    QTimer::singleShot(0, [row, listed] {
        auto* dialog = qobject_cast<dw::LookupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        *listed = dialog->view()->model()->rowCount();
        dialog->selectRow(row);
        dialog->accept();
    });
}

void typeInto(QWidget* editor, const QString& text)
{
    // Only line-edit editors are supported; any other kind of editor fails the test at the
    // QVERIFY.
    auto* edit = qobject_cast<QLineEdit*>(editor);
    QVERIFY(edit);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once before all test functions. init then clears the recorded message
    // boxes before each test, so each test's history checks see only its own messages.
    void initTestCase() { prepareProgramTests(); }
    void init() { dw::MessageBox::clearHistory(); }

    void opensOnTheTripsPage()
    {
        Program program;
        QVERIFY(Program::login());
        QTabWidget* pages = frmMain->AdvPageControl1;
        // The trips page must be current right after login, although it is the fourth of the five
        // tabs.
        QCOMPARE(pages->currentWidget(), frmMain->AdvTabSheet4);
        QCOMPARE(pages->count(), 5);
        const QStringList captions{"Masini", "Detalii", "Alimentari si Service", "Curse efectuate", "Termene"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(pages->tabText(i), captions.at(i));
        QVERIFY(frmMain->AdvTabSheet4->isVisible());

        // Showing the trips page again reads the current car's trips afresh.
        const int listed = dm->adoCurse->recordCount();
        // The row goes straight into the database, bypassing the datasets, so the count changes
        // only when something reads the trips again. Switching to another page leaves the count as
        // it was; switching back to the trips page adds the one new trip.
        program.db.exec("insert into IstoricCurse (Id_masina, Id_Sofer, Destinatia, Data) "
                        "values (1, 2, 'Bistrita', '2008-03-05 00:00:00')");
        pages->setCurrentWidget(frmMain->AdvTabSheet1);
        QCOMPARE(dm->adoCurse->recordCount(), listed);
        pages->setCurrentWidget(frmMain->AdvTabSheet4);
        QCOMPARE(dm->adoCurse->recordCount(), listed + 1);
    }

    void searchByRegistrationNumber_data()
    {
        QTest::addColumn<QString>("before");      // searched with Enter first; empty: no search
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("cards");
        const QStringList all{"CJ-12-ABC", "B-34-XYZ", "B-120-OCT"};
        // "12" matches anywhere in the number: CJ-12-ABC has it in the middle and B-120-OCT right
        // after the dash, while B-34-XYZ has none.
        QTest::newRow("Enter with 12: anywhere in the number") << QString() << "12" << true
                                                              << QStringList{"CJ-12-ABC", "B-120-OCT"};
        QTest::newRow("letter case does not matter") << QString() << "xyz" << true << QStringList{"B-34-XYZ"};
        QTest::newRow("no match") << QString() << "77" << true << QStringList{};
        // The earlier search for "12" narrows the list to two cars; Return on an empty box then
        // brings all three back.
        QTest::newRow("Enter in an empty box shows all again") << "12" << "" << true << all;
        QTest::newRow("typing without Enter changes nothing") << QString() << "12" << false << all;
        // After "34" with Return only B-34-XYZ is listed. Typing "12" without Return leaves both
        // the cards and the dataset on that earlier result.
        QTest::newRow("typing without Enter keeps the last search") << "34" << "12" << false
                                                                    << QStringList{"B-34-XYZ"};
    }

    void searchByRegistrationNumber()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QStringList, cards);
        Program program;
        if (!before.isEmpty())
            search(before, true);
        search(typed, enter);
        // In every row the box keeps exactly what was typed, whether or not Return was pressed.
        QCOMPARE(frmMain->Edit1->text(), typed);
        QCOMPARE(cardCaptions(), cards);
        // The car dataset holds as many records as there are cards shown, so the search filters
        // the data itself, not only the cards.
        QCOMPARE(dm->adoCar->recordCount(), cards.size());
        // No row may raise a message box, not even the one that matches nothing.
        QVERIFY(dw::MessageBox::history().isEmpty());
    }

    void statusBarOnActivation_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("dd.mm.yyyy") << "dd.MM.yyyy" << "Data: 05.03.2008";
        QTest::newRow("another short format") << "d/M/yyyy" << "Data: 5/3/2008";
    }

    void statusBarOnActivation()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QString, dateText);
        // The short-date format is set before the program starts, so the status bar that login
        // fills already uses it.
        ds::shortdate::setFormat(dateFormat);
        Program program;
        QVERIFY(Program::login());
        // The first panel counts the three fixture cars; the second holds the date, after the
        // "Data: " prefix, in the chosen format.
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 3"));
        QCOMPARE(frmMain->statusPanelText(1), dateText);

        // A search changes the count only when the window next becomes active, and then it
        // counts the cars that match; the date is that of the activation.
        search(QStringLiteral("B-"), true);
        // The clock moves to 6 March only after the search. The date shown after reactivation can
        // therefore only come from the activation, not from the search.
        FixedClock nextDay(QDateTime(QDate(2008, 3, 6), QTime(8, 0)));
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 3"));
        reactivateMainWindow();
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 2"));
        // Formatting with the C locale and the row's own format gives, for "d/M/yyyy", the text
        // "Data: 6/3/2008".
        QCOMPARE(frmMain->statusPanelText(1), QLocale::c().toString(QDate(2008, 3, 6), dateFormat).prepend("Data: "));
        // The format is set back to the one the first data row uses, since the call at the start
        // changed it through a static setter for the rest of the run.
        ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));
    }

    void pageKeysMoveNineCards()
    {
        // The hook fills an otherwise empty database with twelve cars, CJ-1 to CJ-12, before the
        // program opens its data.
        Program program(Program::Data::Empty, [](const TestDatabase& db) {
            for (int i = 1; i <= 12; ++i)
                db.exec(QStringLiteral("insert into Masini (id, SerialNumber) values (%1, 'CJ-%1')").arg(i));
        });
        dw::CardList* cards = frmMain->AdvTabSheet1->DBAdvCardList2;
        QCOMPARE(cards->cardCount(), 12);
        // One page moves nine cards. From card 0, PageDown goes to 9. A second PageDown would
        // reach 18 but stops at 11, the last of twelve. PageUp from 11 goes to 2, and a second
        // PageUp would reach -7 but stops at 0. The dataset's current row and the list's current
        // card move together.
        QTest::keyClick(cards, Qt::Key_PageDown);
        QCOMPARE(dm->adoCar->currentRow(), 9);
        QCOMPARE(cards->currentCard(), 9);
        QTest::keyClick(cards, Qt::Key_PageDown);   // stops on the last car
        QCOMPARE(dm->adoCar->currentRow(), 11);
        QTest::keyClick(cards, Qt::Key_PageUp);
        QCOMPARE(dm->adoCar->currentRow(), 2);
        QTest::keyClick(cards, Qt::Key_PageUp);     // stops on the first car
        QCOMPARE(dm->adoCar->currentRow(), 0);
    }

    void cardsShowTheCarsTotals()
    {
        Program program;
        const dw::CardList* cards = frmMain->AdvTabSheet1->DBAdvCardList2;
        QCOMPARE(cards->cardCaption(0), QStringLiteral("CJ-12-ABC"));
        // The values are compared as displayed strings, with the date in the dd.MM.yyyy form that
        // the short-date format holds unless a test changes it.
        QCOMPARE(cards->cardValues(0), (QStringList{"15400", "80", "400", "05.03.2008", "40"}));
        QCOMPARE(cards->labelWidth(), 118);
    }

    void deleteFromTheCardsNavigatorAsksFirst()
    {
        Program program;
        // Adds up the rows that refer to car 1 in Istoric, FisaMasina and IstoricCurse, so a
        // single number shows whether deleting the car removed all of them.
        const auto rowsOfLogan = [&program] {
            return program.db.count("Istoric", "nrauto = 1") + program.db.count("FisaMasina", "id_masina = 1")
                   + program.db.count("IstoricCurse", "Id_masina = 1");
        };
        const fleet::CarRows logan = fleet::rowsOf(fleet::Logan);
        dw::DbNavigator* navigator = frmMain->AdvTabSheet1->wwDBNavigator1;
        QCOMPARE(dm->currentCarId(), int(fleet::Logan));

        // The message box answers Cancel to the confirmation. The question is recorded, but the
        // car, its related rows and its card all stay.
        dw::MessageBox::setNextAnswer(QMessageBox::Cancel);
        clickNavigator(navigator, dw::DbNavigator::Delete);
        QCOMPARE(dw::MessageBox::history(), QStringList{"Delete record?"});
        QCOMPARE(program.db.count("Masini"), 3);
        QCOMPARE(rowsOfLogan(), logan.refuellings + logan.serviceRecords + logan.trips);
        QCOMPARE(frmMain->AdvTabSheet1->DBAdvCardList2->cardCount(), 3);

        // With Ok the car leaves Masini and every row of it in the three related tables goes too;
        // the two remaining cards keep their order.
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        clickNavigator(navigator, dw::DbNavigator::Delete);
        QCOMPARE(program.db.count("Masini"), 2);
        QCOMPARE(program.db.count("Masini", "id = 1"), 0);
        QCOMPARE(rowsOfLogan(), 0);
        QCOMPARE(cardCaptions(), (QStringList{"B-34-XYZ", "B-120-OCT"}));
        // After the delete the first status panel shows only the bare count, without the "Masini
        // inregistrate: " text that login and activation write there.
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("2"));
    }

    void detailsRowsAndInsertHint()
    {
        Program program;
        const dw::RecordViewPanel* panel = frmMain->AdvTabSheet2->wwRecordViewPanel1;
        // The labels are compared exactly, so the trailing space in "Km parcursi " is part of what
        // the panel must show.
        const QStringList labels{"Model masina", "Nr. de inmatriculare", "An fabricatie", "Kilometraj",
                                 "Carburant consumat total", "Km parcursi ", "Km Parcursi Total", "Ultima alimentare",
                                 "Carburant pus la ultima alimentare", "Telefon", "Proprietar", "Comentariu"};
        QCOMPARE(panel->rowCount(), labels.size());
        for (int row = 0; row < labels.size(); ++row)
            QCOMPARE(panel->labelAt(row)->text(), labels.at(row));
        // The last two rows hold the page's own lookup combo and rich edit. Row 1 is a line edit
        // showing the current car's number.
        QCOMPARE(panel->editorAt(10), frmMain->AdvTabSheet2->wwDBLookupComboDlg3);
        QCOMPARE(panel->editorAt(11), frmMain->AdvTabSheet2->wwDBRichEdit1);
        QCOMPARE(qobject_cast<QLineEdit*>(panel->editorAt(1))->text(), QStringLiteral("CJ-12-ABC"));

        const dw::DbNavigator* navigator = frmMain->AdvTabSheet2->wwDBNavigator3;
        // Every button of the details navigator is checked: only Insert carries the hint as its
        // tool tip, and every other button has an empty one.
        for (QToolButton* button : navigator->buttons()) {
            const bool isInsert = button == navigator->button(dw::DbNavigator::Insert);
            QCOMPARE(button->toolTip(), isInsert ? QStringLiteral("Adauga masina.Completati doar rubricile care nu au "
                                                                  "legatura cu consumul.(primele 4 si ultimele 3)")
                                                 : QString());
        }
    }

    void newCarTakesTheCurrentCompanyAndShowsOnTheCards()
    {
        Program program;
        // Moving to the last company before inserting makes it the current one, and the new car
        // must get that company's id.
        dm->adoFirma->last();   // the second company is the current one
        TPageDetalii* details = frmMain->AdvTabSheet2;
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Insert);
        const dw::RecordViewPanel* panel = details->wwRecordViewPanel1;
        // Only editors 0 to 3 and 9 are filled; all other editors are still empty when the record
        // is posted.
        typeInto(panel->editorAt(0), QStringLiteral("VW Golf"));
        typeInto(panel->editorAt(1), QStringLiteral("B-99-NEW"));
        typeInto(panel->editorAt(2), QStringLiteral("2009"));
        typeInto(panel->editorAt(3), QStringLiteral("1000"));
        typeInto(panel->editorAt(9), QStringLiteral("0740000009"));
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Post);

        // On failure the recorded message texts are printed, so a rejected post shows its reason.
        QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join('\n')));
        QCOMPARE(program.db.scalar("select Id_firma from Masini where SerialNumber = 'B-99-NEW'").toInt(),
                 int(fleet::LogisticaSud));
        // The odometer typed into editor 3 becomes SoldKM. SoldLitri stays null because the new
        // car has no refuelling yet.
        QCOMPARE(program.db.scalar("select SoldKM from Masini where SerialNumber = 'B-99-NEW'").toInt(), 1000);
        QVERIFY(program.db.scalar("select SoldLitri from Masini where SerialNumber = 'B-99-NEW'").isNull());
        QVERIFY(cardCaptions().contains(QStringLiteral("B-99-NEW")));
    }

    void ownerLookupWritesTheDriversName()
    {
        Program program;
        TPageDetalii* details = frmMain->AdvTabSheet2;
        // The window is shown and the details page made current so that the lookup button can
        // really be clicked.
        frmMain->show();
        frmMain->AdvPageControl1->setCurrentWidget(details);
        int listed = -1;
        // The timer must be queued before the click that opens the modal dialog. Row 1 of the two
        // listed drivers is the one whose name then appears in the combo.
        chooseInNextLookupDialog(1, &listed);
        QTest::mouseClick(details->wwDBLookupComboDlg3->button(), Qt::LeftButton);
        QCOMPARE(listed, 2);   // the drivers of the current company
        QCOMPARE(details->wwDBLookupComboDlg3->text(), QStringLiteral("Ionescu Maria"));
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Post);
        QCOMPARE(program.db.scalar("select Proprietar from Masini where id = 1").toString(),
                 QStringLiteral("Ionescu Maria"));

        // The car keeps the name, not a reference: renaming the driver leaves it.
        dm->adoSoferi->locate(QStringLiteral("Nume"), QStringLiteral("Ionescu Maria"));
        dm->adoSoferi->edit();
        dm->field(QStringLiteral("adoSoferiNume")).setValue(QStringLiteral("Ionescu-Pop Maria"));
        dm->adoSoferi->post();
        QCOMPARE(program.db.scalar("select Proprietar from Masini where id = 1").toString(),
                 QStringLiteral("Ionescu Maria"));
    }
    void menusAboutBoxAndExit()
    {
        Program program;
        QVERIFY(Program::login());
        QStringList topLevel;
        // Collects the top-level menu captions in menu-bar order.
        for (QAction* entry : frmMain->menuBar()->actions())
            topLevel << entry->text();
        QCOMPARE(topLevel, (QStringList{"Program", "Editare", "Raportare", "Despre"}));
        QCOMPARE(frmMain->Editare1->actions().first(), frmMain->Fisa1->menuAction());
        QCOMPARE(frmMain->Editare1->actions().last(), frmMain->Firmesisoferi1);
        // No action anywhere in the window may have a keyboard shortcut or an '&' in its text,
        // which Qt would turn into a mnemonic.
        for (QAction* entry : frmMain->findChildren<QAction*>()) {
            QVERIFY2(entry->shortcut().isEmpty(), qPrintable(entry->text()));
            QVERIFY2(!entry->text().contains('&'), qPrintable(entry->text()));
        }

        // The about box shows modally, the same every time, and "OK" closes it.
        for (int showing = 0; showing < 2; ++showing) {
            bool shownModally = false;
            // Like the lookup dialog, the about box blocks until it is closed. A queued zero-delay
            // timer therefore checks, inside its modal loop, that it is the active modal widget,
            // and then clicks Button1 to close it. Doing this twice shows the box can be opened
            // again.
            QTimer::singleShot(0, [&shownModally] {
                shownModally = QApplication::activeModalWidget() == frmDespre;
                QTest::mouseClick(frmDespre->Button1, Qt::LeftButton);
            });
            frmMain->Despre1->trigger();
            QVERIFY(shownModally);
            QVERIFY(!frmDespre->isVisible());
            QCOMPARE(frmDespre->Label1->text(), QStringLiteral("Odex"));
            QVERIFY(!frmDespre->Image1->pixmap().isNull());
        }
        // The version, in the free space under the name: it overlaps nothing placed there.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(programVersion()).hasMatch());
        QCOMPARE(frmDespre->versionLabel->text(), QStringLiteral("Versiunea ") + programVersion());
        // Each of the four widgets placed on the about box is checked against the version label's
        // rectangle. The label may overlap none of them and must lie wholly inside the box.
        for (QWidget* placed : {static_cast<QWidget*>(frmDespre->Label1), static_cast<QWidget*>(frmDespre->Bevel1),
                                static_cast<QWidget*>(frmDespre->Image1), static_cast<QWidget*>(frmDespre->Button1)})
            QVERIFY2(!placed->geometry().intersects(frmDespre->versionLabel->geometry()), qPrintable(placed->objectName()));
        QVERIFY(frmDespre->rect().contains(frmDespre->versionLabel->geometry()));

        // "Iesire" and closing the window end the program.
        int endings = 0;
        // The terminate handler replaces the real ending with a counter: the Iesire action and
        // closing the window must each count once.
        setTerminateHandler([&endings] { ++endings; });
        frmMain->Iesire1->trigger();
        QCOMPARE(endings, 1);
        frmMain->close();
        QCOMPARE(endings, 2);
        // The handler is reset to a no-op so the lambda, which refers to the local `endings`, is
        // not called after this function has returned.
        setTerminateHandler([] {});
    }
};

int main(int argc, char** argv)
{
    // The application object is an OdexApplication created before the test object. QTest::qExec
    // then runs the private slots of TestMainWindow in declaration order.
    OdexApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
