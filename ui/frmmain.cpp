#include "frmmain.h"

#include "appexit.h"
#include "despre.h"
#include "firma.h"

#include <data/clock.h>
#include <data/dm.h>
#include <dataset/shortdate.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

TfrmMain* frmMain = nullptr;

namespace {
QAction* addEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QMenu* addSubmenu(QWidget* parent, const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    return menu;
}
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    resize(891, 552);
    setCentralWidget(new QWidget(this));
    buildMenu();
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

    Editare1 = addSubmenu(bar, QStringLiteral("Editare1"), QStringLiteral("Editare"));
    bar->addMenu(Editare1);
    Fisa1 = addSubmenu(Editare1, QStringLiteral("Fisa1"), QStringLiteral("Fisa"));
    Editare1->addMenu(Fisa1);
    // The template entries open the report designers; the login enables them.
    Istoricmasina1 = addEntry(Fisa1, QStringLiteral("Istoricmasina1"), QStringLiteral("Istoric masina"));
    Masini1 = addEntry(Fisa1, QStringLiteral("Masini1"), QStringLiteral("Parc Masini"));
    Istoricconsumparcmasini1 = addEntry(Fisa1, QStringLiteral("Istoricconsumparcmasini1"),
                                        QStringLiteral("Istoric consum parc masini"));
    Foaiedeparcurs1 = addEntry(Fisa1, QStringLiteral("Foaiedeparcurs1"), QStringLiteral("Foaie de parcurs"));
    for (QAction* entry : {Istoricmasina1, Masini1, Istoricconsumparcmasini1, Foaiedeparcurs1})
        entry->setEnabled(false);
    Firmesisoferi1 = addEntry(Editare1, QStringLiteral("Firmesisoferi1"), QStringLiteral("Firme si soferi"));
    connect(Firmesisoferi1, &QAction::triggered, this, &TfrmMain::Firmesisoferi1Click);

    Raportare1 = addSubmenu(bar, QStringLiteral("Raportare1"), QStringLiteral("Raportare"));
    bar->addMenu(Raportare1);
    // The reports are not part of the program yet.
    FisaAuto1 = addEntry(Raportare1, QStringLiteral("FisaAuto1"), QStringLiteral("Fisa Auto"));
    Parcauto1 = addEntry(Raportare1, QStringLiteral("Parcauto1"), QStringLiteral("Parc auto"));
    FisaAuto1->setEnabled(false);
    Parcauto1->setEnabled(false);

    Despre1 = bar->addAction(QStringLiteral("Despre"));
    Despre1->setObjectName(QStringLiteral("Despre1"));
    connect(Despre1, &QAction::triggered, this, &TfrmMain::Despre1Click);
}

void TfrmMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    }
    m_panels[0]->setFixedWidth(200);
    StatusBar1->addWidget(m_panels[0]);
    StatusBar1->addWidget(m_panels[1], 1);
}

void TfrmMain::setCarCountText(const QString& text) { m_panels[0]->setText(text); }

QString TfrmMain::statusPanelText(int panel) const { return m_panels[panel]->text(); }

void TfrmMain::FormActivate()
{
    // Without an open database there is no count to show; the panel keeps what it had rather
    // than raising an error at every activation.
    if (dm && dm->adoCar->isOpen())
        setCarCountText(QStringLiteral("Masini inregistrate: ") + QString::number(dm->adoCar->recordCount()));
    m_panels[1]->setText(QStringLiteral("Data: ") + ds::shortdate::toText(Clock::today()));
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    terminateApplication();
}

void TfrmMain::Iesire1Click() { terminateApplication(); }

void TfrmMain::Firmesisoferi1Click()
{
    if (frmFirma)
        frmFirma->exec();
}

void TfrmMain::Despre1Click()
{
    if (frmDespre)
        frmDespre->exec();
}
