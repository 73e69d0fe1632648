#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmMain;

// The access-password window: the program's first window. The right password shows the main
// window and hides this one for the rest of the run; closing it ends the program.
class TfrmParola : public QWidget {
    Q_OBJECT
public:
    explicit TfrmParola(QWidget* parent = nullptr);

    QFrame* AdvToolPanel1 = nullptr;   // gradient background behind every control
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QPushButton* a = nullptr;          // OK: the default button, Enter anywhere presses it
    QPushButton* BitBtn1 = nullptr;    // Iesire
    QLabel* Label3 = nullptr;

    // Empties the password field and reads the stored password from the user's setting.
    void FormCreate();
    // Puts the focus into the password field.
    void FormActivate();
    // The login check.
    void aClick();
    // The window the right password shows.
    void setMainWindow(TfrmMain* window) { m_mainWindow = window; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;   // FormClose: terminates the application
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    TfrmMain* m_mainWindow = nullptr;
};

extern TfrmParola* frmParola;
