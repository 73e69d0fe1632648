// The report commands of the main window: tool bar buttons, menu entries and the cards' pop-up
// entry start their reports over what the main window shows.
#include "programfixture.h"

#include <reportui/previewwindow.h>
#include <reports/perioada.h>
#include <reports/reportrunner.h>
#include <ui/pagemasini.h>
#include <widgets/dbmonthcalendar.h>

#include <QAction>
#include <reportui/previewpageview.h>
#include <QTimer>

using namespace Qt::StringLiterals;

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

    // The trip sheet has no drill-down: a click on the car's number (or anything else) in its
    // modal preview opens nothing and leaves no progress window up.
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
        QStringList windowsAfterClick;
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
            const auto& objects = preview->prepared().pages[0].objects;
            for (const rpt::PlacedObject& o : objects) {
                const QPoint at = preview->pageView()->toWidget(o.rect.center());
                QTest::mouseClick(preview->pageView(), Qt::LeftButton, {}, at);
                QTest::mouseClick(preview->pageView(), Qt::RightButton, {}, at);
            }
            QTest::qWait(1000);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != preview && w != frmMain)
                    windowsAfterClick << w->objectName() + u':' + w->windowTitle();
            preview->close();
        });
        answer.start();
        frmMain->BitBtn4->click();
        answer.stop();
        QVERIFY(clicked);
        QCOMPARE(windowsAfterClick, QStringList());
        QVERIFY(dw::MessageBox::history().isEmpty());
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
