#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the program's name and its version over a line, a picture, and "OK". Shown
// modally from the main menu; it keeps no state, so every showing looks the same.
class TFrmDespre : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDespre(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* versionLabel = nullptr;   // "Versiunea 1.0.0", in the free space under the name
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();
};

extern TFrmDespre* frmDespre;

// The program's version as the build sets it ("1.0.0").
QString programVersion();
