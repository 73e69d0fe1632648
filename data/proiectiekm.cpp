/*
 * Fits a straight line through a car's dated odometer readings that a single stray reading cannot
 * pull away, and projects from it the day a target reading is reached. potrivire keeps the
 * readings of the last ZileIstoric days, requires enough of them over a long enough span, then
 * takes the median of the pairwise slopes and the median of the intercepts measured at `azi`.
 * estimeaza calls potrivire and turns the distance still to go into a date.
 */
#include "proiectiekm.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace proiectiekm {

namespace {

constexpr int MinimCitiri = 3;
constexpr int MinimZileAcoperite = 7;

// Takes the vector by value so that reordering it leaves the caller's copy alone; it must not be
// empty, which potrivire's checks ensure for both uses. For an even count the lower middle is the
// largest of the left part after nth_element: {4,1,3,2} gives upper 3, lower 2, median 2.5.
double median(std::vector<double> values)
{
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + qsizetype(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + qsizetype(middle));
    return (lower + upper) / 2;
}

} // namespace

std::optional<Estimare> potrivire(const QList<Citire>& citiri, const QDate& azi)
{
    const QDate start = azi.addDays(-ZileIstoric);
    std::vector<Citire> recent;
    for (const Citire& c : citiri)
        if (c.data.isValid() && c.data >= start && c.data <= azi)
            recent.push_back(c);
    if (int(recent.size()) < MinimCitiri)
        return std::nullopt;
    const auto [first, last] = std::minmax_element(recent.begin(), recent.end(),
                                                   [](const Citire& a, const Citire& b) { return a.data < b.data; });
    if (first->data.daysTo(last->data) < MinimZileAcoperite)
        return std::nullopt;

    // Days counted from `azi`, so that the intercept is the fitted reading today.
    std::vector<double> slopes;
    for (size_t i = 0; i < recent.size(); ++i)
        for (size_t j = i + 1; j < recent.size(); ++j) {
            const qint64 days = recent[i].data.daysTo(recent[j].data);
            // Two readings of the same day give no slope and would divide by zero.
            if (days != 0)
                slopes.push_back(double(recent[j].km - recent[i].km) / double(days));
        }
    const double slope = median(slopes);
    // Also rejects NaN; a flat or falling fit gives no projection.
    if (!(slope > 0))
        return std::nullopt;

    std::vector<double> intercepts;
    intercepts.reserve(recent.size());
    for (const Citire& c : recent)
        intercepts.push_back(double(c.km) - slope * double(azi.daysTo(c.data)));
    Estimare e;
    e.kmPeZi = slope;
    e.kmAzi = std::llround(median(intercepts));
    e.data = azi;
    return e;
}

std::optional<Estimare> estimeaza(const QList<Citire>& citiri, qint64 kmScadent, const QDate& azi)
{
    std::optional<Estimare> e = potrivire(citiri, azi);
    if (!e)
        return e;
    const qint64 remaining = kmScadent - e->kmAzi;
    // When the target is already reached, the date stays `azi`. Otherwise 1000 km to go at 30 km a
    // day gives ceil(33.3) = 34 days.
    if (remaining > 0) {
        const double days = std::ceil(double(remaining) / e->kmPeZi);
        // A pace of a few metres a day would put the date beyond any calendar.
        if (days > 36500)
            return std::nullopt;
        e->data = azi.addDays(qint64(days));
    }
    return e;
}

} // namespace proiectiekm
