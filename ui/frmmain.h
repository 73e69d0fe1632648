#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

// The program's working window, shown by the login. It carries the main menu and the status
// bar with the number of cars and today's date.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

    // Main menu AdvMainMenu1.
    QMenu* Program1 = nullptr;
    QAction* Iesire1 = nullptr;
    QMenu* Editare1 = nullptr;
    QMenu* Fisa1 = nullptr;
    QAction* Istoricmasina1 = nullptr;
    QAction* Masini1 = nullptr;
    QAction* Istoricconsumparcmasini1 = nullptr;
    QAction* Foaiedeparcurs1 = nullptr;
    QAction* Firmesisoferi1 = nullptr;
    QMenu* Raportare1 = nullptr;
    QAction* FisaAuto1 = nullptr;
    QAction* Parcauto1 = nullptr;
    QAction* Despre1 = nullptr;

    QStatusBar* StatusBar1 = nullptr;

    // The first status panel; the data module writes it at its creation and after a deletion.
    void setCarCountText(const QString& text);
    // Text of status panel 0 (car count) or 1 (date).
    QString statusPanelText(int panel) const;

    // Fills the status bar: the count of cars that adoCar holds, today's date.
    void FormActivate();
    void Iesire1Click();
    void Firmesisoferi1Click();
    void Despre1Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;   // FormClose: terminates the application

private:
    void buildMenu();
    void buildStatusBar();

    QLabel* m_panels[2] = {nullptr, nullptr};
};

extern TfrmMain* frmMain;
