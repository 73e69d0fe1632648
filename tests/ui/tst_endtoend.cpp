// A person's first session: log in, register a company and its driver, add a car on "Detalii"
// with its owner picked from the drivers, find it with the search box and see it on the cards.
#include "programfixture.h"

#include <app/odexapplication.h>
#include <ui/firma.h>
#include <ui/pagedetalii.h>
#include <ui/pagemasini.h>
#include <widgets/cardlist.h>
#include <widgets/datagrid.h>
#include <widgets/dbeditors.h>
#include <widgets/dbnavigator.h>
#include <widgets/lookupdialog.h>
#include <widgets/recordviewpanel.h>

#include <QAction>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

void clickNavigator(dw::DbNavigator* navigator, dw::DbNavigator::Kind kind)
{
    QToolButton* button = navigator->button(kind);
    QVERIFY2(button && button->isEnabled(), qPrintable(navigator->objectName()));
    button->click();
}

void typeIntoCell(dw::DataGrid* grid, const QString& field, const QString& text)
{
    const QModelIndex index =
        grid->datasetModel()->index(grid->currentIndex().row(), grid->datasetModel()->columnForField(field));
    grid->setCurrentIndex(index);
    QCoreApplication::processEvents();
    grid->edit(index);
    // The cell's editor has the focus (an earlier cell's editor may still await deletion).
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// In the companies window: a company typed into the companies grid, a driver into the
// drivers grid, each saved with its navigator.
void registerCompanyAndDriver()
{
    QCOMPARE(QApplication::activeModalWidget(), frmFirma);
    frmFirma->wwDBGrid1->setFocus();
    QTest::keyClick(frmFirma->wwDBGrid1, Qt::Key_Insert);
    typeIntoCell(frmFirma->wwDBGrid1, QStringLiteral("Denumire"), QStringLiteral("Transport Vest SRL"));
    typeIntoCell(frmFirma->wwDBGrid1, QStringLiteral("Sediu"), QStringLiteral("Arad"));
    clickNavigator(frmFirma->wwDBNavigator1, dw::DbNavigator::Post);

    clickNavigator(frmFirma->wwDBNavigator2, dw::DbNavigator::Insert);
    typeIntoCell(frmFirma->wwDBGrid2, QStringLiteral("Nume"), QStringLiteral("Pavel Radu"));
    clickNavigator(frmFirma->wwDBNavigator2, dw::DbNavigator::Post);
}

void typeInto(QWidget* editor, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    QVERIFY(edit);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }

    void firstSession()
    {
        Program program(Program::Data::Empty);
        QVERIFY(Program::login());
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 0"));

        // Editare > Firme si soferi.
        QTimer::singleShot(0, [] {
            registerCompanyAndDriver();
            frmFirma->close();
        });
        frmMain->Firmesisoferi1->trigger();
        QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'\n')));
        QCOMPARE(program.db.count(u"Firme"_s), 1);
        const int company = program.db.scalar(u"select ID from Firme where Denumire = 'Transport Vest SRL'"_s).toInt();
        QCOMPARE(program.db.scalar(u"select Id_firma from Soferi where Nume = 'Pavel Radu'"_s).toInt(), company);

        // A car on "Detalii", its owner picked in the lookup dialog.
        TPageDetalii* details = frmMain->AdvTabSheet2;
        frmMain->AdvPageControl1->setCurrentWidget(details);
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Insert);
        const dw::RecordViewPanel* panel = details->wwRecordViewPanel1;
        typeInto(panel->editorAt(0), QStringLiteral("Dacia Duster"));
        typeInto(panel->editorAt(1), QStringLiteral("AR-07-VST"));
        typeInto(panel->editorAt(2), QStringLiteral("2010"));
        typeInto(panel->editorAt(3), QStringLiteral("12500"));
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<dw::LookupDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectRow(0);
            dialog->accept();
        });
        QTest::mouseClick(details->wwDBLookupComboDlg3->button(), Qt::LeftButton);
        QTest::keyClicks(details->wwDBRichEdit1, QStringLiteral("Masina noua"));
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Post);
        QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join(u'\n')));
        QCOMPARE(program.db.scalar(u"select Proprietar from Masini where SerialNumber = 'AR-07-VST'"_s).toString(),
                 QStringLiteral("Pavel Radu"));
        QCOMPARE(program.db.scalar(u"select Id_firma from Masini where SerialNumber = 'AR-07-VST'"_s).toInt(), company);

        // A second car, so that the search has something to leave out.
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Insert);
        typeInto(panel->editorAt(1), QStringLiteral("TM-11-XYZ"));
        clickNavigator(details->wwDBNavigator3, dw::DbNavigator::Post);

        // Found with the search box, seen on the cards.
        QTest::keyClicks(frmMain->Edit1, QStringLiteral("07-v"));
        QTest::keyClick(frmMain->Edit1, Qt::Key_Enter);
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet1);
        const dw::CardList* cards = frmMain->AdvTabSheet1->DBAdvCardList2;
        QCOMPARE(cards->cardCount(), 1);
        QCOMPARE(cards->cardCaption(0), QStringLiteral("AR-07-VST"));
        QCOMPARE(cards->currentCard(), 0);
        QCOMPARE(cards->cardValues(0).first(), QStringLiteral("12500"));
    }
};

int main(int argc, char** argv)
{
    OdexApplication app(argc, argv);
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_endtoend.moc"
