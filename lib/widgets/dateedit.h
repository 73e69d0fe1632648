#pragma once

#include <QLineEdit>

class QCalendarWidget;

namespace dw {

// A one-line date editor that keeps what is typed exactly as typed (checking it is the field's
// job) and offers a month calendar in a pop-up from the button at its right end (or Alt+Down /
// F4). Choosing a day writes it in the short date format and keeps a time of day typed after it.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Opens the calendar on the date typed (today when none can be read).
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseDate(const QDate& date);

    QWidget* m_popup;
    QCalendarWidget* m_calendar;
};

} // namespace dw
