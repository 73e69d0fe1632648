/*
 * A line edit for dates with a calendar pop-up: the trailing arrow action, F4 or Alt+Down opens
 * the calendar on the typed date, and clicking or activating a day writes it back in the short
 * date format, keeping any time typed after the first space. The typed text itself is never
 * checked here.
 */
#include "dateedit.h"

#include "dataset/shortdate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace dw {

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent), m_popup(new QWidget(this, Qt::Popup)), m_calendar(new QCalendarWidget(m_popup))
{
    // The pop-up is a child of the editor: a grid cell editor does not take the focus going
    // into it for the focus leaving the editor.
    m_popup->setObjectName(QStringLiteral("calendarPopup"));
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    m_calendar->setGridVisible(true);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::chooseDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::chooseDate);

    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("openCalendar"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
}

void DateEdit::showCalendar()
{
    const QString typed = text().trimmed();
    // Only the text before the first space is read as a date; text that cannot be read opens the
    // calendar on today.
    const QDate date = ds::shortdate::fromText(typed.section(u' ', 0, 0));
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    m_popup->adjustSize();
    // The pop-up opens just below the edit's left end.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DateEdit::chooseDate(const QDate& date)
{
    m_popup->hide();
    // A time of day typed after the date stays.
    const QString typed = text().trimmed();
    const int space = typed.indexOf(u' ');
    // mid keeps the leading space, so a typed "date 10:30" becomes the chosen date followed by "
    // 10:30".
    const QString time = space < 0 ? QString() : typed.mid(space);
    const QString chosen = ds::shortdate::toText(date) + time;
    if (chosen != text()) {
        setText(chosen);
        // setText alone does not emit textEdited; emitting it lets listeners that follow typing
        // take the chosen date. An unchanged text emits nothing.
        emit textEdited(chosen);
    }
    setFocus();
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace dw
