/*
 * Builds the main window: a menu, a toolbar with a car search box and report buttons, five pages
 * in a tab widget, and two status-bar panels. The window is built without data. Most commands
 * start disabled, and bindDataModule binds the pages, creates the ReportRunner, connects those
 * commands and enables them, so it must run before they can do anything. The charts and anomalies
 * windows are created on first use and kept. An event filter sends Enter in the search box to the
 * car filter, and the trips page's Show event to that page's reload. Closing goes through
 * terminateApplication.
 */
#include "frmmain.h"

#include "appexit.h"
#include "despre.h"
#include "exportcsv.h"
#include "firma.h"
#include "frmanomalii.h"
#include "frmgrafice.h"
#include "pagealimentari.h"
#include "pagecurse.h"
#include "pagedetalii.h"
#include "pagemasini.h"
#include "pagetermene.h"
#include "reminderwindow.h"
#include "pictures.h"

#include <data/clock.h>
#include <data/exedir.h>
#include <data/dm.h>
#include <dataset/shortdate.h>
#include <reports/catalogue.h>
#include <reports/perioada.h>
#include <reports/reportrunner.h>
#include <reports/templateediting.h>
#include <reports/templatepath.h>
#include <widgets/messagebox.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

TfrmMain* frmMain = nullptr;

namespace {
// Appends an action to the menu; the name becomes its object name so it can be found later.
QAction* addEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Creates the menu only; the caller still has to add it to the bar or parent menu.
QMenu* addSubmenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    return menu;
}

// Carriage return, the key value that Edit1KeyPress reacts to; eventFilter passes it for both
// Return and Enter.
constexpr QChar EnterKey(13);
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(pictures::programIcon());
    resize(891, 552);
    buildMenu();
    buildToolBar();
    buildPages();
    buildStatusBar();
}

void TfrmMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));

    Program1 = addSubmenu(bar, QStringLiteral("Program1"), QStringLiteral("Program"));
    bar->addMenu(Program1);
    Iesire1 = addEntry(Program1, QStringLiteral("Iesire1"), QStringLiteral("Iesire"));
    connect(Iesire1, &QAction::triggered, this, &TfrmMain::Iesire1Click);
    ExportCSV1 = addEntry(Program1, QStringLiteral("ExportCSV1"), QStringLiteral("Export tabele in fisiere CSV..."));
    // Stays disabled until bindDataModule connects it to the CSV export.
    ExportCSV1->setEnabled(false);

    Editare1 = addSubmenu(bar, QStringLiteral("Editare1"), QStringLiteral("Editare"));
    bar->addMenu(Editare1);
    Fisa1 = addSubmenu(Editare1, QStringLiteral("Fisa1"), QStringLiteral("Fisa"));
    Editare1->addMenu(Fisa1);
    Istoricmasina1 = addEntry(Fisa1, QStringLiteral("Istoricmasina1"), QStringLiteral("Istoric masina"));
    Masini1 = addEntry(Fisa1, QStringLiteral("Masini1"), QStringLiteral("Parc Masini"));
    Istoricconsumparcmasini1 = addEntry(Fisa1, QStringLiteral("Istoricconsumparcmasini1"),
                                        QStringLiteral("Istoric consum parc masini"));
    Foaiedeparcurs1 = addEntry(Fisa1, QStringLiteral("Foaiedeparcurs1"), QStringLiteral("Foaie de parcurs"));
    Termene2 = addEntry(Fisa1, QStringLiteral("Termene2"), QStringLiteral("Termene"));
    for (QAction* entry : {Istoricmasina1, Masini1, Istoricconsumparcmasini1, Foaiedeparcurs1, Termene2})
        entry->setEnabled(false);
    connect(Istoricmasina1, &QAction::triggered, this, &TfrmMain::Istoricmasina1Click);
    connect(Masini1, &QAction::triggered, this, &TfrmMain::Masini1Click);
    connect(Istoricconsumparcmasini1, &QAction::triggered, this, &TfrmMain::Istoricconsumparcmasini1Click);
    connect(Foaiedeparcurs1, &QAction::triggered, this, &TfrmMain::Foaiedeparcurs1Click);
    connect(Termene2, &QAction::triggered, this, &TfrmMain::Termene2Click);
    Firmesisoferi1 = addEntry(Editare1, QStringLiteral("Firmesisoferi1"), QStringLiteral("Firme si soferi"));
    connect(Firmesisoferi1, &QAction::triggered, this, &TfrmMain::Firmesisoferi1Click);

    Raportare1 = addSubmenu(bar, QStringLiteral("Raportare1"), QStringLiteral("Raportare"));
    bar->addMenu(Raportare1);
    FisaAuto1 = addEntry(Raportare1, QStringLiteral("FisaAuto1"), QStringLiteral("Fisa Auto"));
    Parcauto1 = addEntry(Raportare1, QStringLiteral("Parcauto1"), QStringLiteral("Parc auto"));
    // These report entries are connected and enabled in bindDataModule, once the report runner
    // exists.
    FisaAuto1->setEnabled(false);
    Parcauto1->setEnabled(false);
    Grafice1 = addEntry(Raportare1, QStringLiteral("Grafice1"), QStringLiteral("Grafice consum si cost"));
    Anomalii1 = addEntry(Raportare1, QStringLiteral("Anomalii1"), QStringLiteral("Alimentari suspecte"));
    Grafice1->setEnabled(false);
    Anomalii1->setEnabled(false);
    Termene1 = addEntry(Raportare1, QStringLiteral("Termene1"), QStringLiteral("Termene si scadente"));
    Termene1->setEnabled(false);

    // Despre is an action placed directly on the menu bar, with no submenu.
    Despre1 = bar->addAction(QStringLiteral("Despre"));
    Despre1->setObjectName(QStringLiteral("Despre1"));
    connect(Despre1, &QAction::triggered, this, &TfrmMain::Despre1Click);
}

