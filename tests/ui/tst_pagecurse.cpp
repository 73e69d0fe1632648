// The page "Curse efectuate": its controls, the car list, the show handler, the "-" button and
// the grid's own delete, the lookup editors, and trips added through the page as a user does.
#include <data/dm.h>
#include <fixedclock.h>
#include <fleetfixture.h>
#include <testdatabase.h>
#include <ui/pagecurse.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>
#include <widgets/lookupcombodlg.h>
#include <widgets/lookupdialog.h>
#include <widgets/messagebox.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds the trips page on its own around a fresh test database and data module. Its helpers act
// through the trip grid, the car grid, the navigator and the lookup editors.
struct Fixture {
    TestDatabase db;
    std::unique_ptr<Tdm> module;
    std::unique_ptr<TPageCurse> page;

    // The optional hook runs after the fleet data is loaded and before the module exists, so its
    // changes are what the datasets first read.
    explicit Fixture(const std::function<void(TestDatabase&)>& prepare = {})
    {
        fleet::load(db);
        if (prepare)
            prepare(db);
        module = std::make_unique<Tdm>(db.baseDirectory());
        page = std::make_unique<TPageCurse>();
        page->bindDataModule(*module);
        module->DataModuleCreate();
        page->resize(867, 401);
        page->show();
        QApplication::setActiveWindow(page.get());
        // The page stands alone, outside any tab widget, so the show handler that a tab switch
        // would run is called by hand once.
        page->AdvTabSheet4Show();
        QCoreApplication::processEvents();
    }
    // The page is destroyed first, while the module it is bound to still exists.
    ~Fixture() { page.reset(); }

    Tdm& dm() const { return *module; }
    // adoCurse is the trips dataset behind wwDBGrid4, the grid the helpers below act on.
    ds::Dataset& trips() const { return *module->adoCurse; }
    dw::DataGrid* grid() const { return page->wwDBGrid4; }

