/*
 * Builds the about dialog with fixed pixel geometry: a white background, a bold name, the version
 * under it, a line, a picture scaled to its label and an OK button that accepts. A global pointer
 * for the dialog and programVersion, which returns the build's ODEX_VERSION, are defined
 * alongside.
 */
#include "despre.h"

#include "pictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TFrmDespre* frmDespre = nullptr;

TFrmDespre::TFrmDespre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDespre"));
    setWindowTitle(QStringLiteral("Despre"));
    setWindowIcon(pictures::programIcon());
    setModal(true);
    setFixedSize(452, 271);
    setAutoFillBackground(true);
    // A white palette Window role together with setAutoFillBackground paints the whole dialog
    // white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Label1 = new QLabel(QStringLiteral("Odex"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont name = Label1->font();
    name.setPixelSize(19);
    name.setBold(true);
    Label1->setFont(name);
    Label1->setGeometry(40, 8, 58, 24);

    // The version fills the free space between the name and the line, left of the picture.
    versionLabel = new QLabel(QStringLiteral("Versiunea ") + programVersion(), this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setGeometry(40, 34, 220, 18);

    // A single line along the top edge of its frame, under the name.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(16, 56, 258, 17);
    Bevel1->setStyleSheet(QStringLiteral("#Bevel1 { border: none; border-top: 1px solid #a0a8b4; }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(272, 8, 121, 153);
    Image1->setAlignment(Qt::AlignCenter);
    // Rendered at the label's size and the screen's pixel ratio, so the picture is not rescaled
    // when shown.
    Image1->setPixmap(pictures::pixmap(QStringLiteral("about.svg"), Image1->size(), devicePixelRatioF()));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(296, 192, 75, 25);
    // Enter presses OK even while focus is elsewhere.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFrmDespre::Button1Click);
}

void TFrmDespre::Button1Click() { accept(); }

// QStringLiteral needs ODEX_VERSION to expand to a string literal.
QString programVersion() { return QStringLiteral(ODEX_VERSION); }
