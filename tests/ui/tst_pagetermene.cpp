// The page "Termene" and the reminder after the login, in the running program over a small fleet
// with deadlines around its "today" (5 March 2008): rows marked by urgency with their words, the
// fleet's open deadlines most urgent first, the next deadline offered when one is done, the
// kind chosen from its list, and the reminder shown, not shown and put off for the day.
#include "programfixture.h"

#include <dataset/error.h>
#include <ui/deadlinemarks.h>
#include <ui/pagetermene.h>
#include <ui/reminderwindow.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>

#include <QCheckBox>
#include <QToolButton>
#include <ui/pagecurse.h>
#include <QTableWidget>

namespace {

// Car 1 (CJ-12-ABC): RCA 3 days overdue, ITP in 5 days, the vignette later, a revision at a
// reading its two days of readings cannot project, last year's CASCO done. Car 2 (B-34-XYZ): ITP
// in 7 days, a revision done at 13.000 km and the next at 25.000. Car 3 (B-120-OCT): RCA 14
// days overdue.
void deadlines(const TestDatabase& db)
{
    // Ids are set by hand so later steps can find rows by id: id 2 is car 1's ITP and id 5 its
    // CASCO, already done. Car 1 gets five rows, car 2 three and car 3 one, the counts the grid
    // checks expect.
    db.exec("insert into Termene (id, id_masina, Tip, DataScadenta, KmScadenta, Emitent, Efectuat) values "
            "(1, 1, 'RCA', '2008-03-02 00:00:00', null, 'Allianz 123', false),"
            "(2, 1, 'ITP', '2008-03-10 00:00:00', null, null, false),"
            "(3, 1, 'Rovinieta', '2008-06-01 00:00:00', null, 'CNAIR', false),"
            "(4, 1, 'Revizie', null, 30000, null, false),"
            "(5, 1, 'CASCO', '2007-05-01 00:00:00', null, null, true),"
            "(6, 2, 'ITP', '2008-03-12 00:00:00', null, null, false),"
            "(7, 2, 'Revizie', null, 13000, 'Auto Cluj', true),"
            "(8, 2, 'Revizie', null, 25000, 'Auto Cluj', false),"
            "(9, 3, 'RCA', '2008-02-20 00:00:00', null, null, false)");
    db.keysInserted();
}

TPageTermene* page() { return frmMain->AdvTabSheet5; }

QString words(int row)
{
    dw::DataGrid* grid = page()->GridTermene;
    // Reads the display text of the column bound to field "id"; on this grid that cell holds the
    // urgency words the tests compare against, not the key.
    return grid->datasetModel()->index(row, grid->datasetModel()->columnForField("id")).data().toString();
}

QColor background(int row)
{
    dw::DataGrid* grid = page()->GridTermene;
    // Column 0 stands for the whole row. An unmarked row has no BackgroundRole value, so the
    // QColor comes back invalid, which the tests check with isValid.
    return grid->datasetModel()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
}

void showPage()
{
    frmMain->AdvPageControl1->setCurrentWidget(page());
    // Lets the tab switch, and any refresh it queues, run before the test reads the grid.
    QCoreApplication::processEvents();
}

void gotoCar(int id)
{
    // Moving the shared car dataset makes the Termene grid follow with that car's deadlines; an id
    // that is not found fails the test here.
    QVERIFY(dm->adoCar->locate("id", id));
    QCoreApplication::processEvents();
}

// Marks the deadline in `row` done through its grid and saves it with the navigator.
void markDone(int row)
{
    dw::DataGrid* grid = page()->GridTermene;
    dw::DatasetTableModel* model = grid->datasetModel();
    // Setting Efectuat through the model, as an edit in the grid would, puts the dataset into
    // edit. Post then saves the row and must leave the dataset in Browse.
    QVERIFY(model->setData(model->index(row, model->columnForField("Efectuat")), true));
    QTest::mouseClick(page()->NavigatorTermene->button(dw::DbNavigator::Post), Qt::LeftButton);
    QCOMPARE(dm->adoTermene->state(), ds::State::Browse);
    // The question comes once the save is over.
    QCoreApplication::processEvents();
}

QStringList fleetRows()
{
    QStringList rows;
    QTableWidget* list = page()->ListaParc;
    // Each row reads as "plate kind: words", e.g. "B-120-OCT RCA: depasit cu 14 zile", built from
    // the page's own column constants.
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->item(r, TPageTermene::ColMasina)->text() + ' ' + list->item(r, TPageTermene::ColTip)->text() + ": "
                    + list->item(r, TPageTermene::ColStare)->text();
    return rows;
}

} // namespace

