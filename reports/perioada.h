#pragma once

#include <QDialog>

class QFrame;
class QPushButton;

namespace dw {
class DbMonthCalendar;
}

// The period dialog of the period reports: the start of the period on the left calendar, the
// end on the right one. Every showing proposes the current month.
class TfrmPerioada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPerioada(QWidget* parent = nullptr);

    QFrame* Bevel1 = nullptr;
    dw::DbMonthCalendar* dt1 = nullptr;
    dw::DbMonthCalendar* dt2 = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "OK"
    QPushButton* BitBtn2 = nullptr;   // "&Close"

    QDate startDate() const;
    QDate endDate() const;

    // Sets the calendars to the first and the last day of the current month.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmPerioada* frmPerioada;
