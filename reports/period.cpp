/*
 * Turns a chosen period into the forms the data and the reports need: text parameters, printed
 * text and a filter expression. It also applies them to the data module's datasets. Each open
 * function closes a query, sets its parameters and reopens it. TripFilter switches the trips
 * filter on in its constructor and off in its destructor.
 */
#include "period.h"

#include <data/dm.h>
#include <dataset/shortdate.h>

#include <QDateTime>

namespace reports::period {

QString startParameter(const QDate& from)
{
    // dd and MM pad to two digits, so the 5th of March starts with "05.03.".
    return from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 00:00");
}

QString endParameter(const QDate& to)
{
    // The end bound is given to the minute, with no seconds.
    return to.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 23:59");
}

QString text(const QDate& from, const QDate& to)
{
    return ds::shortdate::toText(from) + u'-' + ds::shortdate::toText(to);
}

QString tripFilter(const QDate& from, const QDate& to)
{
    // Both dates sit between # marks, and both bounds are inclusive.
    return QStringLiteral(" data >= #") + ds::shortdate::toText(from) + QStringLiteral("# and data <=#")
        + ds::shortdate::toText(to) + u'#';
}

void openFleetConsumption(Tdm& dm, const QDate& from, const QDate& to)
{
    // The query is closed first, so the new parameters take effect when it opens again.
    dm.adoIstoricParc->close();
    dm.adoIstoricParc->setParam(0, startParameter(from));
    dm.adoIstoricParc->setParam(1, endParameter(to));
    dm.adoIstoricParc->open();
}

void openDeadlines(Tdm& dm, const QDate& from, const QDate& to)
{
    dm.adoTermenePerioada->close();
    dm.adoTermenePerioada->setParam(0, QDateTime(from, QTime(0, 0)));
    // The last second of the end day is the bound, so a deadline at any time that day is included.
    dm.adoTermenePerioada->setParam(1, QDateTime(to, QTime(23, 59, 59)));
    dm.adoTermenePerioada->open();
}

TripFilter::TripFilter(Tdm& dm, const QDate& from, const QDate& to) : m_dm(dm)
{
    // The filter is off while its text changes and is switched back on afterwards.
    m_dm.adoCurse->setFiltered(false);
    m_dm.adoCurse->setFilter(tripFilter(from, to));
    m_dm.adoCurse->setFiltered(true);
}

TripFilter::~TripFilter()
{
    try {
        // Catching everything keeps an exception from leaving the destructor, which may run while
        // another exception unwinds the report.
        m_dm.adoCurse->setFiltered(false);
    } catch (...) {
        // Switching a filter off re-reads nothing and has nothing to refuse.
    }
}

} // namespace reports::period