void TfrmMain::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(46);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // The selector names the toolbar by object name, so the gradient does not spread to the labels
    // and buttons inside it.
    ToolBar1->setStyleSheet(QStringLiteral(
        "#ToolBar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f6f9, stop:1 #dfe4ea);"
        " border-bottom: 1px solid #c3cad3; spacing: 6px; padding: 0 6px; }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    Label1 = new QLabel(QStringLiteral("Cauta    "), ToolBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    ToolBar1->addWidget(Label1);

    Edit1 = new QLineEdit(ToolBar1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(121);
    // The filter lets Enter in the box reach Edit1KeyPress and stops it there.
    Edit1->installEventFilter(this);
    ToolBar1->addWidget(Edit1);
    ToolBar1->addSeparator();

    auto reportButton = [this](const QString& name, const QString& caption, const QString& hint) {
        auto* button = new QPushButton(pictures::printerIcon(), caption, ToolBar1);
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setIconSize(QSize(24, 24));
        button->setFocusPolicy(Qt::TabFocus);
        // The reports are wired to the buttons by the report commands; until then a click
        // would have nothing to run.
        button->setEnabled(false);
        ToolBar1->addWidget(button);
        return button;
    };
    BitBtn1 = reportButton(QStringLiteral("BitBtn1"), QStringLiteral("Lista masini"),
                           QStringLiteral("Vizualizare lista masini"));
    ToolBar1->addSeparator();
    const QString historyHint = QStringLiteral("Vizualizare istoric");
    BitBtn3 = reportButton(QStringLiteral("BitBtn3"), QStringLiteral("Istoric masina"), historyHint);
    BitBtn2 = reportButton(QStringLiteral("BitBtn2"), QStringLiteral("Consum parc"), historyHint);
    BitBtn4 = reportButton(QStringLiteral("BitBtn4"), QStringLiteral("Foaie de parcurs"), historyHint);
}

void TfrmMain::buildPages()
{
    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    AdvPageControl1->setDocumentMode(true);
    setCentralWidget(AdvPageControl1);

    AdvTabSheet1 = new TPageMasini(AdvPageControl1);
    AdvTabSheet2 = new TPageDetalii(AdvPageControl1);
    AdvTabSheet3 = new TPageAlimentari(AdvPageControl1);
    AdvTabSheet4 = new TPageCurse(AdvPageControl1);
    AdvTabSheet5 = new TPageTermene(AdvPageControl1);
    AdvTabSheet1->setObjectName(QStringLiteral("AdvTabSheet1"));
    AdvTabSheet2->setObjectName(QStringLiteral("AdvTabSheet2"));
    AdvTabSheet3->setObjectName(QStringLiteral("AdvTabSheet3"));
    AdvTabSheet4->setObjectName(QStringLiteral("AdvTabSheet4"));
    AdvTabSheet5->setObjectName(QStringLiteral("AdvTabSheet5"));
    AdvPageControl1->addTab(AdvTabSheet1, QStringLiteral("Masini"));
    AdvPageControl1->addTab(AdvTabSheet2, QStringLiteral("Detalii"));
    AdvPageControl1->addTab(AdvTabSheet3, QStringLiteral("Alimentari si Service"));
    AdvPageControl1->addTab(AdvTabSheet4, QStringLiteral("Curse efectuate"));
    AdvPageControl1->addTab(AdvTabSheet5, QStringLiteral("Termene"));
    // The window opens on the trips; the page reads them afresh each time it is shown.
    AdvPageControl1->setCurrentWidget(AdvTabSheet4);
    // Each time the trips page is shown, eventFilter calls AdvTabSheet4Show, which reloads it.
    AdvTabSheet4->installEventFilter(this);
}

void TfrmMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // Panel 0 (fixed at 200 px) holds the car count and panel 1 (stretching) holds the date;
    // statusPanelText accepts only 0 or 1.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
    }
    m_panels[0]->setFixedWidth(200);
    StatusBar1->addWidget(m_panels[0]);
    StatusBar1->addWidget(m_panels[1], 1);
}