// Every test except initTestCase builds a fresh Program, with the deadlines above or its own rows,
// and logs in before touching the page.
class TestPageTermene : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }
    void init()
    {
        // Message boxes answer themselves and their texts are recorded. Clearing the history per
        // test keeps each history check counting only that test's boxes.
        dw::MessageBox::setAutoAnswer(true);
        dw::MessageBox::clearHistory();
    }

    void carsDeadlinesMarkedWithTheirWords()
    {
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        showPage();
        // After login car 1 is current, so the grid shows its five deadlines, ids 1 to 5,
        // including the CASCO already done.
        QCOMPARE(frmMain->AdvPageControl1->tabText(4), QStringLiteral("Termene"));
        QCOMPARE(dm->currentCarId(), 1);
        QCOMPARE(page()->GridTermene->model()->rowCount(), 5);
        // With today 5 March: RCA on 2 March is 3 days past, ITP on 10 March is 5 days ahead, and
        // the vignette on 1 June is 26+30+31+1 = 88 days off. The revision's 14.600 km is 30.000
        // minus car 1's reading.
        const QStringList expected{"depasit cu 3 zile", "expira in 5 zile", "expira in 88 zile",
                                   "in circa 14.600 km, estimare imposibila", "efectuat"};
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(words(row), expected.at(row));
        // Overdue and 5 days away are coloured, 88 days is not; the fleet test shows 7 days still
        // counts as near.
        QCOMPARE(background(0), DeadlineMarks::overdueBackground());
        QCOMPARE(background(1), DeadlineMarks::nearBackground());
        for (int row = 2; row < 5; ++row)
            QVERIFY(!background(row).isValid());
        // The sign and the words beside the row, where the current row is not shown.
        dw::DatasetTableModel* model = page()->GridTermene->datasetModel();
        QCOMPARE(model->headerData(1, Qt::Vertical).toString(), DeadlineMarks::Indicator);
        QCOMPARE(model->headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(), QStringLiteral("expira in 5 zile"));
        // Row 2, the vignette 88 days off, carries no sign and has an empty header text.
        QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QString());

        // Another car: its own deadlines, with their own marks.
        gotoCar(3);
        QCOMPARE(page()->GridTermene->model()->rowCount(), 1);
        QCOMPARE(words(0), QStringLiteral("depasit cu 14 zile"));
        QCOMPARE(background(0), DeadlineMarks::overdueBackground());

        // A date moved far off loses its mark once saved.
        dm->adoTermene->edit();
        // 1 September is 26+30+31+30+31+31+1 = 180 days after 5 March, well past the near range,
        // so after the save and a pass of events the row loses its background.
        dm->adoTermene->fieldByName("DataScadenta").setValue(QDateTime(QDate(2008, 9, 1), QTime(0, 0)));
        dm->adoTermene->post();
        QCoreApplication::processEvents();
        QCOMPARE(words(0), QStringLiteral("expira in 180 zile"));
        QVERIFY(!background(0).isValid());
    }

    void fleetSwitchListsOpenDeadlinesMostUrgentFirst()
    {
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        showPage();
        // The check swaps the grid for the fleet list. Only open deadlines appear in it, so the
        // done CASCO and the revision done at 13.000 km are absent.
        page()->CheckParc->setChecked(true);
        QVERIFY(page()->ListaParc->isVisible());
        QVERIFY(!page()->GridTermene->isVisible());
        // Overdue rows come first, by days past (14 before 3), then dated ones by days left (5, 7,
        // 88), then those known only by reading. Car 2's revision shows 3.000 km, which is 25.000
        // minus its reading.
        QCOMPARE(fleetRows(), (QStringList{"B-120-OCT RCA: depasit cu 14 zile", "CJ-12-ABC RCA: depasit cu 3 zile",
                                           "CJ-12-ABC ITP: expira in 5 zile", "B-34-XYZ ITP: expira in 7 zile",
                                           "CJ-12-ABC Rovinieta: expira in 88 zile",
                                           "CJ-12-ABC Revizie: in circa 14.600 km, estimare imposibila",
                                           "B-34-XYZ Revizie: in circa 3.000 km, estimare imposibila"}));
        QTableWidget* list = page()->ListaParc;
        QCOMPARE(list->item(0, 0)->background().color(), DeadlineMarks::overdueBackground());
        // The mark covers the row's cells: column 3 of the overdue row and column 5 of the 7-day
        // ITP row are coloured, while the 88-day vignette row has no brush at all.
        QCOMPARE(list->item(1, 3)->background().color(), DeadlineMarks::overdueBackground());
        QCOMPARE(list->item(3, 5)->background().color(), DeadlineMarks::nearBackground());
        QCOMPARE(list->item(4, 0)->background().style(), Qt::NoBrush);
        QVERIFY(!(list->item(0, 0)->flags() & Qt::ItemIsEditable));

        // A row of the list leads to its car's deadlines.
        emit list->cellActivated(3, 0);
        QCOMPARE(dm->currentCarId(), 2);
        QVERIFY(!page()->CheckParc->isChecked());
        QVERIFY(page()->GridTermene->isVisible());
        QCOMPARE(page()->GridTermene->model()->rowCount(), 3);
    }

    // Done: the next deadline of the same kind is offered, and added as answered.
    void doneOffersTheNextOne_data()
    {
        QTest::addColumn<int>("car");
        QTest::addColumn<int>("row");
        // The answer is kept as an int and cast back to StandardButton before it is handed to
        // setNextAnswer.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("nextDate");       // invalid: none
        QTest::addColumn<int>("nextKm");           // 0: none
        QTest::addColumn<QString>("issuer");
        // Dates step on from the deadline just done: ITP 10.03.2008 plus two years, RCA 02.03.2008
        // plus six months with its issuer kept, and the vignette 01.06.2008 plus a year with its
        // issuer.
        QTest::newRow("ITP after 2 years") << 1 << 1 << int(QMessageBox::Save) << "ITP"
                                           << QDate(2010, 3, 10) << 0 << "";
        QTest::newRow("RCA after 6 months") << 1 << 0 << int(QMessageBox::Save) << "RCA"
                                            << QDate(2008, 9, 2) << 0 << "Allianz 123";
        QTest::newRow("vignette after a year") << 1 << 2 << int(QMessageBox::Ok) << "Rovinieta"
                                               << QDate(2009, 6, 1) << 0 << "CNAIR";
        // Car 2's revision at 25.000 follows one done at 13.000, so the next is 25.000 + 12.000 =
        // 37.000. Car 1's revision at 30.000 has none done before it; with Open as the answer, the
        // expected reading is 50.000.
        QTest::newRow("revision after the same distance") << 2 << 2 << int(QMessageBox::Ok) << "Revizie"
                                                          << QDate() << 37000 << "Auto Cluj";
        QTest::newRow("first revision, a distance chosen") << 1 << 3 << int(QMessageBox::Open) << "Revizie" << QDate() << 50000 << "";
    }
    void doneOffersTheNextOne()
    {
        QFETCH(int, car);
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QString, kind);
        QFETCH(QDate, nextDate);
        QFETCH(int, nextKm);
        QFETCH(QString, issuer);
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        showPage();
        gotoCar(car);
        // The row count is taken before so the test can require exactly one row added.
        const int before = dm->adoTermene->recordCount();
        dw::MessageBox::clearHistory();
        dw::MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        markDone(row);
        // Exactly one question is asked, naming the kind in both places.
        QCOMPARE(dw::MessageBox::history(),
                 QStringList{QStringLiteral("Termenul %1 a fost marcat efectuat. Adaugati urmatorul termen %1?").arg(kind)});

        QCOMPARE(dm->adoTermene->recordCount(), before + 1);
        ds::Dataset& rows = *dm->adoTermene;
        // After the answer the dataset stands on the added row, so its fields are read directly.
        QCOMPARE(rows.fieldByName("Tip").asString(), kind);
        QCOMPARE(rows.fieldByName("DataScadenta").isNull(), !nextDate.isValid());
        if (nextDate.isValid())
            QCOMPARE(rows.fieldByName("DataScadenta").asDateTime().date(), nextDate);
        QCOMPARE(rows.fieldByName("KmScadenta").isNull(), nextKm == 0);
        if (nextKm)
            QCOMPARE(rows.fieldByName("KmScadenta").asInteger(), nextKm);
        QCOMPARE(rows.fieldByName("Emitent").asString(), issuer);
        // The new row starts open. In the database exactly one open row of the kind then remains
        // for the car, because the one just marked is done; for car 2, the revision at 13.000 was
        // done already.
        QVERIFY(!rows.fieldByName("Efectuat").asBoolean());
        // Saved, not only shown.
        QCOMPARE(program.db.count("Termene", QStringLiteral("id_masina = %1 and Tip = '%2' and (Efectuat is null or Efectuat = false)")
                                                 .arg(car).arg(kind)),
                 1);
    }

    void declinedOrAlreadyDoneAddsNothing()
    {
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        showPage();
        // Cancel still shows the question once but adds no row. The deadline itself, id 2, stays
        // saved as done.
        dw::MessageBox::setNextAnswer(QMessageBox::Cancel);
        markDone(1);
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(dm->adoTermene->recordCount(), 5);
        QCOMPARE(program.db.count("Termene", "id = 2 and Efectuat = true"), 1);

        // Saving a deadline that was done already asks nothing again.
        dw::MessageBox::clearHistory();
        // Id 5 is the CASCO that was already done; saving a change to its note must not ask the
        // question again.
        QVERIFY(dm->adoTermene->locate("id", 5));
        dm->adoTermene->edit();
        dm->adoTermene->fieldByName("Nota").setValue(QStringLiteral("platit"));
        dm->adoTermene->post();
        QCoreApplication::processEvents();
        QVERIFY(dw::MessageBox::history().isEmpty());
        QCOMPARE(dm->adoTermene->recordCount(), 5);
    }

    void kindIsChosenFromTheList()
    {
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        showPage();
        dw::DatasetTableModel* model = page()->GridTermene->datasetModel();
        const dw::LookupSpec* lookup = model->lookupForColumn(model->columnForField("Tip"));
        QVERIFY(lookup);
        // The Tip column only takes values from the kinds dataset, and the rows of that dataset
        // match termene::denumiriTipuri() in the same order.
        QVERIFY(!lookup->allowTypedText);
        QCOMPARE(lookup->source, dm->dsTipuriTermen);
        QStringList kinds;
        for (int r = 0; r < dm->adoTipuriTermen->rowCount(); ++r)
            kinds << dm->adoTipuriTermen->valueAt(r, dm->adoTipuriTermen->fieldByName("Tip").index()).toString();
        QCOMPARE(kinds, termene::denumiriTipuri());

        // A kind the list does not hold, or neither date nor reading, is refused; the row stays.
        ds::Dataset& rows = *dm->adoTermene;
        rows.append();
        rows.fieldByName("Tip").setValue(QStringLiteral("Asigurare"));
        rows.fieldByName("DataScadenta").setValue(QDateTime(QDate(2008, 4, 1), QTime(0, 0)));
        // "Asigurare" is not among the listed kinds, so post throws ds::Error and the row stays in
        // Insert, ready to be corrected.
        QVERIFY_THROWS_EXCEPTION(ds::Error, rows.post());
        QCOMPARE(rows.state(), ds::State::Insert);
        rows.fieldByName("Tip").setValue(QStringLiteral("Extinctor"));
        rows.fieldByName("DataScadenta").clear();
        // "Extinctor" with neither a date nor a reading is refused as well. Adding KmScadenta
        // 20000 is enough to save, and the row goes to car 1, the current car.
        QVERIFY_THROWS_EXCEPTION(ds::Error, rows.post());
        rows.fieldByName("KmScadenta").setValue(20000);
        rows.post();
        QCOMPARE(program.db.count("Termene", "id_masina = 1 and Tip = 'Extinctor' and KmScadenta = 20000"), 1);
    }

    void reminderListsWhatIsDueAndOpensThePage()
    {
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        ReminderWindow* reminder = frmMain->Reminder;
        QVERIFY(reminder);
        // The reminder is up after login without blocking the main window. It lists only overdue
        // deadlines and dated ones in the near range; the 88-day vignette and the revisions known
        // only by reading are left out.
        QVERIFY(reminder->isVisible());
        QVERIFY(!reminder->isModal());
        QStringList listed;
        for (int r = 0; r < reminder->Lista->rowCount(); ++r)
            listed << reminder->Lista->item(r, 0)->text() + ' ' + reminder->Lista->item(r, 1)->text() + ": "
                          + reminder->Lista->item(r, 2)->text();
        QCOMPARE(listed, (QStringList{"B-120-OCT RCA: depasit cu 14 zile", "CJ-12-ABC RCA: depasit cu 3 zile",
                                      "CJ-12-ABC ITP: expira in 5 zile", "B-34-XYZ ITP: expira in 7 zile"}));
        // Login leaves AdvTabSheet4 current. BtnDeschide switches to the Termene page and hides
        // the reminder.
        QCOMPARE(frmMain->AdvPageControl1->currentWidget(), frmMain->AdvTabSheet4);
        QTest::mouseClick(reminder->BtnDeschide, Qt::LeftButton);
        QCOMPARE(frmMain->AdvPageControl1->currentWidget(), page());
        QVERIFY(!reminder->isVisible());
    }

    void reminderPutOffForTheDay()
    {
        Program program(Program::Data::Fleet, deadlines);
        QVERIFY(Program::login());
        QVERIFY(frmMain->Reminder);
        // BtnAmana hides the window and records today as dismissed; ShowReminder then creates
        // nothing for the rest of the day.
        QTest::mouseClick(frmMain->Reminder->BtnAmana, Qt::LeftButton);
        QVERIFY(!frmMain->Reminder->isVisible());
        QVERIFY(ReminderWindow::dismissedToday());
        frmMain->ShowReminder();
        QVERIFY(!frmMain->Reminder);

        // The next day it comes back.
        Clock::setNow(QDateTime(QDate(2008, 3, 6), QTime(8, 0)));
        // With the clock moved to 6 March the dismissal no longer counts, so ShowReminder creates
        // and shows the window again.
        QVERIFY(!ReminderWindow::dismissedToday());
        frmMain->ShowReminder();
        QVERIFY(frmMain->Reminder);
        QVERIFY(frmMain->Reminder->isVisible());
    }

    void noReminderWhenNothingIsDue()
    {
        // The RCA on 25 March is 20 days off, beyond what counts as due, and the overdue ITP is
        // done. So login creates no ReminderWindow at all, not even a hidden one.
        Program program(Program::Data::Fleet, [](const TestDatabase& db) {
            db.exec("insert into Termene (id_masina, Tip, DataScadenta, Efectuat) values "
                    "(1, 'RCA', '2008-03-25 00:00:00', false), (2, 'ITP', '2008-02-01 00:00:00', true)");
        });
        QVERIFY(Program::login());
        QVERIFY(!frmMain->Reminder);
        QVERIFY(!frmMain->findChild<ReminderWindow*>());
    }
};

QTEST_MAIN(TestPageTermene)
#include "tst_pagetermene.moc"
