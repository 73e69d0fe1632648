// The report commands of the main window: tool bar buttons, menu entries and the cards' pop-up
// entry start their reports over what the main window shows.
#include "programfixture.h"

#include <reportui/previewwindow.h>
#include <reports/perioada.h>
#include <reports/reportrunner.h>
#include <ui/pagemasini.h>
#include <widgets/dbmonthcalendar.h>

#include <QAction>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <reportui/previewpageview.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs `work` as the program runs a command: from an event of a running event loop. (Called
// from the test's body, outside any loop, an object left for a later deletion would go in the
// first loop that runs, a modal preview's included, which is not what happens in the program.)
void runFromEventLoop(const std::function<void()>& work)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        loop.quit();
    });
    loop.exec();
}

// A progress window left behind after its preparation shows itself at the latest this long
// after it was made (its own timer), whatever its minimum duration.
constexpr int LeftProgressShowsWithin = 4500;

// Lets the events of `ms` milliseconds run in an event loop, as while a user looks.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QStringList shownProgressWindows()
{
    QStringList shown;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == u"progressWindow" && w->isVisible())
            shown << w->windowTitle();
    return shown;
}

int shownPreviews()
{
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<rpt::PreviewWindow*>(w) && w->isVisible() ? 1 : 0;
    return shown;
}

