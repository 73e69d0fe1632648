// The companies and drivers window over the shared companies and drivers.
#include "programfixture.h"

#include <app/odexapplication.h>
#include <ui/firma.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>

#include <QAction>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The message expected after the confirmation when a driver with trips is refused.
const QString refusedDriverText = QStringLiteral("Soferul nu poate fi sters: are curse inregistrate.");

// Reads the Nume column of the drivers grid top to bottom, so the result is what the grid shows,
// not what the table holds.
QStringList driversListed()
{
    QStringList names;
    const QAbstractItemModel* model = frmFirma->wwDBGrid2->model();
    const int column = frmFirma->wwDBGrid2->datasetModel()->columnForField(QStringLiteral("Nume"));
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, column).data().toString();
    return names;
}

// Selects a company by a cell in column 1. Processing events lets the change reach the drivers
// grid before it is read.
void selectCompanyRow(int row)
{
    dw::DataGrid* grid = frmFirma->wwDBGrid1;
    grid->setCurrentIndex(grid->model()->index(row, 1));
    QCoreApplication::processEvents();
}

// Edits one cell through its line editor. selectAll makes the typed text replace the cell's value
// instead of adding to it, and Return commits the edit.
void typeIntoCell(dw::DataGrid* grid, int row, const QString& field, const QString& text)
{
    const QModelIndex index = grid->datasetModel()->index(row, grid->datasetModel()->columnForField(field));
    grid->setCurrentIndex(index);
    QCoreApplication::processEvents();
    grid->edit(index);
    // The cell's editor has the focus (an earlier cell's editor may still await deletion).
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Fails if the button is missing or disabled, so every click also checks that the navigator allows
// that action.
void clickNavigator(dw::DbNavigator* navigator, dw::DbNavigator::Kind kind)
{
    QToolButton* button = navigator->button(kind);
    QVERIFY(button && button->isEnabled());
    button->click();
}

// Shows the window without a modal loop, so the test keeps control and can drive it directly.
void showWindow()
{
    frmFirma->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmFirma));
}

} // namespace

