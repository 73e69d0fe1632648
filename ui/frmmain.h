#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TFrmDespre;
class TfrmFirma;
class TfrmPerioada;
class TPageAlimentari;
class TPageCurse;
class TPageDetalii;
class TPageMasini;
class TPageTermene;
class ReminderWindow;
class Tdm;
class TfrmAnomalii;
class TfrmGrafice;
namespace reports {
class ReportRunner;
}

// The program's working window, shown by the login: the main menu, a tool bar with the search
// box and the report buttons, the pages that all show the current car, and the status bar with
// the number of cars and today's date.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

    // Binds every page to the data module's data sources. Called once dm exists and before it
    // opens its datasets, so that the controls follow the datasets from their first opening.
    void bindDataModule(Tdm& dataModule);

    // The dialogs the menu and the report buttons open; the start-up gives them once they exist.
    struct Dialogs {
        TFrmDespre* about = nullptr;
        TfrmPerioada* period = nullptr;
        TfrmFirma* companies = nullptr;
    };
    void setDialogs(const Dialogs& dialogs) { m_dialogs = dialogs; }

    // Main menu AdvMainMenu1.
    QMenu* Program1 = nullptr;
    QAction* Iesire1 = nullptr;
    // Writes the six tables as CSV files into a folder the user picks (enabled once the data
    // module is bound).
    QAction* ExportCSV1 = nullptr;
    QMenu* Editare1 = nullptr;
    QMenu* Fisa1 = nullptr;
    // The four template entries open the report designers; the login enables them.
    QAction* Istoricmasina1 = nullptr;
    QAction* Masini1 = nullptr;
    QAction* Istoricconsumparcmasini1 = nullptr;
    QAction* Foaiedeparcurs1 = nullptr;
    // The deadlines report's template, last of the list.
    QAction* Termene2 = nullptr;
    QAction* Firmesisoferi1 = nullptr;
    QMenu* Raportare1 = nullptr;
    // The report entries run the reports (enabled once the data module is bound).
    QAction* FisaAuto1 = nullptr;
    QAction* Parcauto1 = nullptr;
    // Last entries: the charts window and the refuellings that do not add up.
    QAction* Grafice1 = nullptr;
    QAction* Anomalii1 = nullptr;
    // Last entry: the deadlines of a period, car by car.
    QAction* Termene1 = nullptr;
    QAction* Despre1 = nullptr;

    // Tool bar ToolBar1: the search, then the report buttons (enabled once the data module is
    // bound).
    QToolBar* ToolBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Lista masini"
    QPushButton* BitBtn3 = nullptr;   // "Istoric masina"
    QPushButton* BitBtn2 = nullptr;   // "Consum parc"
    QPushButton* BitBtn4 = nullptr;   // "Foaie de parcurs"

    // Page control AdvPageControl1 and its four pages, in order.
    QTabWidget* AdvPageControl1 = nullptr;
    TPageMasini* AdvTabSheet1 = nullptr;       // "Masini"
    TPageDetalii* AdvTabSheet2 = nullptr;      // "Detalii"
    TPageAlimentari* AdvTabSheet3 = nullptr;   // "Alimentari si Service"
    TPageCurse* AdvTabSheet4 = nullptr;        // "Curse efectuate"
    TPageTermene* AdvTabSheet5 = nullptr;      // "Termene", after the four

    QStatusBar* StatusBar1 = nullptr;

    // The first status panel; the data module writes it at its creation and after a deletion.
    void setCarCountText(const QString& text);
    // Text of status panel 0 (car count) or 1 (date).
    QString statusPanelText(int panel) const;

    // Fills the status bar: the count of cars that adoCar holds, today's date.
    void FormActivate();
    // The search box: Enter filters the cars by registration number; other keys only type.
    void Edit1KeyPress(QChar key);
    void Iesire1Click();
    void Firmesisoferi1Click();
    void Despre1Click();
    // "Editare > Fisa": each template opened in its designer.
    void Istoricmasina1Click();
    void Masini1Click();
    void Istoricconsumparcmasini1Click();
    void Foaiedeparcurs1Click();
    void Termene2Click();
    // Shows the open dialog pointed at a .prt template ("Rapoarte\masini.prt"), then the
    // designer on it; failures are raised.
    void IncarcaRaportGrafic(const QString& templatePath);

    // The pages' own operations, reached through the main window.
    void RecalculeazaConsum();
    void AdvTabSheet4Show();
    void wwDBNavigator6DeleteClick();

    // The report objects prReport1, prReport2, frxReport1 with the dataset wrappers, and the
    // report commands; made when the data module is bound.
    reports::ReportRunner* Reports = nullptr;
    // Shows the template Rapoarte/<name>.prt with its variable "operator" in a preview of its own.
    bool PrintReport(const QString& name, const QString& operatorText);
    void BitBtn1Click();        // "Lista masini"
    void BitBtn3Click();        // "Istoric masina"
    void BitBtn2Click();        // "Consum parc"
    void BitBtn4Click();        // "Foaie de parcurs"
    void Parcauto1Click();      // clicks BitBtn1
    void FisaAuto1Click();
    void Istoricmasina2Click(); // clicks BitBtn3

    // The charts window (made at its first use, with the bound data module): from "Raportare"
    // on the chart last shown, from the cards on the current car's consumption.
    void Grafice1Click();
    void Grafice2Click();
    // The fleet's refuellings that do not add up.
    void Anomalii1Click();
    // The deadlines of a period: asks for the period, then the report.
    void Termene1Click();
    // Shows the page "Termene".
    void ShowTermene();
    // After the login: the window that lists what is overdue or due within 14 days, unless
    // nothing is or the user put it off for today. Made again at each call.
    void ShowReminder();
    ReminderWindow* Reminder = nullptr;
    TfrmGrafice* Grafice = nullptr;
    TfrmAnomalii* Anomalii = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;   // FormClose: terminates the application
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildPages();
    void buildStatusBar();
    void centreOnScreen();

    Tdm* m_dm = nullptr;
    Dialogs m_dialogs;
    QLabel* m_panels[2] = {nullptr, nullptr};
    Tdm* m_dataModule = nullptr;
    bool m_centred = false;
};

extern TfrmMain* frmMain;