// Presses and then double-clicks, on the page view as a user does, the middle of every object
// of a preview's first page that `wanted` picks (the object drawn on top at that point).
void clickObjects(rpt::PreviewWindow& preview, const std::function<bool(const rpt::PlacedObject&)>& wanted)
{
    rpt::PreviewPageView* view = preview.pageView();
    const std::vector<rpt::PlacedObject> objects = preview.prepared().pages[0].objects;
    for (const rpt::PlacedObject& o : objects) {
        const QPoint at = view->toWidget(o.rect.center());
        const int top = view->objectAt(at);
        if (top < 0 || !wanted(objects[std::size_t(top)]))
            continue;
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    }
}

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }

    void commandsStartTheirReports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fleetList");
        QTest::newRow("tool bar Lista masini") << "BitBtn1" << true;
        QTest::newRow("menu Parc auto") << "Parcauto1" << true;
        QTest::newRow("tool bar Istoric masina") << "BitBtn3" << false;
        QTest::newRow("menu Fisa Auto") << "FisaAuto1" << false;
        QTest::newRow("cards' Istoric masina") << "Istoricmasina2" << false;
    }
    void commandsStartTheirReports()
    {
        QFETCH(QString, command);
        QFETCH(bool, fleetList);
        Program program;
        QVERIFY(Program::login());
        QVERIFY(dm->adoCar->locate(u"id"_s, int(fleet::Focus)));
        if (auto* button = frmMain->findChild<QPushButton*>(command)) {
            QVERIFY(button->isEnabled());
            button->click();
        } else {
            auto* action = frmMain->findChild<QAction*>(command);
            QVERIFY(action && action->isEnabled());
            action->trigger();
        }
        QVERIFY(dw::MessageBox::history().isEmpty());
        reports::ReportRunner& runner = *frmMain->Reports;
        if (fleetList) {
            QVERIFY(runner.prReport1.preview());
            QCOMPARE(runner.printReportObjectCount(), 0);
        } else {
            QVERIFY(!runner.prReport1.preview());
            QCOMPARE(runner.printReportPreviews().size(), 1);
            bool shown = false;
            for (const rpt::PlacedObject& o : runner.printReportPreviews()[0]->prepared().pages[0].objects)
                shown = shown || o.text == u"Istoric masina B-34-XYZ";
            QVERIFY(shown);
        }
    }

    void periodCommandsAskForThePeriod()
    {
        Program program;
        QVERIFY(Program::login());
        QVERIFY(dm->adoCar->locate(u"id"_s, int(fleet::Logan)));
        reports::ReportRunner& runner = *frmMain->Reports;
        // The dialog takes March 2009 (its calendars start in 2009) and OK; the modal trip sheet
        // is closed as soon as it shows.
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&runner] {
            if (frmPerioada->isVisible()) {
                frmPerioada->dt1->setSelectedDate(QDate(2009, 3, 1));
                frmPerioada->dt2->setSelectedDate(QDate(2009, 3, 31));
                frmPerioada->BitBtn1->click();
            } else if (runner.frxReport1.preview()) {
                runner.frxReport1.preview()->close();
            }
        });
        answer.start();
        frmMain->BitBtn2->click();
        QCOMPARE(runner.printReportPreviews().size(), 1);
        frmMain->BitBtn4->click();
        answer.stop();
        QVERIFY(dw::MessageBox::history().isEmpty());
        QCOMPARE(runner.frxReport1.prepared().pages.size(), std::size_t(1));
        QVERIFY(!dm->adoCurse->isFiltered());
    }

    // The trip sheet has no drill-down: pressing or double-clicking any object of its modal
    // preview, the car's number included, opens nothing, and no progress window comes up while
    // the preview waits.
    void tripSheetPreviewIgnoresClicks()
    {
        Program program(Program::Data::Fleet, [](const TestDatabase& db) {
            db.exec(u"insert into IstoricCurse (Id_masina, Id_Sofer, Destinatia, Data, Inceputulactivitatii, Kmbordstart, "
                    "Sfarsitulactivitatii, Kmbordsfarsit, Kminterespersonal) values "
                    "(1, 1, 'Cluj', '2009-03-02 00:00:00', '08:00', 15400, '12:00', 15500, 0)"_s);
        });
        QVERIFY(Program::login());
        QVERIFY(dm->adoCar->locate(u"id"_s, int(fleet::Logan)));
        reports::ReportRunner& runner = *frmMain->Reports;
        bool clicked = false;
        bool numberClicked = false;
        QStringList windowsAfterClick;
        QStringList progressAfterClick;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (frmPerioada->isVisible()) {
                frmPerioada->dt1->setSelectedDate(QDate(2009, 3, 1));
                frmPerioada->dt2->setSelectedDate(QDate(2009, 3, 31));
                frmPerioada->BitBtn1->click();
                return;
            }
            rpt::PreviewWindow* preview = runner.frxReport1.preview();
            if (!preview || !preview->isVisible() || clicked)
                return;
            clicked = true;
            answer.stop();
            clickObjects(*preview, [&](const rpt::PlacedObject& o) {
                numberClicked = numberClicked || o.text == u"CJ-12-ABC";
                return true;
            });
            pause(LeftProgressShowsWithin);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != preview && w != frmMain)
                    windowsAfterClick << w->objectName() + u':' + w->windowTitle();
            progressAfterClick = shownProgressWindows();
            preview->close();
        });
        answer.start();
        runFromEventLoop([] { QTest::mouseClick(frmMain->BitBtn4, Qt::LeftButton); });
        answer.stop();
        QVERIFY(clicked);
        QVERIFY(numberClicked);
        QCOMPARE(progressAfterClick, QStringList());
        QCOMPARE(windowsAfterClick, QStringList());
        QVERIFY(dw::MessageBox::history().isEmpty());
    }

    // In the fleet list only the registration numbers lead somewhere: pressing or
    // double-clicking any other object opens nothing; a number opens that car's history, in
    // one preview however often it is clicked. No progress window stays up after any of it.
    void fleetListNumbersOpenOneHistory()
    {
        Program program;
        QVERIFY(Program::login());
        reports::ReportRunner& runner = *frmMain->Reports;
        runFromEventLoop([] { QTest::mouseClick(frmMain->BitBtn1, Qt::LeftButton); });
        const QPointer<rpt::PreviewWindow> list = runner.prReport1.preview();
        QVERIFY(list && list->isVisible());
        pause(600);
        QCOMPARE(shownProgressWindows(), QStringList());

        int others = 0;
        runFromEventLoop([&] {
            clickObjects(*list, [&](const rpt::PlacedObject& o) {
                others += o.userData ? 0 : 1;
                return !o.userData;
            });
        });
        pause(600);
        QVERIFY(others > 10);
        QVERIFY(!runner.prReport2.preview());
        QCOMPARE(shownPreviews(), 1);
        QCOMPARE(shownProgressWindows(), QStringList());

        int numbers = 0;
        runFromEventLoop([&] {
            clickObjects(*list, [&](const rpt::PlacedObject& o) {
                const bool focus = o.userData == int(fleet::Focus);
                numbers += focus ? 1 : 0;
                return focus;
            });
        });
        pause(LeftProgressShowsWithin);
        QVERIFY(numbers >= 1);
        QCOMPARE(dm->currentCarId(), int(fleet::Focus));
        QVERIFY(list);
        QVERIFY(runner.prReport2.preview() && runner.prReport2.preview()->isVisible());
        QVERIFY(runner.prReport2.preview()->prepared().pages[0].objects.size() > 0);
        bool focusHistory = false;
        for (const rpt::PlacedObject& o : runner.prReport2.preview()->prepared().pages[0].objects)
            focusHistory = focusHistory || o.text.contains(u"B-34-XYZ");
        QVERIFY(focusHistory);
        QCOMPARE(shownPreviews(), 2);
        QCOMPARE(shownProgressWindows(), QStringList());
        QVERIFY(dw::MessageBox::history().isEmpty());
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
