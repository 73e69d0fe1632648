#pragma once

#include <QCalendarWidget>

namespace dw {

// A month calendar whose years start at 2009: no earlier date can be chosen, and its year
// choice begins there.
class DbMonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit DbMonthCalendar(QWidget* parent = nullptr);

    static inline const QDate FirstDate = QDate(2009, 1, 1);

    QDate date() const { return selectedDate(); }
    void setDate(const QDate& date);
};

} // namespace dw
