#pragma once

#include <QDate>
#include <QString>

class Tdm;

// How the period reports hand a chosen period to the data: the fleet consumption as the two
// text parameters of adoIstoricParc, the trip sheet as a date filter on adoCurse.
namespace reports::period {

// "dd.mm.yyyy 00:00" of the first day and "dd.mm.yyyy 23:59" of the last: the bounds of the
// refuellings query.
QString startParameter(const QDate& from);
QString endParameter(const QDate& to);

// The period as the reports print it: both dates in the short date format, joined by "-".
QString text(const QDate& from, const QDate& to);

// The filter of the trips: " data >= #from# and data <=#to#", dates in the short date format.
QString tripFilter(const QDate& from, const QDate& to);

// Closes adoIstoricParc, gives it the period and opens it again with the period's refuellings.
void openFleetConsumption(Tdm& dm, const QDate& from, const QDate& to);

// Closes adoTermenePerioada, gives it the period (its first day to the end of its last) and
// opens it again with the deadlines due in it.
void openDeadlines(Tdm& dm, const QDate& from, const QDate& to);

// Switches the period filter of adoCurse on for its lifetime; the filter goes off again when
// it ends, also when the report in between failed. The filter text stays set.
class TripFilter {
public:
    TripFilter(Tdm& dm, const QDate& from, const QDate& to);
    ~TripFilter();
    TripFilter(const TripFilter&) = delete;
    TripFilter& operator=(const TripFilter&) = delete;

private:
    Tdm& m_dm;
};

} // namespace reports::period
