// The report commands of the main window: tool bar buttons, menu entries and the cards' pop-up
// entry start their reports over what the main window shows.
#include "programfixture.h"

#include <reportui/previewwindow.h>
#include <reports/perioada.h>
#include <reports/reportrunner.h>
#include <ui/pagemasini.h>
#include <widgets/dbmonthcalendar.h>

#include <QAction>
#include <QTimer>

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
        QVERIFY(dm->adoCar->locate("id", int(fleet::Focus)));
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
        QVERIFY(dm->adoCar->locate("id", int(fleet::Logan)));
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
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
