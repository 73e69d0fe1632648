// The period dialog, the fleet consumption for a period and the trip sheet.
#include "reportfixture.h"

#include <dataset/shortdate.h>
#include <fixedclock.h>
#include <reportui/previewwindow.h>
#include <reports/perioada.h>
#include <widgets/dbmonthcalendar.h>
#include <widgets/messagebox.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Refuellings of the Logan around the bounds of May 2009.
void refuellingsAtTheBounds(TestDatabase& db)
{
    // Four refuellings of car 1: one second before May, the first second of May, the last minute
    // of May and 30 seconds into that minute. Only the middle two count, so the period ends at
    // 23:59 with minute precision: 20 + 30 = 50 litres and 100 + 200 = 300 km.
    db.exec(u"insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, KmParcursi, Prettotal, Pretpeunitate, Nrbon) values "
            "(1, '2009-04-30 23:59:59', 10, 15500, 100, 50, 5, 'inainte'),"
            "(1, '2009-05-01 00:00:00', 20, 15600, 100, 100, 5, 'prima zi'),"
            "(1, '2009-05-31 23:59:00', 30, 15800, 200, 150, 5, 'ultima zi'),"
            "(1, '2009-05-31 23:59:30', 40, 15900, 100, 200, 5, 'prea tarziu')"_s);
}

// Closes the modal trip-sheet preview as soon as it is shown.
void closePreviewWhenShown(reports::ReportRunner* runner)
{
    // A zero timer with runner as its context fires at the next event-loop pass, which is inside
    // the modal preview's loop. If no preview is open by then, it does nothing.
    QTimer::singleShot(0, runner, [runner] {
        if (runner->frxReport1.preview())
            runner->frxReport1.preview()->close();
    });
}

} // namespace

