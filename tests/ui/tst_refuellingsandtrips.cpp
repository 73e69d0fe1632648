// A day's work in the whole program: two refuellings of a car entered on "Alimentari si Service"
// and recalculated with "OK", the figures on the grid, the cards and the details; then three
// trips on "Curse efectuate", one to a new destination, each with a driver from the list.
#include "programfixture.h"

#include <app/odexapplication.h>
#include <ui/pagealimentari.h>
#include <ui/pagecurse.h>
#include <ui/pagedetalii.h>
#include <ui/pagemasini.h>
#include <widgets/cardlist.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>
#include <widgets/lookupcombodlg.h>
#include <widgets/lookupdialog.h>
#include <widgets/recordviewpanel.h>

#include <QDateEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Fails with the navigator's name when the button is missing or disabled. Like any QVERIFY inside
// a helper, that failure returns only from here, not from the calling test.
void clickNavigator(dw::DbNavigator* navigator, dw::DbNavigator::Kind kind)
{
    QToolButton* button = navigator->button(kind);
    QVERIFY2(button && button->isEnabled(), qPrintable(navigator->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

QModelIndex cell(dw::DataGrid* grid, int row, const QString& field)
{
    return grid->datasetModel()->index(row, grid->datasetModel()->columnForField(field));
}

QStringList column(dw::DataGrid* grid, const QString& field)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << cell(grid, row, field).data().toString();
    return values;
}

// The open editor over the cell, nullptr when none.
QWidget* editorOver(dw::DataGrid* grid, const QModelIndex& index)
{
    // Editors closed earlier are waiting for deferred deletion; delivering those events first
    // keeps a dead editor from being taken for the open one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // closed editors go
    const QPoint centre = grid->visualRect(index).center();
    // An editor here is a visible direct child of the viewport that covers the centre of the
    // cell's rectangle.
    for (QWidget* editor : grid->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (editor->isVisible() && editor->geometry().contains(centre))
            return editor;
    return nullptr;
}

// Opens the editor of the current row's cell (Tab out of the cell before may have done so).
QWidget* openCell(dw::DataGrid* grid, const QString& field)
{
    const QModelIndex index = cell(grid, grid->currentIndex().row(), field);
    grid->setCurrentIndex(index);
    QCoreApplication::processEvents();
    // Tabbing out of the previous cell may already have opened this one; calling edit only when
    // none is found avoids a second editor.
    if (!editorOver(grid, index))
        grid->edit(index);
    QCoreApplication::processEvents();
    return editorOver(grid, index);
}

void typeIntoCell(dw::DataGrid* grid, const QString& field, const QString& text)
{
    QWidget* editor = openCell(grid, field);
    // A date cell gets setDate from the "dd.MM.yyyy" text, e.g. "12.03.2008". Any other cell must
    // be a line edit and receives real keystrokes. Tab then commits the value and moves on.
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        date->setDate(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")));
    } else {
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY2(line, qPrintable(field));
        QTest::keyClicks(line, text);
    }
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Chooses the row showing `text` in the lookup dialog that the editor opens.
void choose(dw::LookupComboDlg* editor, const QString& text)
{
    // lookupRowForText gives a negative row when no lookup row shows the text.
    const int row = dw::lookupRowForText(editor->lookup(), text);
    QVERIFY2(row >= 0, qPrintable(text));
    // Clicking the button runs the dialog modally and blocks. The zero-delay timer fires inside
    // that loop, picks the row and accepts, so the click returns with the value chosen.
    QTimer::singleShot(0, [row] {
        auto* dialog = qobject_cast<dw::LookupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectRow(row);
        dialog->accept();
    });
    QTest::mouseClick(editor->button(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

QString detailsText(int row)
{
    auto* edit = qobject_cast<QLineEdit*>(frmMain->AdvTabSheet2->wwRecordViewPanel1->editorAt(row));
    // An editor that is not a line edit yields a marker text, so the comparison fails with a
    // readable value.
    return edit ? edit->text() : QStringLiteral("(no edit)");
}

} // namespace

// Both tests log in to the default Program, where car 1 has 80 L and 800 km so far and its last
// odometer at 15400.
class TestRefuellingsAndTrips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }

    void refuellingsRecalculatedThenTrips()
    {
        Program program;
        QVERIFY(Program::login());

        // "Alimentari si Service": the first car (80 L and 800 km so far, last odometer 15400).
        TPageAlimentari* refuellings = frmMain->AdvTabSheet3;
        frmMain->AdvPageControl1->setCurrentWidget(refuellings);
        QCoreApplication::processEvents();
        dw::DataGrid* grid = refuellings->wwDBGrid2;
        // OK is found by its object name among the page's children.
        auto* ok = refuellings->findChild<QToolButton*>(QStringLiteral("wwDBNavigator4Button"));
        QVERIFY(ok);
        struct Entry { QString date, litres, odometer, amount; };
        for (const Entry& e : {Entry{u"12.03.2008"_s, u"37"_s, u"15812"_s, u"185.50"_s}, Entry{u"20.03.2008"_s, u"40"_s, u"16312"_s, u"200"_s}}) {
            clickNavigator(refuellings->wwDBNavigator4, dw::DbNavigator::Insert);
            typeIntoCell(grid, u"DataAlimentarii"_s, e.date);
            typeIntoCell(grid, u"CantitateComb"_s, e.litres);
            typeIntoCell(grid, u"KmTotal"_s, e.odometer);
            typeIntoCell(grid, u"Prettotal"_s, e.amount);
            clickNavigator(refuellings->wwDBNavigator4, dw::DbNavigator::Post);
            QTest::mouseClick(ok, Qt::LeftButton);
            QCoreApplication::processEvents();
            // No message box may appear while a refuelling is entered, saved or recalculated.
            QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'\n')));
        }
        // First refuelling: 15812 − 15400 = 412 km; 37/412×100 = 8.98; 185.50/412×100 = 45.02;
        // 185.50/37 = 5.01. Second: 16312 − 15812 = 500 km; 40/500×100 = 8; 200/500×100 = 40.00;
        // 200/40 = 5. The two earlier rows show no figures.
        QCOMPARE(column(grid, u"KmParcursi"_s), QStringList({u"400"_s, u"400"_s, u"412"_s, u"500"_s}));
        QCOMPARE(column(grid, u"Consum100"_s), QStringList({u""_s, u""_s, u"8.98"_s, u"8"_s}));
        QCOMPARE(column(grid, u"Lei100"_s), QStringList({u""_s, u""_s, u"45.02"_s, u"40.00"_s}));
        QCOMPARE(column(grid, u"Raport"_s), QStringList({u""_s, u""_s, u"5.01"_s, u"5"_s}));

        // The cards: odometer, litres in total, last distance, last date, last litres.
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet1);
        QCoreApplication::processEvents();
        const dw::CardList* cards = frmMain->AdvTabSheet1->DBAdvCardList2;
        QCOMPARE(cards->cardCaption(0), QStringLiteral("CJ-12-ABC"));
        // 157 = 80 + 37 + 40 litres; 500 km and 40 L come from the last refuelling.
        QCOMPARE(cards->cardValues(0), (QStringList{u"16312"_s, u"157"_s, u"500"_s, u"20.03.2008"_s, u"40"_s}));
        // The details, with the kilometres in total.
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet2);
        QCoreApplication::processEvents();
        QCOMPARE(detailsText(3), QStringLiteral("16312"));
        QCOMPARE(detailsText(4), QStringLiteral("157"));
        QCOMPARE(detailsText(5), QStringLiteral("500"));
        // 1712 = 800 + 412 + 500 km in total.
        QCOMPARE(detailsText(6), QStringLiteral("1712"));
        QCOMPARE(detailsText(8), QStringLiteral("40"));

        // "Curse efectuate": three trips from the last one (Dej, ended at 15260).
        TPageCurse* tripsPage = frmMain->AdvTabSheet4;
        frmMain->AdvPageControl1->setCurrentWidget(tripsPage);
        QCoreApplication::processEvents();
        dw::DataGrid* trips = tripsPage->wwDBGrid4;
        QCOMPARE(column(trips, u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s}));
        // Starting on the Dej row makes the first new trip begin at that trip's end reading,
        // 15260.
        trips->setCurrentIndex(cell(trips, 1, u"Destinatia"_s));
        QCoreApplication::processEvents();
        struct Trip { QString destination; bool typed; QString driver; QString end; };
        const QList<Trip> added{{u"Arad"_s, true, u"Ionescu Maria"_s, u"15500"_s},
                                {u"Arad"_s, false, u"Popescu Ion"_s, u"15620"_s},
                                {u"Dej"_s, false, u"Ionescu Maria"_s, u"15700"_s}};
        for (const Trip& trip : added) {
            clickNavigator(tripsPage->wwDBNavigator6, dw::DbNavigator::Insert);
            auto* destination = qobject_cast<dw::LookupComboDlg*>(openCell(trips, u"Destinatia"_s));
            QVERIFY(destination);
            QCOMPARE(destination->objectName(), QStringLiteral("wwDBLookupComboDlg1"));
            // The first "Arad" is typed as a new destination. The second is chosen from the list,
            // so by then the typed one must already be in the lookup.
            if (trip.typed)
                QTest::keyClicks(destination->lineEdit(), trip.destination);
            else
                choose(destination, trip.destination);
            auto* driver = qobject_cast<dw::LookupComboDlg*>(openCell(trips, u"Id_Sofer"_s));
            QVERIFY(driver);
            QCOMPARE(driver->objectName(), QStringLiteral("wwDBLookupComboDlg2"));
            choose(driver, trip.driver);
            typeIntoCell(trips, u"Kmbordsfarsit"_s, trip.end);
            clickNavigator(tripsPage->wwDBNavigator6, dw::DbNavigator::Post);
            QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'\n')));
        }
        QCOMPARE(column(trips, u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s, u"Arad"_s, u"Arad"_s, u"Dej"_s}));
        // Id_Sofer shows the driver's name through its lookup rather than the key.
        QCOMPARE(column(trips, u"Id_Sofer"_s), QStringList({u"Popescu Ion"_s, u"Ionescu Maria"_s, u"Ionescu Maria"_s,
                                                         u"Popescu Ion"_s, u"Ionescu Maria"_s}));
        // Each new trip starts where the one before ended: 15260, then 15500, then 15620. The date
        // and start hour checked next were never typed.
        QCOMPARE(column(trips, u"Kmbordstart"_s).mid(2), QStringList({u"15260"_s, u"15500"_s, u"15620"_s}));
        QCOMPARE(column(trips, u"Inceputulactivitatii"_s).mid(2), QStringList({u"09:30"_s, u"09:30"_s, u"09:30"_s}));
        QCOMPARE(column(trips, u"Data"_s).mid(2), QStringList({u"05.03.2008"_s, u"05.03.2008"_s, u"05.03.2008"_s}));
        // The two Arad trips are saved for car 1 in the database, not only shown in the grid.
        QCOMPARE(program.db.count(u"IstoricCurse"_s, u"Id_masina = 1 and Destinatia = 'Arad'"_s), 2);
    }

    // "OK" on a refuelling at the same odometer as the one before: the error box, the row left
    // in edit with its distance 0, the car untouched.
    void aFailedRecalculationIsShownInTheErrorBox()
    {
        Program program;
        QVERIFY(Program::login());
        TPageAlimentari* refuellings = frmMain->AdvTabSheet3;
        frmMain->AdvPageControl1->setCurrentWidget(refuellings);
        QCoreApplication::processEvents();
        clickNavigator(refuellings->wwDBNavigator4, dw::DbNavigator::Insert);
        typeIntoCell(refuellings->wwDBGrid2, u"CantitateComb"_s, u"30"_s);
        // 15400 equals the last odometer, so the distance is 0 and the per-100 figures would
        // divide by zero.
        typeIntoCell(refuellings->wwDBGrid2, u"KmTotal"_s, u"15400"_s);
        clickNavigator(refuellings->wwDBNavigator4, dw::DbNavigator::Post);
        // The car row is read after Post and before OK, so any change made by OK would show in the
        // comparison.
        const QString car = program.db.scalar(u"select SoldKM || '|' || SoldLitri || '|' || KmParcursiTotal "
                                              "from Masini where id = 1"_s).toString();
        QToolButton* ok = refuellings->findChild<QToolButton*>(QStringLiteral("wwDBNavigator4Button"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The button must not be left stuck down after the error box.
        QVERIFY(!ok->isDown());
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY(dw::MessageBox::history().first().startsWith(QStringLiteral("Impartire la zero")));
        QCOMPARE(dm->adoIstoric->state(), ds::State::Edit);
        QCOMPARE(dm->field(u"adoIstoricKmParcursi"_s).asInteger(), 0);
        QCOMPARE(program.db.scalar(u"select SoldKM || '|' || SoldLitri || '|' || KmParcursiTotal "
                                   "from Masini where id = 1"_s).toString(), car);
        // The car row still holds the starting 15400 km, 80 L and 800 km.
        QCOMPARE(car, QStringLiteral("15400|80|800"));
    }
};

int main(int argc, char** argv)
{
    // The tests run under the program's own OdexApplication rather than the application object
    // QTEST_MAIN would create.
    OdexApplication app(argc, argv);
    TestRefuellingsAndTrips test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_refuellingsandtrips.moc"
