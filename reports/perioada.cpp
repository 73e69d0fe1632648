/*
 * Builds the fixed-size period dialog by hand: a sunken frame, two month calendars for start and
 * end, and OK and Close buttons wired to accept and reject. Each showing centres the dialog on the
 * main window and resets both calendars to the current month through FormShow, so dates picked
 * earlier are not kept. startDate and endDate read the calendars directly.
 */
#include "perioada.h"

#include <data/clock.h>
#include <widgets/dbmonthcalendar.h>

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

// The global starts null and is not created here.
TfrmPerioada* frmPerioada = nullptr;

TfrmPerioada::TfrmPerioada(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPerioada"));
    setWindowTitle(QStringLiteral("Perioada de raportare"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    // The size is fixed, so every child below is placed by absolute pixel geometry.
    setFixedSize(421, 273);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 393, 185);

    auto makeCalendar = [this](const char* name, int left) {
        auto* calendar = new dw::DbMonthCalendar(this);
        calendar->setObjectName(QString::fromLatin1(name));
        calendar->setGeometry(left, 24, 171, 155);
        return calendar;
    };
    // The start calendar sits at x 30 and the end one at x 213, both 171 pixels wide, inside the
    // frame.
    dt1 = makeCalendar("dt1", 30);
    dt2 = makeCalendar("dt2", 213);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(120, 208, 75, 25);
    // As the default button, OK also answers Enter.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(216, 208, 75, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Tab moves from the start calendar to the end calendar, then to OK, then to Close.
    setTabOrder(dt1, dt2);
    setTabOrder(dt2, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

QDate TfrmPerioada::startDate() const
{
    return dt1->date();
}

QDate TfrmPerioada::endDate() const
{
    return dt2->date();
}

void TfrmPerioada::FormShow()
{
    const QDate today = Clock::today();
    // In a 30-day month, the start is the 1st and the end is 1 + (30 - 1), the 30th.
    const QDate first(today.year(), today.month(), 1);
    dt1->setDate(first);
    dt2->setDate(first.addDays(first.daysInMonth() - 1));
}

void TfrmPerioada::showEvent(QShowEvent* event)
{
    // Centred on the program's main window.
    QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // Skipped when there is no window, or when the active window is this dialog itself.
    if (main && main != this)
        move(main->frameGeometry().center() - rect().center());
    // Runs before the base showEvent, so the calendars hold the new dates when first painted.
    FormShow();
    QDialog::showEvent(event);
}