void TfrmMain::bindDataModule(Tdm& dataModule)
{
    // m_dm, set here, and m_dataModule, set below, both point at this module; different methods
    // test different ones, so both must be set.
    m_dm = &dataModule;
    AdvTabSheet1->bindDataModule(dataModule);
    AdvTabSheet2->bindDataModule(dataModule);
    AdvTabSheet3->bindDataModule(dataModule);
    AdvTabSheet4->bindDataModule(dataModule);
    AdvTabSheet5->bindDataModule(dataModule);

    // The reports read the data module's datasets: their commands work from here on.
    Reports = new reports::ReportRunner(dataModule, this, executableDirectory());
    // The lambda keeps a reference to the data module, so the module must outlive the window.
    connect(ExportCSV1, &QAction::triggered, this, [this, &dataModule] { exportTablesToFolder(this, dataModule); });
    ExportCSV1->setEnabled(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmMain::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmMain::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmMain::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmMain::BitBtn4Click);
    connect(Parcauto1, &QAction::triggered, this, &TfrmMain::Parcauto1Click);
    connect(FisaAuto1, &QAction::triggered, this, &TfrmMain::FisaAuto1Click);
    connect(AdvTabSheet1->Istoricmasina2, &QAction::triggered, this, &TfrmMain::Istoricmasina2Click);
    // The buttons are enabled only after their clicked signals are connected, so an enabled button
    // always has something to run.
    for (QPushButton* button : {BitBtn1, BitBtn3, BitBtn2, BitBtn4})
        button->setEnabled(true);
    for (QAction* entry : {Parcauto1, FisaAuto1, AdvTabSheet1->Istoricmasina2})
        entry->setEnabled(true);

    m_dataModule = &dataModule;
    connect(Grafice1, &QAction::triggered, this, &TfrmMain::Grafice1Click);
    connect(Anomalii1, &QAction::triggered, this, &TfrmMain::Anomalii1Click);
    connect(AdvTabSheet1->Grafice2, &QAction::triggered, this, &TfrmMain::Grafice2Click);
    for (QAction* entry : {Grafice1, Anomalii1, AdvTabSheet1->Grafice2})
        entry->setEnabled(true);
    connect(Termene1, &QAction::triggered, this, &TfrmMain::Termene1Click);
    Termene1->setEnabled(true);
}

