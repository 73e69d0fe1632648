#pragma once

#include <data/termenedeschise.h>

#include <QDialog>

class QPushButton;
class QTableWidget;
class Tdm;

// The reminder after the login: the deadlines overdue or due within 14 days (car, kind, when),
// in a window that does not block the program. "Deschide Termene" shows the page of the
// deadlines; "Nu mai aminti azi" puts the reminder off until tomorrow for this user.
class ReminderWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReminderWindow(const QList<termenedeschise::Termen>& due, QWidget* parent = nullptr);

    // The fleet's deadlines overdue or due within scadenta::ZileAproape days, as of today.
    static QList<termenedeschise::Termen> dueDeadlines(Tdm& dataModule);
    // Whether this user put the reminder off today (the per-user setting "TermeneAmanate" holds
    // the day), and putting it off.
    static bool dismissedToday();
    static void dismissForToday();

    QTableWidget* Lista = nullptr;
    QPushButton* BtnDeschide = nullptr;   // "Deschide Termene"
    QPushButton* BtnAmana = nullptr;      // "Nu mai aminti azi"
    QPushButton* BtnInchide = nullptr;    // "Inchide"

signals:
    void openDeadlines();
};
