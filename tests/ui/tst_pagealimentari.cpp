// The page "Alimentari si Service": its controls, the car list driving both grids, new
// refuellings, and the button "OK" with the recalculation, driven through the page as a user does.
#include <data/dm.h>
#include <dataset/error.h>
#include <fleetfixture.h>
#include <testdatabase.h>
#include <ui/pagealimentari.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>
#include <widgets/messagebox.h>

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds the refuellings page on its own around a fresh test database and data module, as the main
// window would. Its helpers act on the page only through its grids and navigator buttons.
struct Fixture {
    TestDatabase db;
    std::unique_ptr<Tdm> module;
    std::unique_ptr<TPageAlimentari> page;

    // The optional hook runs after the fleet data is loaded and before the module is created, so
    // whatever rows it changes are what the datasets read when they open.
    explicit Fixture(const std::function<void(TestDatabase&)>& prepare = {})
    {
        fleet::load(db);
        if (prepare)
            prepare(db);
        module = std::make_unique<Tdm>(db.baseDirectory());
        page = std::make_unique<TPageAlimentari>();
        page->bindDataModule(*module); // as the main window does: before the datasets open
        module->DataModuleCreate();
        // The page gets a fixed size, is shown and made active, and pending events are processed,
        // so widths and grid contents are settled before a test reads them.
        page->resize(867, 401);
        page->show();
        QApplication::setActiveWindow(page.get());
        QCoreApplication::processEvents();
    }
    // The page is destroyed first, while the data module it is bound to still exists.
    ~Fixture() { page.reset(); }

    Tdm& dm() const { return *module; }