void TfrmMain::Termene1Click()
{
    // Runs nothing while no period dialog has been provided.
    if (m_dialogs.period)
        Reports->Termene(*m_dialogs.period);
}

void TfrmMain::ShowTermene()
{
    AdvPageControl1->setCurrentWidget(AdvTabSheet5);
    show();
    raise();
    activateWindow();
}

void TfrmMain::ShowReminder()
{
    // Any earlier reminder is deleted first, so at most one exists, and none is left behind when
    // nothing is due.
    delete Reminder;
    Reminder = nullptr;
    // No reminder without a data module or an open connection, or when it was already dismissed
    // today.
    if (!m_dataModule || !m_dataModule->cnc.isOpen() || ReminderWindow::dismissedToday())
        return;
    QList<termenedeschise::Termen> due;
    try {
        due = ReminderWindow::dueDeadlines(*m_dataModule);
    } catch (const std::exception& error) {
        dw::MessageBox::warning(this, QStringLiteral("Termenele nu au putut fi citite: ") + QString::fromUtf8(error.what()));
        return;
    }
    if (due.isEmpty())
        return;
    Reminder = new ReminderWindow(due, this);
    connect(Reminder, &ReminderWindow::openDeadlines, this, &TfrmMain::ShowTermene);
    Reminder->show();
}

void TfrmMain::Grafice1Click()
{
    // The first call creates the window and opens it on the fleet's monthly cost. Later calls pass
    // the current kind again, which makes showChart redraw it with fresh figures.
    if (!Grafice) {
        Grafice = new TfrmGrafice(*m_dataModule, this);
        Grafice->showChart(charts::ChartKind::FleetMonthlyCost);
        return;
    }
    Grafice->showChart(Grafice->currentKind());
}

void TfrmMain::Grafice2Click()
{
    // Always switches to the current car's consumption, whichever chart was shown before.
    if (!Grafice)
        Grafice = new TfrmGrafice(*m_dataModule, this);
    Grafice->showChart(charts::ChartKind::CarConsumption);
}

void TfrmMain::Anomalii1Click()
{
    if (!Anomalii)
        Anomalii = new TfrmAnomalii(*m_dataModule, this);
    // refresh checks the fleet again and brings the window up, on the first call and on every
    // later one.
    Anomalii->refresh();
}

bool TfrmMain::PrintReport(const QString& name, const QString& operatorText)
{
    return Reports->PrintReport(name, operatorText);
}

void TfrmMain::BitBtn1Click() { Reports->ListaMasini(); }

void TfrmMain::BitBtn3Click() { Reports->IstoricMasina(); }

void TfrmMain::BitBtn2Click()
{
    // Needs the period dialog; without it nothing is printed.
    if (m_dialogs.period)
        Reports->ConsumParc(*m_dialogs.period);
}

void TfrmMain::BitBtn4Click()
{
    if (m_dialogs.period)
        Reports->FoaieDeParcurs(*m_dialogs.period);
}

// Goes through the button's clicked signal, so it reaches BitBtn1Click only once bindDataModule
// has connected and enabled the button.
void TfrmMain::Parcauto1Click() { BitBtn1->click(); }

void TfrmMain::FisaAuto1Click() { Reports->IstoricMasina(); }

void TfrmMain::Istoricmasina2Click() { BitBtn3->click(); }

void TfrmMain::setCarCountText(const QString& text) { m_panels[0]->setText(text); }

QString TfrmMain::statusPanelText(int panel) const { return m_panels[panel]->text(); }

void TfrmMain::FormActivate()
{
    // Without an open database there is no count to show; the panel keeps what it had rather
    // than raising an error at every activation.
    if (m_dm && m_dm->adoCar->isOpen())
        setCarCountText(QStringLiteral("Masini inregistrate: ") + QString::number(m_dm->adoCar->recordCount()));
    // The date panel is refreshed on every activation, so it changes when the program stays open
    // past midnight.
    m_panels[1]->setText(QStringLiteral("Data: ") + ds::shortdate::toText(Clock::today()));
}