class TestPeriodReports : public QObject {
    Q_OBJECT

private slots:
    // Set once for all tests, so shown dates and the trip filter text use dd.MM.yyyy.
    void initTestCase() { ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy")); }
    void init() { dw::MessageBox::setAutoAnswer(true); }

    void dialogProposesTheCurrentMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // The proposed last day follows the month's length: 31 for July, 29 for February 2012 and
        // 31 for December. The first of a month proposes that same day as the start.
        QTest::newRow("mid month") << QDate(2010, 7, 15) << QDate(2010, 7, 1) << QDate(2010, 7, 31);
        QTest::newRow("leap February") << QDate(2012, 2, 29) << QDate(2012, 2, 1) << QDate(2012, 2, 29);
        QTest::newRow("first of December") << QDate(2011, 12, 1) << QDate(2011, 12, 1) << QDate(2011, 12, 31);
    }
    void dialogProposesTheCurrentMonth()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // FixedClock fixes the current time at 10:00 of today for the dialog.
        FixedClock clock(QDateTime(today, QTime(10, 0)));
        TfrmPerioada dialog;
        QCOMPARE(dialog.size(), QSize(421, 273));
        QCOMPARE(dialog.windowTitle(), u"Perioada de raportare"_s);
        dialog.show();
        QCOMPARE(dialog.startDate(), first);
        QCOMPARE(dialog.endDate(), last);
        // The dialog proposes the month again each time it is shown, so the edit to dt1 is not
        // kept.
        dialog.dt1->setDate(QDate(2010, 1, 5));
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.startDate(), first);
        QVERIFY(dialog.BitBtn1->isDefault());
        // The ampersand marks the mnemonic letter of the Close button.
        QCOMPARE(dialog.BitBtn2->text(), u"&Close"_s);
    }

    void fleetConsumptionTakesTheWholeFirstAndLastDay()
    {
        ReportFixture f(refuellingsAtTheBounds);
        f.runner->runFleetConsumption(QDate(2009, 5, 1), QDate(2009, 5, 31));
        ds::Dataset& rows = *f.module->adoIstoricParc;
        QStringList receipts;
        for (int r = 0; r < rows.recordCount(); ++r)
            receipts << rows.valueAt(r, rows.fieldByName(u"Nrbon"_s).index()).toString();
        QCOMPARE(receipts, (QStringList{u"prima zi"_s, u"ultima zi"_s}));

        const QList<rpt::PreviewWindow*> previews = f.runner->printReportPreviews();
        QCOMPARE(previews.size(), 1);
        const QStringList texts = pageTexts(previews[0]->prepared(), 0);
        QVERIFY(texts.contains(u"Perioada: 01.05.2009-31.05.2009"_s));
        QVERIFY(texts.contains(u"prima zi"_s));
        QVERIFY(!texts.contains(u"prea tarziu"_s));
        QVERIFY(texts.contains(u"50"_s));   // litres of the period
        QVERIFY(texts.contains(u"300"_s));  // km of the period
    }

    void fleetConsumptionGroupsByCar()
    {
        ReportFixture f;
        f.runner->runFleetConsumption(QDate(2008, 3, 1), QDate(2008, 3, 31));
        const rpt::PreparedReport& report = f.runner->printReportPreviews().at(0)->prepared();
        const QStringList texts = pageTexts(report, 0);
        for (const char* total : {"Total CJ-12-ABC", "Total B-34-XYZ", "Total B-120-OCT", "TOTAL PARC"})
            QVERIFY2(texts.contains(QString::fromUtf8(total)), total);
        // 175 is the fleet's litres: 40 + 40 + 50 + 45.
        QVERIFY(texts.contains(u"175"_s)); // the fleet's litres: 40 + 40 + 50 + 45
        // 10.00 matches 80 × 100 / 800, with two decimals.
        QVERIFY(texts.contains(u"10.00"_s)); // the Logan: 80 l over 800 km
    }

    void closingTheDialogStillRunsTheReport()
    {
        ReportFixture f;
        TfrmPerioada dialog;
        // The timer fires inside the event loop of the dialog that ConsumParc shows. It picks June
        // 2009 and presses Close.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.dt1->setDate(QDate(2009, 6, 1));
            dialog.dt2->setDate(QDate(2009, 6, 30));
            dialog.BitBtn2->click();
        });
        f.runner->ConsumParc(dialog);
        // The start takes 00:00 of the first day and the end 23:59 of the last day, in dd.MM.yyyy
        // hh:mm.
        QCOMPARE(f.module->adoIstoricParc->param(0).toString(), u"01.06.2009 00:00"_s);
        QCOMPARE(f.module->adoIstoricParc->param(1).toString(), u"30.06.2009 23:59"_s);
        QVERIFY(f.module->adoIstoricParc->isOpen());
        QCOMPARE(f.runner->printReportPreviews().size(), 1);
    }

    void tripSheetHeadingRowsAndFilter_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("destinations");
        QTest::addColumn<QString>("driver");
        QTest::newRow("whole month") << int(fleet::TransportNord) << QDate(2008, 3, 1) << QDate(2008, 3, 31)
                                     << QStringList{u"Turda"_s, u"Dej"_s} << "Popescu Ion";
        // The period covers only 3 March, so only the trip to Dej is listed. The heading shows
        // whichever company adoFirma is positioned on.
        QTest::newRow("from the second trip, other company") << int(fleet::LogisticaSud) << QDate(2008, 3, 3)
                                                            << QDate(2008, 3, 3) << QStringList{u"Dej"_s} << "Ionescu Maria";
    }
    void tripSheetHeadingRowsAndFilter()
    {
        QFETCH(int, company);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, destinations);
        QFETCH(QString, driver);
        ReportFixture f;
        f.gotoCar(fleet::Logan);
        QVERIFY(f.module->adoFirma->locate(u"ID"_s, company));
        // The trip count before the run, to check that the period filter is taken off afterwards.
        const int allTrips = f.module->adoCurse->recordCount();
        // The trip-sheet preview is modal, so the closer must be queued before the run.
        closePreviewWhenShown(f.runner);
        f.runner->runTripSheet(from, to);

        const rpt::PreparedReport& sheet = f.runner->frxReport1.prepared();
        QCOMPARE(sheet.pages.size(), std::size_t(1));
        QCOMPARE(textsOf(sheet, u"FirmaDenumire"_s),
                 QStringList{company == fleet::TransportNord ? u"Transport Nord SRL"_s : u"Logistica Sud SRL"_s});
        QCOMPARE(textsOf(sheet, u"Curseserialnumber"_s), QStringList{u"CJ-12-ABC"_s});
        QCOMPARE(textsOf(sheet, u"Cursenume"_s), QStringList{driver});
        QCOMPARE(textsOf(sheet, u"CurseData1"_s).size(), 1);
        QVERIFY(textsOf(sheet, u"CurseData1"_s).first().contains(u"2008"_s));
        QCOMPARE(textsOf(sheet, u"Memo7"_s), QStringList{u"Destinatia"_s});
        QCOMPARE(textsOf(sheet, u"CurseDestinatia"_s), destinations);
        // Memo6 prints one empty cell per destination row.
        QCOMPARE(textsOf(sheet, u"Memo6"_s), QStringList(destinations.size(), QString()));

        // The filter is switched off and all trips come back, but its text stays set. From
        // 01.03.2008 to 31.03.2008 it reads " data >= #01.03.2008# and data <=#31.03.2008#".
        QVERIFY(!f.module->adoCurse->isFiltered());
        QCOMPARE(f.module->adoCurse->recordCount(), allTrips);
        QCOMPARE(f.module->adoCurse->filter(), u" data >= #"_s + ds::shortdate::toText(from) + u"# and data <=#"_s
                                                  + ds::shortdate::toText(to) + u"#"_s);
    }

    void emptyTripSheetPrintsTheTitleOnly()
    {
        ReportFixture f;
        f.gotoCar(fleet::Logan);
        closePreviewWhenShown(f.runner);
        // January 2009 has no trips for the Logan. Only the title and the Nr auto label are
        // printed, the plate cell is empty, and there is no Destinatia heading or destination row.
        f.runner->runTripSheet(QDate(2009, 1, 1), QDate(2009, 1, 31));
        const rpt::PreparedReport& sheet = f.runner->frxReport1.prepared();
        QCOMPARE(sheet.pages.size(), std::size_t(1));
        QCOMPARE(textsOf(sheet, u"Memo1"_s), QStringList{u"Foaie de parcurs"_s});
        QCOMPARE(textsOf(sheet, u"Memo4"_s), QStringList{u"Nr auto:"_s});
        QCOMPARE(textsOf(sheet, u"Curseserialnumber"_s), QStringList{QString()});
        QVERIFY(textsOf(sheet, u"Memo7"_s).isEmpty());
        QVERIFY(textsOf(sheet, u"CurseDestinatia"_s).isEmpty());
    }

    void tripFilterGoesOffWhenTheSheetFails()
    {
        ReportFixture f;
        f.gotoCar(fleet::Logan);
        QFile original(f.templateDirectory() + u"cursa.fr3"_s);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray text = original.readAll();
        original.close();
        // A damaged template fails after the trips were filtered to the period. (A faulty
        // expression no longer fails a report: its object prints empty.)
        f.writeTemplate(u"cursa.fr3"_s, text.left(text.size() / 2));
        QVERIFY_THROWS_EXCEPTION(std::exception, f.runner->runTripSheet(QDate(2008, 3, 1), QDate(2008, 3, 31)));
        QVERIFY(!f.runner->frxReport1.preview());
        QVERIFY(!f.module->adoCurse->isFiltered());
    }
};

// QTEST_MAIN is used because the dialog and the previews are widgets.
QTEST_MAIN(TestPeriodReports)
#include "tst_periodreports.moc"