    // Finds the model column that shows a field, so tests do not depend on the column order.
    static QModelIndex cell(dw::DataGrid* grid, int row, const QString& field)
    {
        return grid->datasetModel()->index(row, grid->datasetModel()->columnForField(field));
    }
    static QString text(dw::DataGrid* grid, int row, const QString& field)
    {
        return cell(grid, row, field).data().toString();
    }
    // Reads the display text of one field in every row, from top to bottom.
    static QStringList column(dw::DataGrid* grid, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            values << text(grid, row, field);
        return values;
    }
    // Setting the current index on the car grid moves the car dataset. Processing events then lets
    // both detail grids follow the new car before the caller reads them.
    void selectCar(int row) const
    {
        page->wwDBGrid1->setCurrentIndex(cell(page->wwDBGrid1, row, u"SerialNumber"_s));
        QCoreApplication::processEvents();
    }
    void click(dw::DbNavigator::Kind kind) const
    {
        // wwDBNavigator4 is the navigator that drives the refuellings grid.
        QTest::mouseClick(page->wwDBNavigator4->button(kind), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void pressOk() const
    {
        // The OK button is looked up by object name because it is an extra button of
        // wwDBNavigator4, not one reachable through a Kind.
        QTest::mouseClick(page->findChild<QToolButton*>(u"wwDBNavigator4Button"_s), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Opens the cell's editor, types `value` and tabs on to the next cell.
    void type(int row, const QString& field, const QString& value) const
    {
        dw::DataGrid* grid = page->wwDBGrid2;
        const QModelIndex index = cell(grid, row, field);
        // Tab out of a cell opens the next one's editor already.
        QWidget* focused = QApplication::focusWidget();
        // After a Tab, the next cell's editor already has focus, and it is reused when it belongs
        // to the wanted cell. Otherwise, when another cell is current or the focus lies outside
        // the grid, the wanted cell is made current and its editor opened. For example, the column
        // after KmTotal is Km parcursi, not Prettotal, so the editor for Prettotal is opened here.
        if (grid->currentIndex() != index || !focused || !grid->viewport()->isAncestorOf(focused)) {
            grid->setCurrentIndex(index);
            QCoreApplication::processEvents();
            grid->edit(index);
        }
        QWidget* editor = QApplication::focusWidget();
        // Date cells get an ISO date such as 2008-03-12 set directly. Line edits have their text
        // selected first, so typing replaces the old value.
        if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            date->setDate(QDate::fromString(value, Qt::ISODate));
        } else {
            auto* line = qobject_cast<QLineEdit*>(editor);
            QVERIFY(line);
            line->selectAll();
            QTest::keyClicks(line, value);
        }
        // Tab commits the value to the record and moves on to the next cell.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // A new refuelling typed into the grid and saved with the navigator.
    void enterRefuelling(const QString& date, int litres, int odometer, const QString& amount) const
    {
        // Insert adds a new row and makes it current; its row number is read back so that every
        // field goes into that same row.
        click(dw::DbNavigator::Insert);
        const int row = dm().adoIstoric->currentRow();
        type(row, u"DataAlimentarii"_s, date);
        type(row, u"CantitateComb"_s, QString::number(litres));
        type(row, u"KmTotal"_s, QString::number(odometer));
        type(row, u"Prettotal"_s, amount);
        // Post saves the row but leaves the computed columns empty; only the OK button fills them.
        click(dw::DbNavigator::Post);
    }
};

// Reads the horizontal header captions in column order.
QStringList titles(dw::DataGrid* grid)
{
    QStringList list;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        list << grid->model()->headerData(c, Qt::Horizontal).toString();
    return list;
}

// Reads each column's width in characters, as the dataset model reports it, not in pixels.
QList<int> widths(dw::DataGrid* grid)
{
    QList<int> list;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        list << grid->datasetModel()->widthCharsAt(c);
    return list;
}

QStringList buttonNames(dw::DbNavigator* navigator)
{
    QStringList names;
    for (QToolButton* b : navigator->buttons())
        names << b->objectName();
    return names;
}

// These are the four fields that only the OK button fills in.
const QString ComputedColumns[] = {u"KmParcursi"_s, u"Consum100"_s, u"Lei100"_s, u"Raport"_s};

} // namespace

class TestPageAlimentari : public QObject {
    Q_OBJECT

private slots:
    // Every message box is answered automatically so none of them blocks a test; the history still
    // records each one.
    void initTestCase() { dw::MessageBox::setAutoAnswer(true); }
    void init() { dw::MessageBox::clearHistory(); }

    void controls()
    {
        // The third car's only refuelling is gone: the refuellings grid starts empty.
        Fixture f([](TestDatabase& db) { db.exec(u"delete from Istoric where nrauto=3"_s); });
        TPageAlimentari& p = *f.page;
        // The car grid shows only the number column, 13 characters wide. It is read-only and sits
        // in a grid 118 pixels wide.
        QCOMPARE(titles(p.wwDBGrid1), QStringList({u"SerialNumber"_s}));
        QCOMPARE(widths(p.wwDBGrid1), QList<int>({13}));
        QVERIFY(!p.wwDBGrid1->isEditable());
        QCOMPARE(p.wwDBGrid1->width(), 118);
        QCOMPARE(p.Splitter1->handleWidth(), 8);
        QCOMPARE(titles(p.wwDBGrid2), QStringList({u"Alimentare"_s, u"Carburant [L]"_s, u"Kilometraj"_s, u"Km parcursi"_s, u"Suma"_s, u"Pret/L"_s, u"Consum/100 km"_s, u"Lei /100 km"_s, u"C/L"_s, u"Tip"_s}));
        QCOMPARE(widths(p.wwDBGrid2), QList<int>({12, 12, 10, 10, 10, 10, 17, 12, 8, 3}));
        QVERIFY(p.wwDBGrid2->isEditable());
        QCOMPARE(p.Label2->text(), QStringLiteral("Detalii ale interventiilor service"));
        QCOMPARE(titles(p.wwDBGrid3), QStringList({u"Descriere"_s, u"Datain"_s, u"Dataout"_s, u"Reparatii"_s, u"Costuri"_s, u"NumeService"_s, u"Numetehnician"_s, u"Asigurari"_s}));
        QCOMPARE(widths(p.wwDBGrid3), QList<int>({23, 14, 14, 11, 9, 11, 12, 12}));
        QVERIFY(p.wwDBGrid3->isEditable());
        QCOMPARE(p.wwDBGrid3->height(), 173);
        // The header sections of the refuellings grid do not respond to clicks.
        QVERIFY(!p.wwDBGrid2->horizontalHeader()->sectionsClickable());

        QCOMPARE(buttonNames(p.wwDBNavigator4),
                 QStringList({u"wwDBNavigator4Prior"_s, u"wwDBNavigator4Next"_s, u"wwDBNavigator4Insert"_s,
                              u"wwDBNavigator4Delete"_s, u"wwDBNavigator4Edit"_s, u"wwDBNavigator4Post"_s,
                              u"wwDBNavigator4Cancel"_s, u"wwDBNavigator4Button"_s}));
        QCOMPARE(buttonNames(p.wwDBNavigator5),
                 QStringList({u"wwDBNavigator5Prior"_s, u"wwDBNavigator5Next"_s, u"wwDBNavigator5Insert"_s,
                              u"wwDBNavigator5Delete"_s, u"wwDBNavigator5Edit"_s, u"wwDBNavigator5Post"_s,
                              u"wwDBNavigator5Cancel"_s}));
        // Buttons one below the other.
        const QList<QToolButton*> four = p.wwDBNavigator4->buttons();
        // The first two buttons share an x position and the second is lower, so the buttons stand
        // in a column.
        QCOMPARE(four.at(1)->x(), four.at(0)->x());
        QVERIFY(four.at(1)->y() > four.at(0)->y());

        auto* ok = p.findChild<QToolButton*>(u"wwDBNavigator4Button"_s);
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->font().bold());
        QCOMPARE(ok->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
        QCOMPARE(ok->toolTip(), QStringLiteral("Recalculeaza consumul dupa introducerea/modificarea datelor"));
        // The first seven buttons of wwDBNavigator4 and all buttons of wwDBNavigator5 have no tool
        // tip; only OK has one.
        for (QToolButton* b : four.mid(0, 7) + p.wwDBNavigator5->buttons())
            QVERIFY2(b->toolTip().isEmpty(), qPrintable(b->objectName()));

        // Enabled also with an empty refuellings grid, where it does nothing.
        f.selectCar(2);
        // Row 2 is the third car, whose only refuelling the hook removed. OK stays enabled, while
        // Delete, with nothing to delete, is disabled.
        QCOMPARE(p.wwDBGrid2->model()->rowCount(), 0);
        QVERIFY(ok->isEnabled());
        QVERIFY(!p.wwDBNavigator4->button(dw::DbNavigator::Delete)->isEnabled());
        // SoldKM and SoldLitri are joined into one string before and after OK, so a single
        // comparison shows that neither changed.
        const QString car = f.db.scalar(u"select SoldKM || '|' || SoldLitri from Masini where id=3"_s).toString();
        f.pressOk();
        QCOMPARE(f.db.scalar(u"select SoldKM || '|' || SoldLitri from Masini where id=3"_s).toString(), car);
        QVERIFY(dw::MessageBox::history().isEmpty());
    }

    void choosingACarChangesBothGrids()
    {
        Fixture f;
        TPageAlimentari& p = *f.page;
        // At the start the first car is current, with two refuellings and two service records.
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"KmTotal"_s), QStringList({u"15000"_s, u"15400"_s}));
        QCOMPARE(Fixture::column(p.wwDBGrid3, u"Descriere"_s), QStringList({u"Revizie"_s, u"Placute frana"_s}));
        f.selectCar(1);
        // Row 1 makes the Focus car current. Row 2 then has one refuelling and no service records.
        QCOMPARE(f.dm().currentCarId(), int(fleet::Focus));
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"KmTotal"_s), QStringList({u"22000"_s}));
        QCOMPARE(Fixture::column(p.wwDBGrid3, u"Descriere"_s), QStringList({u"Anvelope"_s}));
        f.selectCar(2);
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"KmTotal"_s), QStringList({u"9000"_s}));
        QCOMPARE(p.wwDBGrid3->model()->rowCount(), 0);
    }

    void aNewRefuellingTakesTheCarAndWaitsForOk()
    {
        Fixture f;
        f.selectCar(1);
        f.enterRefuelling(u"2008-03-10"_s, 30, 22400, u"140.50"_s);
        // Exactly one row of car 2 matches the typed litres, odometer and amount, with 140.50
        // stored as 140.5.
        QCOMPARE(f.db.count(u"Istoric"_s, u"nrauto=2 and KmTotal=22400 and CantitateComb=30 and Prettotal=140.5"_s), 1);
        // The new row stands before the one the cursor was on.
        const int row = f.dm().adoIstoric->currentRow();
        QCOMPARE(row, 0);
        QCOMPARE(Fixture::text(f.page->wwDBGrid2, row, u"KmTotal"_s), QStringLiteral("22400"));
        // Each computed column of the new row stays empty until OK is pressed.
        for (const QString& field : ComputedColumns)
            QVERIFY2(Fixture::text(f.page->wwDBGrid2, row, field).isEmpty(), qPrintable(field));
        // In the table, too, the new row is the only one of car 2 without KmParcursi.
        QCOMPARE(f.db.count(u"Istoric"_s, u"nrauto=2 and KmParcursi is null"_s), 1);
    }

    // An error of the recalculation goes on to the application's error box; the row stays in edit.
    void aFailedRecalculationLeavesTheRowInEdit()
    {
        Fixture f;
        f.selectCar(1);
        f.enterRefuelling(u"2008-03-10"_s, 30, 22000, u"140.50"_s); // same odometer: no distance
        try {
            // The slot is called directly instead of through a click, so the ds::Error it throws
            // reaches this try block. 22000 is also the car's previous odometer, so the distance
            // is 0. Only the start of the error text is checked.
            f.page->wwDBNavigator4ButtonClick();
            QFAIL("no error");
        } catch (const ds::Error& error) {
            QVERIFY(error.text().startsWith(QStringLiteral("Impartire la zero")));
        }
        // After the error the row is still in Edit and shows a distance of 0, and Cancel stays
        // enabled so the user can back out.
        QCOMPARE(f.dm().adoIstoric->state(), ds::State::Edit);
        QCOMPARE(Fixture::text(f.page->wwDBGrid2, f.dm().adoIstoric->currentRow(), u"KmParcursi"_s), QStringLiteral("0"));
        QVERIFY(f.page->wwDBNavigator4->button(dw::DbNavigator::Cancel)->isEnabled());
    }

    // What a user does: two refuellings of a car typed into the grid, "OK" after each; the grid
    // shows the figures and the car its new totals.
    void twoRefuellingsEnteredAndRecalculated()
    {
        Fixture f;
        TPageAlimentari& p = *f.page;
        QCOMPARE(f.dm().currentCarId(), int(fleet::Logan)); // 80 L and 800 km so far

        f.enterRefuelling(u"2008-03-12"_s, 37, 15812, u"185.50"_s);
        f.pressOk();
        // First refuelling, traced: 15812 - 15400 = 412 km. 37 L over 412 km gives 8.98 per 100
        // km. 185.50 over 412 km gives 45.02 per 100 km. 185.50 / 37 gives 5.01. After OK the new
        // row is read at index 2, after the two older ones.
        QCOMPARE(Fixture::text(p.wwDBGrid2, 2, u"KmParcursi"_s), QStringLiteral("412"));
        QCOMPARE(Fixture::text(p.wwDBGrid2, 2, u"Consum100"_s), QStringLiteral("8.98"));
        QCOMPARE(Fixture::text(p.wwDBGrid2, 2, u"Lei100"_s), QStringLiteral("45.02"));
        QCOMPARE(Fixture::text(p.wwDBGrid2, 2, u"Raport"_s), QStringLiteral("5.01"));

        // Second refuelling: 16312 - 15812 = 500 km. 40 L gives 8 per 100 km, 200 gives 40.00 per
        // 100 km, and 200 / 40 gives 5.
        f.enterRefuelling(u"2008-03-20"_s, 40, 16312, u"200"_s);
        f.pressOk();
        QVERIFY(dw::MessageBox::history().isEmpty());
        // The two fixture rows keep their 400 km and show no ratios, and the cursor ends on the
        // last refuelling, row 3.
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"KmParcursi"_s), QStringList({u"400"_s, u"400"_s, u"412"_s, u"500"_s}));
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"Consum100"_s), QStringList({u""_s, u""_s, u"8.98"_s, u"8"_s}));
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"Lei100"_s), QStringList({u""_s, u""_s, u"45.02"_s, u"40.00"_s}));
        QCOMPARE(Fixture::column(p.wwDBGrid2, u"Raport"_s), QStringList({u""_s, u""_s, u"5.01"_s, u"5"_s}));
        QCOMPARE(f.dm().adoIstoric->currentRow(), 3);

        // The car: last refuelling's figures, totals over the four refuellings.
        QCOMPARE(f.db.scalar(u"select SoldKM || '|' || SoldLitri || '|' || KmParcursi || '|' || Combustibil || '|' "
                             "|| KmParcursiTotal || '|' || Ultimaincarcare from Masini where id=1"_s)
                     .toString(),
                 QStringLiteral("16312|157|500|40|1712|2008-03-20 00:00:00"));
        // The car's fields in the module hold the same totals as the table, and the car list still
        // shows the same car in row 0.
        QCOMPARE(f.dm().field(u"adoCarSoldLitri"_s).asInteger(), 157);
        QCOMPARE(f.dm().field(u"adoCarKmParcursiTotal"_s).asInteger(), 1712);
        QCOMPARE(Fixture::text(p.wwDBGrid1, 0, u"SerialNumber"_s), QStringLiteral("CJ-12-ABC"));

        // "OK" again: same figures, same totals.
        f.pressOk();
        QCOMPARE(f.db.scalar(u"select SoldLitri || '|' || KmParcursiTotal from Masini where id=1"_s).toString(),
                 QStringLiteral("157|1712"));
    }

    // "OK" pressed while the odometer is still in its cell editor: the typed value counts.
    void aValueStillBeingTypedCounts()
    {
        Fixture f; // the first car, two refuellings, the last at 15400
        // Only the litres go through the type helper. Its Tab leaves the odometer cell current
        // with its editor open, and "15700" is typed there without leaving the cell.
        f.click(dw::DbNavigator::Insert);
        const int row = f.dm().adoIstoric->currentRow();
        f.type(row, u"CantitateComb"_s, u"30"_s);
        const QModelIndex odometer = Fixture::cell(f.page->wwDBGrid2, row, u"KmTotal"_s);
        QCOMPARE(f.page->wwDBGrid2->currentIndex(), odometer); // Tab opened its editor
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line);
        QTest::keyClicks(line, u"15700"_s);
        // OK must take the text still in the editor: 15700 - 15400 = 300 km, and 30 L over 300 km
        // gives 10.0 per 100 km.
        f.pressOk();
        QVERIFY(dw::MessageBox::history().isEmpty());
        QCOMPARE(f.db.scalar(u"select KmTotal || '|' || KmParcursi || '|' || Consum100 from Istoric "
                             "where nrauto=1 and CantitateComb=30"_s)
                     .toString(),
                 QStringLiteral("15700|300|10.0"));
    }

    // Litres typed as "2,5" are refused once, when the cell is left; "OK" and Post after it
    // save nothing and say nothing more, and the cell keeps the text to be corrected.
    void aRefusedValueIsToldOnce()
    {
        Fixture f; // the first car, two refuellings
        // The car's saved refuellings are counted first, to show at the end that nothing new was
        // stored.
        const int stored = f.db.scalar(u"select count(*) from Istoric where nrauto=1"_s).toInt();
        f.click(dw::DbNavigator::Insert);
        const int row = f.dm().adoIstoric->currentRow();
        // Leaving the cell with "2,5" raises one message, which names the column title Carburant
        // [L].
        f.type(row, u"CantitateComb"_s, u"2,5"_s);
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY2(dw::MessageBox::history().first().contains(u"Carburant [L]"_s), qPrintable(dw::MessageBox::history().first()));
        // OK and then Post follow. The message count stays at one, the dataset stays in Insert and
        // the grid keeps the editor open with the refused text.
        f.pressOk();
        f.click(dw::DbNavigator::Post);
        QCOMPARE(dw::MessageBox::history().size(), 1);
        QCOMPARE(f.dm().adoIstoric->state(), ds::State::Insert);
        auto* editor = f.page->wwDBGrid2->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && f.page->wwDBGrid2->isEditingCell());
        QCOMPARE(editor->text(), u"2,5"_s);
        QCOMPARE(f.db.scalar(u"select count(*) from Istoric where nrauto=1"_s).toInt(), stored);
    }
};

QTEST_MAIN(TestPageAlimentari)
#include "tst_pagealimentari.moc"