class TestFirma : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }
    // Clears the message history before each test, so each comparison counts only that test's
    // messages.
    void init() { dw::MessageBox::clearHistory(); }

    void shownModallyFromTheMenu()
    {
        Program program;
        QVERIFY(Program::login());
        bool wasModal = false;
        // Runs inside the modal loop that trigger starts. Closing the window is what lets trigger
        // return.
        QTimer::singleShot(0, [&wasModal] {
            wasModal = QApplication::activeModalWidget() == frmFirma;
            frmFirma->close();
        });
        frmMain->Firmesisoferi1->trigger();
        QVERIFY(wasModal);
        QCOMPARE(frmFirma->windowTitle(), QStringLiteral("Date firma"));
    }

    void driversFollowTheSelectedCompany()
    {
        Program program;
        showWindow();
        QCOMPARE(driversListed(), (QStringList{u"Popescu Ion"_s, u"Ionescu Maria"_s}));
        // Row 1 is the LogisticaSud company, and its only driver is then listed.
        selectCompanyRow(1);
        QCOMPARE(dm->currentCompanyId(), int(fleet::LogisticaSud));
        QCOMPARE(driversListed(), QStringList{u"Georgescu Dan"_s});

        // The companies navigator drives the companies list as well.
        clickNavigator(frmFirma->wwDBNavigator1, dw::DbNavigator::Prior);
        QCOMPARE(dm->currentCompanyId(), int(fleet::TransportNord));
        QCOMPARE(frmFirma->wwDBGrid1->currentIndex().row(), 0);
        QCOMPARE(driversListed(), (QStringList{u"Popescu Ion"_s, u"Ionescu Maria"_s}));
    }

    void newDriverTakesTheCurrentCompany()
    {
        Program program;
        showWindow();
        selectCompanyRow(1);
        clickNavigator(frmFirma->wwDBNavigator2, dw::DbNavigator::Insert);
        typeIntoCell(frmFirma->wwDBGrid2, frmFirma->wwDBGrid2->currentIndex().row(), QStringLiteral("Nume"),
                     QStringLiteral("Vasile Ana"));
        clickNavigator(frmFirma->wwDBNavigator2, dw::DbNavigator::Post);
        QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'\n')));
        QCOMPARE(program.db.scalar(u"select Id_firma from Soferi where Nume = 'Vasile Ana'"_s).toInt(),
                 int(fleet::LogisticaSud));
        QVERIFY(driversListed().contains(QStringLiteral("Vasile Ana")));
    }

    void deletingADriver_data()
    {
        // Chooses whether the delete goes through Ctrl+Delete in the drivers grid or through its
        // navigator. The four rows cover both ways for a driver with trips and for one without.
        QTest::addColumn<bool>("byGrid");   // Ctrl+Delete in the grid, else the navigator
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("navigator, driver with trips") << false << "Popescu Ion" << false;
        QTest::newRow("grid, driver with trips") << true << "Ionescu Maria" << false;
        QTest::newRow("navigator, driver without trips") << false << "Marin Ion" << true;
        QTest::newRow("grid, driver without trips") << true << "Marin Ion" << true;
    }

    void deletingADriver()
    {
        QFETCH(bool, byGrid);
        QFETCH(QString, driver);
        QFETCH(bool, deleted);
        // Adds driver 4 to company 1 with no trips, so that deleting this driver is allowed.
        Program program(Program::Data::Fleet, [](const TestDatabase& db) {
            db.exec(u"insert into Soferi (ID, Nume, Id_firma) values (4, 'Marin Ion', 1)"_s);
        });
        showWindow();
        QVERIFY(dm->adoSoferi->locate(QStringLiteral("Nume"), driver));
        QCoreApplication::processEvents();
        const int tripsBefore = program.db.count(u"IstoricCurse"_s);
        // The queued answer confirms the "Delete record?" question.
        dw::MessageBox::setNextAnswer(QMessageBox::Ok);
        if (byGrid) {
            frmFirma->wwDBGrid2->setFocus();
            QTest::keyClick(frmFirma->wwDBGrid2, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            clickNavigator(frmFirma->wwDBNavigator2, dw::DbNavigator::Delete);
        }
        const QString sql = QStringLiteral("select count(*) from Soferi where Nume = '%1'").arg(driver);
        QCOMPARE(program.db.scalar(sql).toInt(), deleted ? 0 : 1);
        QCOMPARE(driversListed().contains(driver), !deleted);
        // Neither a refused nor an allowed delete removes any trip.
        QCOMPARE(program.db.count(u"IstoricCurse"_s), tripsBefore);
        const QStringList expectedMessages = deleted ? QStringList{u"Delete record?"_s}
                                                     : QStringList{u"Delete record?"_s, refusedDriverText};
        QCOMPARE(dw::MessageBox::history(), expectedMessages);
        // Even after a refusal, the drivers dataset is back in Browse with no pending delete.
        QCOMPARE(dm->adoSoferi->state(), ds::State::Browse);
    }

    void closingAndReopeningKeepsTheSelection()
    {
        Program program;
        showWindow();
        selectCompanyRow(1);
        QVERIFY(dm->adoSoferi->locate(QStringLiteral("Nume"), QStringLiteral("Georgescu Dan")));
        // The new Sediu is typed but not posted, so the companies dataset stays in Edit.
        typeIntoCell(frmFirma->wwDBGrid1, 1, QStringLiteral("Sediu"), QStringLiteral("Ploiesti"));
        QCOMPARE(dm->adoFirma->state(), ds::State::Edit);
        frmFirma->close();

        // Nothing is saved or dropped by closing: the change stays pending.
        QCOMPARE(dm->adoFirma->state(), ds::State::Edit);
        QCOMPARE(dm->currentCompanyId(), int(fleet::LogisticaSud));
        showWindow();
        QCOMPARE(dm->adoFirma->state(), ds::State::Edit);
        QCOMPARE(dm->field(QStringLiteral("adoFirmaSediu")).asString(), QStringLiteral("Ploiesti"));
        QCOMPARE(frmFirma->wwDBGrid1->currentIndex().row(), 1);
        QCOMPARE(driversListed(), QStringList{u"Georgescu Dan"_s});
        QCOMPARE(dm->field(QStringLiteral("adoSoferiNume")).asString(), QStringLiteral("Georgescu Dan"));
    }
};

// The application object is created before the test object, as the windows under test need it.
int main(int argc, char** argv)
{
    OdexApplication app(argc, argv);
    TestFirma test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_firma.moc"
