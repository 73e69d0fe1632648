#include "dbmonthcalendar.h"

namespace dw {

DbMonthCalendar::DbMonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setMinimumDate(FirstDate);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setFirstDayOfWeek(Qt::Monday);
}

void DbMonthCalendar::setDate(const QDate& date)
{
    setSelectedDate(date);
    setCurrentPage(selectedDate().year(), selectedDate().month());
}

} // namespace dw