    QModelIndex cell(int row, const QString& field) const
    {
        // Finds the model column that shows a field, so tests do not depend on the column order.
        return grid()->datasetModel()->index(row, grid()->datasetModel()->columnForField(field));
    }
    QStringList column(const QString& field) const
    {
        QStringList values;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            values << cell(row, field).data().toString();
        return values;
    }
    void selectCar(int row) const
    {
        // The car grid has a single column, so column 0 of a row is enough to select that car.
        page->wwDBGrid5->setCurrentIndex(page->wwDBGrid5->datasetModel()->index(row, 0));
        QCoreApplication::processEvents();
    }
    void goToTrip(int row) const
    {
        // Any cell makes its row current; the Destinatia cell is used here.
        grid()->setCurrentIndex(cell(row, u"Destinatia"_s));
        QCoreApplication::processEvents();
    }
    void click(dw::DbNavigator::Kind kind) const
    {
        // wwDBNavigator6 is the trips navigator.
        QTest::mouseClick(page->wwDBNavigator6->button(kind), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Opens the lookup editor of the current row's cell.
    dw::LookupComboDlg* openLookup(const QString& field, const char* name) const
    {
        // The cell of the current trip row is made current and its editor opened. The lookup combo
        // is then found by object name, which gives null if no editor of that name was created.
        const QModelIndex index = cell(trips().currentRow(), field);
        grid()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        grid()->edit(index);
        QCoreApplication::processEvents();
        return page->findChild<dw::LookupComboDlg*>(QLatin1String(name));
    }
    void typeInto(const QString& field, const QString& value) const
    {
        const QModelIndex index = cell(trips().currentRow(), field);
        grid()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        grid()->edit(index);
        QCoreApplication::processEvents();
        // Only a line edit that is a direct child of the viewport counts, which is the editor the
        // grid just opened. Its text is selected and replaced, and Tab commits it.
        auto* line = grid()->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, value);
        QTest::keyClick(line, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

// Chooses `row` in the lookup dialog that is about to open.
void chooseInNextLookupDialog(int row)
{
    // The same queued-timer approach as for any modal dialog, with an extra check of the window
    // title, so a different modal dialog fails the test.
    QTimer::singleShot(0, [row] {
        auto* dialog = qobject_cast<dw::LookupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Lookup"));
        dialog->selectRow(row);
        dialog->accept();
    });
}

QStringList buttonNames(dw::DbNavigator* navigator)
{
    QStringList names;
    for (QToolButton* b : navigator->buttons())
        names << b->objectName();
    return names;
}

} // namespace

class TestPageCurse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { dw::MessageBox::setAutoAnswer(true); }
    void init() { dw::MessageBox::clearHistory(); }

    void controls()
    {
        Fixture f;
        TPageCurse& p = *f.page;
        // The car grid is 102 pixels wide, read-only and one column of 10 characters. The two
        // grids use different alternate row colours, and the trips grid can be edited.
        QCOMPARE(p.wwDBGrid5->width(), 102);
        QVERIFY(!p.wwDBGrid5->isEditable());
        QCOMPARE(p.wwDBGrid5->datasetModel()->widthCharsAt(0), 10);
        QCOMPARE(p.wwDBGrid5->palette().color(QPalette::AlternateBase), QColor(236, 244, 255));
        QCOMPARE(p.wwDBGrid4->palette().color(QPalette::AlternateBase), QColor(255, 255, 225));
        QVERIFY(p.wwDBGrid4->isEditable());
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < p.wwDBGrid4->model()->columnCount(); ++c) {
            titles << p.wwDBGrid4->model()->headerData(c, Qt::Horizontal).toString();
            widths << p.wwDBGrid4->datasetModel()->widthCharsAt(c);
        }
        // Two columns share the title "Km bord": one for the start odometer and one for the end.
        QCOMPARE(titles, QStringList({u"Destinatia"_s, u"Data"_s, u"Ora start"_s, u"Km bord"_s, u"Ora sfarsit"_s, u"Km bord"_s,
                                      u"Km interes personal"_s, u"Sofer"_s}));
        QCOMPARE(widths, QList<int>({35, 12, 10, 10, 10, 10, 10, 10}));
        // The column list is written into the trips' fields: only those eight stay visible, and
        // they come first, in the order of the list.
        QStringList visible;
        // Among the first eight fields in the dataset's order, the visible ones must be exactly
        // the eight grid columns, in list order.
        for (ds::Field* field : f.trips().orderedFields().mid(0, 8))
            if (field->isVisible())
                visible << field->name();
        QCOMPARE(visible, QStringList({u"Destinatia"_s, u"Data"_s, u"Inceputulactivitatii"_s, u"Kmbordstart"_s,
                                       u"Sfarsitulactivitatii"_s, u"Kmbordsfarsit"_s, u"Kminterespersonal"_s, u"Id_Sofer"_s}));

        QCOMPARE(buttonNames(p.wwDBNavigator6),
                 QStringList({u"wwDBNavigator6First"_s, u"wwDBNavigator6Prior"_s, u"wwDBNavigator6Next"_s, u"wwDBNavigator6Last"_s,
                              u"wwDBNavigator6Insert"_s, u"wwDBNavigator6Delete"_s, u"wwDBNavigator6Edit"_s,
                              u"wwDBNavigator6Post"_s, u"wwDBNavigator6Cancel"_s}));
        // The Delete button shows "-" and has no tool tip, yet the navigator's own hint for Delete
        // is set.
        QCOMPARE(p.wwDBNavigator6->button(dw::DbNavigator::Delete)->text(), QStringLiteral("-"));
        for (QToolButton* b : p.wwDBNavigator6->buttons())
            QVERIFY2(b->toolTip().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(p.wwDBNavigator6->hint(dw::DbNavigator::Delete), QStringLiteral("Delete current record"));

        // The cells show the destination and the driver's name.
        QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s}));
        // Id_Sofer cells show driver names, not ids.
        QCOMPARE(f.column(u"Id_Sofer"_s), QStringList({u"Popescu Ion"_s, u"Ionescu Maria"_s}));
    }

    void theCarListShowsThatCarsTripsAtOnce()
    {
        Fixture f;
        // Row 1 shows its only trip and row 2 has none. Going back to row 0 brings both of its
        // trips back.
        f.selectCar(1);
        QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Ploiesti"_s}));
        f.selectCar(2);
        QCOMPARE(f.grid()->model()->rowCount(), 0);
        f.selectCar(0);
        QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s}));
    }

    void showingThePageRereadsTheTrips()
    {
        Fixture f;
        // The trip goes straight into the table. The dataset still holds 2 records until the show
        // handler reads the trips again, and then the new trip appears last.
        f.db.exec(u"insert into IstoricCurse (Id_masina, Id_Sofer, Destinatia, Data) "
                  "values (1, 2, 'Bistrita', '2008-03-07 00:00:00')"_s);
        QCOMPARE(f.trips().recordCount(), 2);
        f.page->AdvTabSheet4Show();
        QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s, u"Bistrita"_s}));
    }

    void theMinusButton_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("deleted");   // trips removed from the table
        // The where value picks the situation in which "-" is pressed, and deleted says how many
        // table rows must go.
        QTest::newRow("empty list") << "Octavia" << 0;
        QTest::newRow("new row not yet saved") << "new row" << 0;
        QTest::newRow("saved trip") << "Dej" << 1;
        QTest::newRow("saved trip being edited") << "Dej edited" << 1;
    }

    void theMinusButton()
    {
        QFETCH(QString, where);
        QFETCH(int, deleted);
        Fixture f;
        const int before = f.db.count(u"IstoricCurse"_s);
        // Row 2 is the car without trips, so there is nothing to delete.
        if (where == u"Octavia"_s)
            f.selectCar(2);
        else if (where == u"new row"_s)
            f.click(dw::DbNavigator::Insert);
        else {
            // Row 1 is the Dej trip. In the edited case its destination is changed to Deva without
            // posting.
            f.goToTrip(1);
            if (where.endsWith(u"edited"_s)) {
                f.click(dw::DbNavigator::Edit);
                f.trips().fieldByName(u"Destinatia"_s).setValue(QStringLiteral("Deva"));
            }
        }
        // The "-" button is pressed in every case.
        f.click(dw::DbNavigator::Delete);

        QCOMPARE(f.db.count(u"IstoricCurse"_s), before - deleted);
        QVERIFY(dw::MessageBox::history().isEmpty());   // never asks
        // A new row that was never saved stays in Insert, and nothing is removed from the table.
        if (where == u"new row"_s)
            QCOMPARE(f.trips().state(), ds::State::Insert);
        if (deleted) {
            // Neither the old nor the edited destination remains. The list falls back to Turda,
            // the only trip left, with the cursor on it and the dataset in Browse.
            QCOMPARE(f.db.count(u"IstoricCurse"_s, u"Destinatia in ('Dej', 'Deva')"_s), 0);
            // Only that trip: the unlisted trip, the driver and the car stay.
            QCOMPARE(f.db.count(u"IstoricCurse"_s, u"Destinatia='Oradea'"_s), 1);
            QCOMPARE(f.db.count(u"Soferi"_s), 3);
            QCOMPARE(f.db.count(u"Masini"_s), 3);
            QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Turda"_s}));
            QCOMPARE(f.trips().currentRow(), 0);
            QCOMPARE(f.trips().state(), ds::State::Browse);
        }
    }

    void theGridsOwnDeleteRemovesOnlyTheTrip()
    {
        Fixture f;
        f.goToTrip(1);
        f.grid()->setFocus();
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        // Ctrl+Delete on the grid asks "Delete record?", unlike "-". With Ok only Dej goes, and
        // four trips become three.
        QTest::keyClick(f.grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dw::MessageBox::history(), QStringList({u"Delete record?"_s}));
        QCOMPARE(f.db.count(u"IstoricCurse"_s, u"Destinatia='Dej'"_s), 0);
        QCOMPARE(f.db.count(u"IstoricCurse"_s), 3);
        QCOMPARE(f.db.count(u"Soferi"_s), 3);
        QCOMPARE(f.db.count(u"Masini"_s), 3);
        QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Turda"_s}));
    }

    void aTypedDestinationStaysWhenAnotherControlTakesTheFocus()
    {
        Fixture f;
        f.click(dw::DbNavigator::Insert);
        dw::LookupComboDlg* destination = f.openLookup(u"Destinatia"_s, "wwDBLookupComboDlg1");
        QVERIFY(destination);
        QTest::keyClicks(destination->lineEdit(), QStringLiteral("Cluj"));
        // Moving focus to the car grid closes the cell editor. The typed text is kept in the
        // record, which stays unsaved in Insert.
        f.page->wwDBGrid5->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(!f.grid()->isEditingCell());
        QCOMPARE(f.trips().state(), ds::State::Insert);
        QCOMPARE(f.trips().fieldByName(u"Destinatia"_s).asString(), QStringLiteral("Cluj"));
    }

    void aTripWithoutADriverStaysInEdit()
    {
        Fixture f;
        f.click(dw::DbNavigator::Insert);
        dw::LookupComboDlg* destination = f.openLookup(u"Destinatia"_s, "wwDBLookupComboDlg1");
        QVERIFY(destination);
        QTest::keyClicks(destination->lineEdit(), QStringLiteral("Arad"));
        // The destination and the end odometer reach the record, but Post refuses it without a
        // driver. There is one message mentioning "sofer", the record stays in Insert and nothing
        // is written.
        f.typeInto(u"Kmbordsfarsit"_s, u"15300"_s);
        QCOMPARE(f.trips().fieldByName(u"Destinatia"_s).asString(), QStringLiteral("Arad"));
        f.click(dw::DbNavigator::Post);
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY(dw::MessageBox::history().first().contains(QStringLiteral("sofer")));
        QCOMPARE(f.trips().state(), ds::State::Insert);
        QCOMPARE(f.db.count(u"IstoricCurse"_s, u"Destinatia='Arad'"_s), 0);
    }

    // What a user does: three trips added through the page, one to a destination never used
    // before, each with a driver chosen from the list.
    void threeTripsWithANewDestinationAndADriver()
    {
        // The clock is fixed at 07:05:42 on 10 March, so each new trip's date and start time can
        // be checked. The expected rows show the date at midnight and the time as 07:05, without
        // seconds.
        FixedClock clock(QDateTime(QDate(2008, 3, 10), QTime(7, 5, 42)));
        Fixture f;
        f.goToTrip(1);   // Dej, ended at 15260

        // typed true means the destination is typed into the combo; false means it is chosen from
        // the lookup list.
        struct Trip { QString destination; bool typed; QString driver; QString end; };
        const QList<Trip> added{{u"Arad"_s, true, u"Ionescu Maria"_s, u"15500"_s},
                                {u"Arad"_s, false, u"Popescu Ion"_s, u"15620"_s},
                                {u"Dej"_s, false, u"Ionescu Maria"_s, u"15700"_s}};
        for (const Trip& trip : added) {
            // The page is made active again at the start of each round, after the previous round's
            // dialogs have closed.
            QApplication::setActiveWindow(f.page.get());
            f.click(dw::DbNavigator::Insert);
            QCOMPARE(f.trips().state(), ds::State::Insert);
            dw::LookupComboDlg* destination = f.openLookup(u"Destinatia"_s, "wwDBLookupComboDlg1");
            QVERIFY(destination);
            if (trip.typed) {
                destination->lineEdit()->selectAll();
                QTest::keyClicks(destination->lineEdit(), trip.destination);
            } else {
                // The second trip can choose Arad from the list only because the first trip added
                // it; Dej was already there.
                const int row = dw::lookupRowForText(destination->lookup(), trip.destination);
                QVERIFY2(row >= 0, qPrintable(trip.destination));
                chooseInNextLookupDialog(row);
                QVERIFY(destination->openDialog());
            }
            dw::LookupComboDlg* driver = f.openLookup(u"Id_Sofer"_s, "wwDBLookupComboDlg2");
            QVERIFY(driver);
            // The driver is chosen from the list by name, the end odometer is typed, and Post must
            // raise no message and leave the dataset in Browse with the cursor on the new trip.
            chooseInNextLookupDialog(dw::lookupRowForText(driver->lookup(), trip.driver));
            QVERIFY(driver->openDialog());
            f.typeInto(u"Kmbordsfarsit"_s, trip.end);
            f.click(dw::DbNavigator::Post);
            QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'\n')));
            QCOMPARE(f.trips().state(), ds::State::Browse);
            QCOMPARE(f.trips().fieldByName(u"Kmbordsfarsit"_s).asString(), trip.end);   // the cursor on the new trip
        }

        // Only trips with an id above 4 are read, in id order, which the expected string shows to
        // be the three added ones. Each start odometer is the end of the trip the cursor was on:
        // 15260 from Dej, then 15500 and 15620 from the trips just added. Driver id 2 is Ionescu
        // Maria and 1 is Popescu Ion, matching the names chosen.
        QCOMPARE(f.db.scalar(u"select group_concat(Destinatia || '/' || Id_Sofer || '/' || Kmbordstart || '-' || "
                             "Kmbordsfarsit || '/' || Data || '/' || Inceputulactivitatii, '; ') from "
                             "(select * from IstoricCurse where id > 4 order by id)"_s).toString(),
                 QStringLiteral("Arad/2/15260-15500/2008-03-10 00:00:00/07:05; "
                                "Arad/1/15500-15620/2008-03-10 00:00:00/07:05; "
                                "Dej/2/15620-15700/2008-03-10 00:00:00/07:05"));
        // The grid lists the car's two fixture trips, then the three new ones, with driver names
        // in the Id_Sofer column.
        QCOMPARE(f.column(u"Destinatia"_s), QStringList({u"Turda"_s, u"Dej"_s, u"Arad"_s, u"Arad"_s, u"Dej"_s}));
        QCOMPARE(f.column(u"Id_Sofer"_s), QStringList({u"Popescu Ion"_s, u"Ionescu Maria"_s, u"Ionescu Maria"_s, u"Popescu Ion"_s,
                                                    u"Ionescu Maria"_s}));
        // The three new rows all show 07:05 as their start time.
        QCOMPARE(f.column(u"Inceputulactivitatii"_s).mid(2), QStringList({u"07:05"_s, u"07:05"_s, u"07:05"_s}));
    }
};

QTEST_MAIN(TestPageCurse)
#include "tst_pagecurse.moc"
