#include "dbmonthcalendar.h"

namespace dw {

DbMonthCalendar::DbMonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setMinimumDate(FirstDate);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // One letter per day, in the language of the widget's locale: it fits the narrow columns of a
    // small calendar, where abbreviated names are cut off.
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setFirstDayOfWeek(Qt::Monday);
}

void DbMonthCalendar::setDate(const QDate& date)
{
    setSelectedDate(date);
    setCurrentPage(selectedDate().year(), selectedDate().month());
}

} // namespace dw
