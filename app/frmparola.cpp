/*
 * The access-password window builds its controls in code, reads the stored password through
 * FormCreate, and checks each attempt in aClick against that module-level copy. A wrong or damaged
 * password shows a warning and empties the field. The right one shows, raises and titles the main
 * window, enables its menu entries, hides this window and then asks the main window for its
 * reminder. Closing the window ends the program, and the icons and the key picture are drawn from
 * SVG resources at the screen's pixel ratio.
 */
#include "frmparola.h"

#include "apptitle.h"
#include "passwordsetting.h"

#include <ui/appexit.h>
#include <ui/frmmain.h>
#include <widgets/messagebox.h>

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

TfrmParola* frmParola = nullptr;

namespace {

// The password read at start-up; owned by this unit, not by the window.
StoredPassword storedPassword;

// Draws into a transparent pixmap sized in device pixels but marked with `ratio`, so it shows at
// `size` logical pixels: for 16x16 at ratio 2.0 the pixmap is 32x32, and the renderer fills it
// through the 16x16 logical rectangle.
QPixmap renderSvg(const QString& resource, const QSize& size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(resource).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// Holds the same image at ratios 1 and 2, so the icon has a sharp pixmap on ordinary and on
// high-density screens.
QIcon svgIcon(const QString& resource)
{
    QIcon icon;
    icon.addPixmap(renderSvg(resource, QSize(16, 16), 1.0));
    icon.addPixmap(renderSvg(resource, QSize(16, 16), 2.0));
    return icon;
}

} // namespace

// The window hints leave a title bar with only a close button. The controls exist once the
// constructor returns, but the stored password is read only when FormCreate is called.
TfrmParola::TfrmParola(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmParola"));
    setWindowTitle(applicationTitle());
    buildControls();
    resize(211, 246);
}

void TfrmParola::buildControls()
{
    AdvToolPanel1 = new QFrame(this);
    AdvToolPanel1->setObjectName(QStringLiteral("AdvToolPanel1"));
    AdvToolPanel1->setStyleSheet(QStringLiteral(
        "#AdvToolPanel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfdff, stop:0.55 #e3edf9,"
        " stop:1 #c6d8ef); }"
        "QLineEdit { lineedit-password-character: 42; padding: 2px 4px; border: 1px solid #8ea6c6;"
        " border-radius: 3px; background: white; }"
        "QLineEdit:focus { border: 1px solid #2f6fc0; }"
        "QPushButton { padding: 3px 10px; border: 1px solid #8ea6c6; border-radius: 4px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde8f5); }"
        "QPushButton:hover { border-color: #2f6fc0; }"
        "QPushButton:pressed { background: #c9dbf1; }"
        "QPushButton:focus { border: 1px solid #2f6fc0; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(AdvToolPanel1);

    Label1 = new QLabel(QStringLiteral("Introduceti parola de acces"), AdvToolPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: #d00000;"));
    Label1->setAlignment(Qt::AlignCenter);

    Image1 = new QLabel(AdvToolPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(renderSvg(QStringLiteral(":/odex/images/keys.svg"), QSize(88, 88), devicePixelRatioF()));
    Image1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QStringLiteral("Parola"), AdvToolPanel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    MaskEdit1 = new QLineEdit(AdvToolPanel1);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEchoMode(QLineEdit::Password);
    MaskEdit1->setMaxLength(32767);
    Label2->setBuddy(MaskEdit1);

    a = new QPushButton(svgIcon(QStringLiteral(":/odex/images/ok.svg")), QStringLiteral("OK"), AdvToolPanel1);
    a->setObjectName(QStringLiteral("a"));
    // OK is the default button but not auto-default, so focus on Iesire does not take the default
    // role from it; keyPressEvent also sends Enter to it.
    a->setDefault(true);
    a->setAutoDefault(false);
    connect(a, &QPushButton::clicked, this, &TfrmParola::aClick);

    BitBtn1 = new QPushButton(svgIcon(QStringLiteral(":/odex/images/close.svg")), QStringLiteral("Iesire"),
                              AdvToolPanel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    Label3 = new QLabel(QStringLiteral("Setati data astfel: dd.mm.yyyy"), AdvToolPanel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(QStringLiteral("color: #34495e;"));

    auto* layout = new QVBoxLayout(AdvToolPanel1);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->setSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(Image1, 1);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(Label2);
    passwordRow->addWidget(MaskEdit1, 1);
    layout->addLayout(passwordRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(a);
    buttonRow->addStretch(1);
    buttonRow->addWidget(BitBtn1);
    layout->addLayout(buttonRow);
    layout->addWidget(Label3);

    // Tab goes from OK to the field and then to Iesire, unlike the visual order, where the field
    // sits above the buttons.
    setTabOrder(a, MaskEdit1);
    setTabOrder(MaskEdit1, BitBtn1);
}

void TfrmParola::FormCreate()
{
    MaskEdit1->clear();
    readStoredPassword(storedPassword);
}

void TfrmParola::FormActivate() { MaskEdit1->setFocus(Qt::ActiveWindowFocusReason); }

void TfrmParola::aClick()
{
    // The check uses what FormCreate last read into storedPassword; a failure clears the field so
    // the next attempt starts empty.
    if (!storedPassword.matches(MaskEdit1->text())) {
        // A damaged setting opens for nobody; the user learns why, not that the password is wrong.
        const QString text = storedPassword.isDamaged() ? storedPassword.damage() : QStringLiteral("Parola incorecta!");
        dw::MessageBox::show(this, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, applicationTitle());
        MaskEdit1->clear();
        return;
    }
    // Without a main window set, the right password only hides this window.
    if (m_mainWindow) {
        m_mainWindow->show();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
        m_mainWindow->setWindowTitle(QStringLiteral("Odex--program pentru evidenta consumului si a km parcursi"));
        for (QAction* entry : {m_mainWindow->Istoricmasina1, m_mainWindow->Masini1, m_mainWindow->Istoricconsumparcmasini1,
                               m_mainWindow->Foaiedeparcurs1, m_mainWindow->Termene2})
            entry->setEnabled(true);
    }
    // The reminder is asked for only after this window is hidden.
    hide();
    // What is overdue or due soon is shown without being asked for, beside the main window.
    if (m_mainWindow)
        m_mainWindow->ShowReminder();
}

void TfrmParola::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only an activation change that leaves this window active moves the focus; deactivation
    // passes through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmParola::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing by the title bar or by Iesire, which calls close, ends the whole program, not just
    // this window.
    terminateApplication();
}

void TfrmParola::keyPressEvent(QKeyEvent* event)
{
    // Return and keypad Enter both press OK wherever the focus is, including on Iesire; other keys
    // go to QWidget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        a->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmParola::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The field takes the keys also before the window manager reports the window active.
    MaskEdit1->setFocus(Qt::OtherFocusReason);
    // The window is centred on the available area of its current screen, frame included; with no
    // screen its position is left as it is.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
