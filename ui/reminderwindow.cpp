/*
 * Shows a non-modal window listing the fleet's deadlines that dueDeadlines selects, coloured by
 * urgency. dismissedToday and dismissForToday keep the date of the last "Nu mai aminti azi" in the
 * user's settings, so the caller can skip the window for the rest of that day. The open button
 * emits openDeadlines and then closes the window. The close button only closes it.
 */
#include "reminderwindow.h"

#include "deadlinemarks.h"

#include <data/clock.h>
#include <data/dm.h>
#include <data/scadenta.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Settings key holding the ISO date of the last dismissal.
const QString DismissedKey = QStringLiteral("TermeneAmanate");

} // namespace

ReminderWindow::ReminderWindow(const QList<termenedeschise::Termen>& due, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReminderWindow"));
    setWindowTitle(QStringLiteral("Termene depasite sau aproape"));
    setModal(false);
    // Beside the main window, without taking the keyboard from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window is not deleted on close, so its owner can keep it and show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* label = new QLabel(QStringLiteral("Termene depasite sau care expira in urmatoarele %1 zile:").arg(scadenta::ZileAproape),
                             this);
    // The row count comes from the list up front; the three columns match the three texts of each
    // row.
    Lista = new QTableWidget(int(due.size()), 3, this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setHorizontalHeaderLabels({QStringLiteral("Masina"), QStringLiteral("Tip"), QStringLiteral("Cand")});
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->verticalHeader()->setVisible(false);
    Lista->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < due.size(); ++row) {
        const termenedeschise::Termen& t = due.at(row);
        const QStringList texts{t.nrAuto, termene::denumire(t.termen.tip), t.stare.text};
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts.at(column));
            // An invalid colour from DeadlineMarks leaves the cell's default background.
            const QColor background = DeadlineMarks::background(t.stare.urgenta);
            if (background.isValid())
                item->setBackground(background);
            Lista->setItem(row, column, item);
        }
    }
    Lista->resizeColumnsToContents();

    BtnDeschide = new QPushButton(QStringLiteral("Deschide Termene"), this);
    BtnDeschide->setObjectName(QStringLiteral("BtnDeschide"));
    BtnDeschide->setDefault(true);
    BtnAmana = new QPushButton(QStringLiteral("Nu mai aminti azi"), this);
    BtnAmana->setObjectName(QStringLiteral("BtnAmana"));
    BtnAmana->setToolTip(QStringLiteral("Fereastra nu mai apare pana maine"));
    BtnInchide = new QPushButton(QStringLiteral("Inchide"), this);
    BtnInchide->setObjectName(QStringLiteral("BtnInchide"));

    // The signal is emitted before closing, while the window is still shown.
    connect(BtnDeschide, &QPushButton::clicked, this, [this] {
        emit openDeadlines();
        close();
    });
    connect(BtnAmana, &QPushButton::clicked, this, [this] {
        dismissForToday();
        close();
    });
    connect(BtnInchide, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDeschide);
    buttons->addStretch(1);
    buttons->addWidget(BtnAmana);
    buttons->addWidget(BtnInchide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Lista, 1);
    layout->addLayout(buttons);
    resize(560, 300);
}

QList<termenedeschise::Termen> ReminderWindow::dueDeadlines(Tdm& dataModule)
{
    const QDate today = Clock::today();
    // Reads all open deadlines as of today, then keeps those that scadenteIn selects within
    // ZileAproape days of today.
    return termenedeschise::scadenteIn(termenedeschise::toate(dataModule.cnc.database(), today), today, scadenta::ZileAproape);
}

bool ReminderWindow::dismissedToday()
{
    // Same format, scope and names as dismissForToday, so both functions use the same settings
    // store.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"),
                             QStringLiteral("Drumex"));
    // Dismissed only when the stored date equals today's. A dismissal stored on an earlier day no
    // longer matches, so the window shows again the next day.
    return settings.value(DismissedKey).toString() == Clock::today().toString(Qt::ISODate);
}

void ReminderWindow::dismissForToday()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"), QStringLiteral("Drumex"));
    settings.setValue(DismissedKey, Clock::today().toString(Qt::ISODate));
    // sync writes the setting at once rather than when the settings object is destroyed.
    settings.sync();
}