void TfrmMain::Edit1KeyPress(QChar key)
{
    // Only Enter filters; other keys, or a window with no data module, do nothing.
    if (key != EnterKey || !m_dm)
        return;
    // The text goes into the pattern as typed: "*" stands for any run of characters. An error
    // of the expression goes on to the program's error box.
    ds::Dataset& cars = *m_dm->adoCar;
    // The filter is switched off before it is replaced. For text "B12" the expression is
    // "SERIALNUMBER like *B12*". Empty text leaves the cars unfiltered, which clears an earlier
    // search.
    cars.setFiltered(false);
    cars.setFilter(QStringLiteral("SERIALNUMBER like *") + Edit1->text() + QStringLiteral("*"));
    if (!Edit1->text().isEmpty())
        cars.setFiltered(true);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Edit1KeyPress(EnterKey);
            // Returning true consumes the key, so the line edit never sees Enter.
            return true;
        }
    } else if (watched == AdvTabSheet4 && event->type() == QEvent::Show) {
        // The Show event is not consumed; it still goes on to the base class below.
        AdvTabSheet4Show();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange fires both when the window gains and when it loses focus; isActiveWindow
    // keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Renunta at the question about unsaved changes keeps the window open.
    if (terminateApplication(this, m_dm))
        event->accept();
    else
        event->ignore();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Centres only on the first show; later shows keep the position the user left.
    if (!m_centred) {
        m_centred = true;
        centreOnScreen();
    }
}

void TfrmMain::centreOnScreen()
{
    // With no screen known, the window stays where it is.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The result is ignored here; the window closes only if terminateApplication itself ends the
// program.
void TfrmMain::Iesire1Click() { terminateApplication(this, m_dm); }

void TfrmMain::Firmesisoferi1Click()
{
    // The companies dialog runs modally, and only if it has been provided.
    if (m_dialogs.companies)
        m_dialogs.companies->exec();
}

void TfrmMain::Despre1Click()
{
    if (m_dialogs.about)
        m_dialogs.about->exec();
}

// Opens the template of the report in the designer through IncarcaRaportGrafic.
void TfrmMain::Istoricmasina1Click() { IncarcaRaportGrafic(reports::reportEntry(reports::ReportId::CarHistory).templateFile()); }

void TfrmMain::Masini1Click() { IncarcaRaportGrafic(reports::reportEntry(reports::ReportId::FleetList).templateFile()); }

void TfrmMain::Istoricconsumparcmasini1Click() { IncarcaRaportGrafic(reports::reportEntry(reports::ReportId::FleetConsumption).templateFile()); }

void TfrmMain::Foaiedeparcurs1Click()
{
    // The trip sheet's template is designed on the report object that also shows it.
    if (Reports)
        Reports->DesignTripSheet(reports::templateDesigner(&Reports->data(), Reports->templateDirectory(),
                                                           reports::reportEntry(reports::ReportId::TripSheet).templateFile()));
}

void TfrmMain::Termene2Click() { IncarcaRaportGrafic(reports::reportEntry(reports::ReportId::Deadlines).templateFile()); }

void TfrmMain::IncarcaRaportGrafic(const QString& templatePath)
{
    // Before bindDataModule there is no runner: the template folder comes from the executable's
    // directory and no report data is passed.
    reports::IncarcaRaportGrafic(this, Reports ? Reports->templateDirectory() : reports::templateDirectory(executableDirectory()),
                                 templatePath, Reports ? &Reports->data() : nullptr);
}

// Forwards to the refuellings page, which does the recalculation.
void TfrmMain::RecalculeazaConsum() { AdvTabSheet3->RecalculeazaConsum(); }

void TfrmMain::AdvTabSheet4Show() { AdvTabSheet4->AdvTabSheet4Show(); }

void TfrmMain::wwDBNavigator6DeleteClick() { AdvTabSheet4->wwDBNavigator6DeleteClick(); }
