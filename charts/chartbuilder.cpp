/*
 * Turns rows from the chartdata queries into Qt Charts objects. Each builder returns a BuiltChart
 * holding the chart, tooltip texts for each point or bar keyed by its series or bar set, and an
 * optional note. buildChart chooses the query and the builder from the request kind: the fleet
 * kinds always use a period, the last twelve months when none is given, while the per-car kinds
 * draw all their data when no period is set. Each builder starts from newChart and, when nothing
 * falls inside the period, returns it through noData without series. Axes and series are created
 * with new and handed to the chart, except a scatter series left empty.
 */
#include "chartbuilder.h"

#include <data/clock.h>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>

namespace charts {

BuiltChart::BuiltChart() = default;
BuiltChart::BuiltChart(BuiltChart&&) noexcept = default;
BuiltChart& BuiltChart::operator=(BuiltChart&&) noexcept = default;
BuiltChart::~BuiltChart() = default;

namespace {

// Fixed-point text with the given decimals, e.g. number(7.456) is "7.46".
QString number(double value, int decimals = 2) { return QString::number(value, 'f', decimals); }
QString dayText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }
QString monthText(const QDate& month) { return month.toString(QStringLiteral("MM.yyyy")); }
// Local midnight of the date in milliseconds since the epoch, the x value the date-time axis
// expects.
qreal timeOf(const QDate& date) { return qreal(date.startOfDay().toMSecsSinceEpoch()); }

// Every chart starts here: bold 12 pt title, no animation, legend at the bottom, and numbers not
// localised, so labels keep a decimal point.
BuiltChart newChart(const QString& title)
{
    BuiltChart built;
    built.chart = std::make_unique<QChart>();
    QChart* chart = built.chart.get();
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return built;
}

// Marks a chart without data by extending its title and hiding the legend; the chart keeps no
// series.
void noData(BuiltChart& built)
{
    built.chart->setTitle(built.chart->title() + QStringLiteral(" - fara date"));
    built.chart->legend()->hide();
}

// Runs from 0 to 8% above the maximum before applyNiceNumbers rounds the ends, e.g. 50 gives 54
// and then a rounder bound. A maximum of 0 or less gives 0 to 1, so an empty chart still gets a
// range.
QValueAxis* valueAxis(const QString& title, double maximum, const char* format = "%.0f")
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0, maximum > 0 ? maximum * 1.08 : 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QString::fromLatin1(format));
    return axis;
}

// The series is added before it is attached, and callers add both axes to the chart before calling
// this.
void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

// The description of a refuelling in the tooltips of the car's charts.
QString describe(const anomalies::Refuelling& r, const anomalies::Measure& m)
{
    // Whole litres are shown without decimals, e.g. 40 as "40" and 40.5 as "40.50".
    return QStringLiteral("Data: %1\nKilometraj: %2\nKm parcursi: %3\nCarburant: %4 L\nSuma: %5 lei\n"
                          "Consum: %6 l/100 km\nCost: %7 lei/100 km")
        .arg(dayText(r.date))
        .arg(r.odometer)
        .arg(m.distance)
        .arg(number(r.litres, r.litres == std::floor(r.litres) ? 0 : 2), number(r.amount), number(m.consumption),
             number(m.costPer100));
}

// An invalid date is never in the period; with no period, every valid date is; both ends count.
bool inPeriod(const QDate& date, const std::optional<chartdata::Period>& within)
{
    return date.isValid() && (!within || (date >= within->from && date <= within->to));
}

// A value of each measured refuelling over time, the median drawn across, and for the
// consumption the usual range and the refuellings outside it.
BuiltChart perRefuellingChart(QString title, const QString& name, const QString& unit,
                              const std::vector<anomalies::Refuelling>& refuellings, bool consumption,
                              const std::optional<chartdata::Period>& within)
{
    if (within)
        title += QStringLiteral(", ") + periodText(*within);
    BuiltChart built = newChart(title);
    QChart* chart = built.chart.get();
    // measures is read by the same index as refuellings.
    const std::vector<anomalies::Measure> measures = anomalies::measure(refuellings);
    std::vector<double> values;
    // values takes every plausible refuelling, also those outside the period, so the median and
    // the usual range describe the car's whole history while only the period's points are drawn.
    for (std::size_t i = 0; i < refuellings.size(); ++i)
        if (measures[i].plausible)
            values.push_back(consumption ? measures[i].consumption : measures[i].costPer100);
    // No plausible refuelling inside the period means no chart; the index of each refuelling comes
    // from its address in the vector.
    if (std::none_of(refuellings.begin(), refuellings.end(), [&](const anomalies::Refuelling& r) {
            const auto i = std::size_t(&r - refuellings.data());
            return measures[i].plausible && inPeriod(r.date, within);
        })) {
        noData(built);
        return built;
    }
    // The median of every measured refuelling; the usual range only for the consumption, and
    // only once the car has enough refuellings for it.
    anomalies::Rules everyValue;
    // minMeasured = 1 lets the median come from even one value, while the band for the consumption
    // keeps the default rules.
    everyValue.minMeasured = 1;
    const double medianValue = anomalies::consumptionBand(values, everyValue).median;
    const anomalies::Band band = consumption ? anomalies::consumptionBand(values) : anomalies::Band{};

    auto* line = new QLineSeries;
    line->setName(name);
    line->setPointsVisible(true);
    auto* unusual = new QScatterSeries;
    unusual->setName(QStringLiteral("In afara domeniului obisnuit"));
    unusual->setColor(QColor(0xd0, 0x20, 0x20));
    unusual->setMarkerSize(11);
    QStringList lineTexts, unusualTexts;
    double top = 0;
    qreal first = 0, last = 0;
    bool any = false;
    for (std::size_t i = 0; i < refuellings.size(); ++i) {
        const anomalies::Measure& m = measures[i];
        const anomalies::Refuelling& r = refuellings[i];
        if (!m.plausible || !inPeriod(r.date, within))
            continue;
        const double value = consumption ? m.consumption : m.costPer100;
        const qreal x = timeOf(r.date);
        // first and last follow the earliest and latest drawn date, whatever the order of the
        // input.
        first = any ? std::min(first, x) : x;
        last = any ? std::max(last, x) : x;
        any = true;
        top = std::max(top, value);
        line->append(x, value);
        lineTexts << describe(r, m);
        // A consumption outside the usual range is drawn twice, on the line and as a red marker,
        // each with the same tooltip.
        if (consumption && !band.contains(value)) {
            unusual->append(x, value);
            unusualTexts << describe(r, m);
        }
    }
    // All points on one day would give an empty time range, so it is widened by a day (86400000
    // ms) on each side.
    if (first == last) {
        first -= 86400000.0;
        last += 86400000.0;
    }

    auto* x = new QDateTimeAxis;
    x->setTitleText(QStringLiteral("Data alimentarii"));
    x->setFormat(QStringLiteral("dd.MM.yyyy"));
    x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first)), QDateTime::fromMSecsSinceEpoch(qint64(last)));
    // Between 2 and 8 ticks: 5 points give 5, 20 give 8, and 1 gives 2.
    x->setTickCount(std::min<int>(8, std::max<int>(2, line->count())));
    chart->addAxis(x, Qt::AlignBottom);
    // The axis also reaches the top of the usual range, so the shaded area is not cut off.
    if (band.valid)
        top = std::max(top, band.high());
    QValueAxis* y = valueAxis(unit, top, "%.1f");
    chart->addAxis(y, Qt::AlignLeft);

    if (band.valid) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        // The usual range is a band across the drawn dates between two flat lines, the lower one
        // kept at 0 or above.
        for (qreal at : {first, last}) {
            upper->append(at, band.high());
            lower->append(at, std::max(0.0, band.low()));
        }
        auto* area = new QAreaSeries(upper, lower);
        area->setName(QStringLiteral("Domeniu obisnuit %1 - %2").arg(number(std::max(0.0, band.low())), number(band.high())));
        area->setColor(QColor(120, 190, 120, 70));
        area->setBorderColor(QColor(120, 190, 120, 140));
        attach(chart, area, x, y);
        built.note = anomalies::consumptionRuleText();
    }
    auto* median = new QLineSeries;
    median->setName(QStringLiteral("Mediana %1").arg(number(medianValue)));
    // The median is a flat dashed line from the first to the last drawn date.
    median->append(first, medianValue);
    median->append(last, medianValue);
    QPen medianPen(QColor(40, 120, 40));
    medianPen.setStyle(Qt::DashLine);
    medianPen.setWidth(2);
    median->setPen(medianPen);
    attach(chart, median, x, y);
    attach(chart, line, x, y);
    // The n-th text describes the n-th point, since both were appended in the same loop; the texts
    // are keyed by the series.
    built.pointTexts.insert(line, lineTexts);
    if (unusual->count() > 0) {
        attach(chart, unusual, x, y);
        built.pointTexts.insert(unusual, unusualTexts);
    } else {
        // A scatter series with no points was never added to the chart, so it is deleted here.
        delete unusual;
    }
    return built;
}

// The months from the first to the last, each its first day.
std::vector<QDate> monthsBetween(const QDate& from, const QDate& to)
{
    // Starts at the first day of from's month and steps a month while not after to, e.g. 15 March
    // to 2 May gives the first days of March, April and May; an invalid end gives none.
    std::vector<QDate> months;
    if (!from.isValid() || !to.isValid())
        return months;
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        months.push_back(m);
    return months;
}

QBarCategoryAxis* monthAxis(const std::vector<QDate>& months)
{
    auto* axis = new QBarCategoryAxis;
    axis->setTitleText(QStringLiteral("Luna"));
    QStringList labels;
    for (const QDate& m : months)
        labels << monthText(m);
    axis->append(labels);
    // Upright month names would be cut short under narrow bars.
    if (months.size() > 6)
        axis->setLabelsAngle(-90);
    return axis;
}

} // namespace

chartdata::Period lastTwelveMonths(const QDate& today)
{
    // For a day in June, the period runs from 1 July of the year before to 30 June, the current
    // month included.
    const QDate month(today.year(), today.month(), 1);
    return {month.addMonths(-11), month.addMonths(1).addDays(-1)};
}

QString periodText(const chartdata::Period& period)
{
    return dayText(period.from) + QStringLiteral(" - ") + dayText(period.to);
}

BuiltChart carConsumptionChart(const QString& serial, const std::vector<anomalies::Refuelling>& refuellings,
                               const std::optional<chartdata::Period>& within)
{
    // The consumption and cost charts share perRefuellingChart; only the consumption chart shows
    // the usual range and the unusual points.
    return perRefuellingChart(QStringLiteral("Consumul masinii %1").arg(serial), QStringLiteral("Consum"),
                              QStringLiteral("Consum [l/100 km]"), refuellings, true, within);
}

BuiltChart carCostChart(const QString& serial, const std::vector<anomalies::Refuelling>& refuellings,
                        const std::optional<chartdata::Period>& within)
{
    return perRefuellingChart(QStringLiteral("Costul la 100 km al masinii %1").arg(serial),
                              QStringLiteral("Cost la 100 km"), QStringLiteral("Cost [lei/100 km]"), refuellings, false,
                              within);
}

BuiltChart carMonthlyCostChart(const QString& serial, const std::vector<chartdata::MonthValue>& months,
                               const std::optional<chartdata::Period>& within)
{
    QString title = QStringLiteral("Costul carburantului masinii %1 pe luni").arg(serial);
    if (within)
        title += QStringLiteral(", ") + periodText(*within);
    BuiltChart built = newChart(title);
    QChart* chart = built.chart.get();
    std::vector<chartdata::MonthValue> dated;
    // A month counts if it lies between the first day of the period's first month and the period's
    // end.
    for (const chartdata::MonthValue& m : months)
        if (m.month.isValid() && (!within || (m.month >= QDate(within->from.year(), within->from.month(), 1)
                                              && m.month <= within->to)))
            dated.push_back(m);
    if (dated.empty()) {
        noData(built);
        return built;
    }
    // The axis spans the first to the last kept month. The cursor below matches dated to it in
    // order, so months must arrive ascending with at most one entry each, and a month with no
    // entry becomes a zero bar.
    const std::vector<QDate> axisMonths = monthsBetween(dated.front().month, dated.back().month);
    auto* set = new QBarSet(QStringLiteral("Cost carburant"));
    QStringList texts;
    std::size_t next = 0;
    double top = 0;
    for (const QDate& month : axisMonths) {
        double value = 0;
        if (next < dated.size() && dated[next].month == month)
            value = dated[next++].value;
        *set << value;
        top = std::max(top, value);
        texts << QStringLiteral("%1, %2: %3 lei").arg(serial, monthText(month), number(value));
    }
    auto* series = new QBarSeries;
    series->append(set);
    QBarCategoryAxis* x = monthAxis(axisMonths);
    QValueAxis* y = valueAxis(QStringLiteral("Cost [lei]"), top);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, series, x, y);
    built.pointTexts.insert(set, texts);
    // One bar set needs no legend.
    chart->legend()->hide();
    return built;
}

BuiltChart fleetMonthlyChart(ChartKind kind, const chartdata::Period& period,
                             const std::vector<chartdata::CarMonthValue>& values)
{
    const bool cost = kind == ChartKind::FleetMonthlyCost;
    const QString unit = cost ? QStringLiteral("lei") : QStringLiteral("km");
    BuiltChart built = newChart((cost ? QStringLiteral("Costul carburantului parcului pe luni, %1")
                                      : QStringLiteral("Kilometri parcursi pe masina pe luni, %1"))
                                    .arg(periodText(period)));
    QChart* chart = built.chart.get();
    if (values.empty()) {
        noData(built);
        return built;
    }
    // A value is placed only if its month equals one of these first days; any other is left out of
    // the sums.
    const std::vector<QDate> months = monthsBetween(period.from, period.to);
    std::map<QDate, std::size_t> monthIndex;
    for (std::size_t i = 0; i < months.size(); ++i)
        monthIndex[months[i]] = i;

    // The cars with the largest totals one by one, the rest together.
    std::map<int, double> totals;
    QHash<int, QString> serials;
    for (const chartdata::CarMonthValue& v : values) {
        totals[v.car] += v.value;
        serials.insert(v.car, v.serial);
    }
    std::vector<std::pair<int, double>> ranked(totals.begin(), totals.end());
    // Largest total first; the map orders cars by id, so equal totals keep id order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Grouping starts at StackedCars + 2 cars, so the group never holds a single car.
    const bool grouped = int(ranked.size()) > StackedCars + 1;
    const std::size_t shown = grouped ? std::size_t(StackedCars) : ranked.size();
    QHash<int, std::size_t> setOf;
    for (std::size_t i = 0; i < ranked.size(); ++i)
        setOf.insert(ranked[i].first, std::min(i, shown));
    const std::size_t setCount = grouped ? shown + 1 : shown;
    std::vector<std::vector<double>> sums(setCount, std::vector<double>(months.size(), 0.0));
    for (const chartdata::CarMonthValue& v : values) {
        const auto at = monthIndex.find(v.month);
        if (at != monthIndex.end())
            sums[setOf.value(v.car)][at->second] += v.value;
    }

    auto* series = new QStackedBarSeries;
    // Bars are stacked, so the axis maximum is the largest month total, not the largest single
    // value.
    std::vector<double> monthTotals(months.size(), 0.0);
    for (std::size_t s = 0; s < setCount; ++s) {
        const QString label = s < shown ? serials.value(ranked[s].first)
                                        : QStringLiteral("Alte %1 masini").arg(ranked.size() - shown);
        auto* set = new QBarSet(label);
        QStringList texts;
        for (std::size_t m = 0; m < months.size(); ++m) {
            *set << sums[s][m];
            monthTotals[m] += sums[s][m];
            // Costs keep 2 decimals, kilometres none.
            texts << QStringLiteral("%1, %2: %3 %4").arg(label, monthText(months[m]), number(sums[s][m], cost ? 2 : 0), unit);
        }
        series->append(set);
        built.pointTexts.insert(set, texts);
    }
    QBarCategoryAxis* x = monthAxis(months);
    QValueAxis* y = valueAxis(cost ? QStringLiteral("Cost [lei]") : QStringLiteral("Distanta [km]"),
                              *std::max_element(monthTotals.begin(), monthTotals.end()));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, series, x, y);
    if (grouped)
        built.note = QStringLiteral("Sunt aratate separat cele %1 masini cu cele mai mari valori; celelalte %2 sunt adunate.")
                         .arg(StackedCars)
                         .arg(ranked.size() - shown);
    return built;
}

// Cars with no kilometres are left out of both the bars and the fleet average.
BuiltChart fleetConsumptionChart(const chartdata::Period& period, const std::vector<chartdata::CarConsumption>& cars)
{
    BuiltChart built = newChart(QStringLiteral("Consumul mediu pe masina, %1").arg(periodText(period)));
    QChart* chart = built.chart.get();
    std::vector<chartdata::CarConsumption> measured;
    double litres = 0, km = 0;
    for (const chartdata::CarConsumption& c : cars) {
        if (c.km <= 0)
            continue;
        measured.push_back(c);
        litres += c.litres;
        km += c.km;
    }
    if (measured.empty()) {
        noData(built);
        return built;
    }
    // Only the first RankedCars cars are drawn, and measured.front() sets the axis maximum, so
    // cars are expected highest consumption first.
    const std::size_t shown = std::min<std::size_t>(measured.size(), RankedCars);
    // Horizontal bars grow from the bottom: the highest consumption is appended last.
    auto* set = new QBarSet(QStringLiteral("Consum mediu"));
    QStringList labels, texts;
    // Counts i down from shown - 1 to 0.
    for (std::size_t i = shown; i-- > 0;) {
        const chartdata::CarConsumption& c = measured[i];
        *set << c.consumption();
        labels << c.serial;
        texts << QStringLiteral("%1: %2 l/100 km (%3 L pe %4 km)")
                     .arg(c.serial, number(c.consumption()), number(c.litres, 0), number(c.km, 0));
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    auto* y = new QBarCategoryAxis;
    y->setTitleText(QStringLiteral("Masina"));
    y->append(labels);
    QValueAxis* x = valueAxis(QStringLiteral("Consum mediu [l/100 km]"), measured.front().consumption(), "%.1f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    attach(chart, series, x, y);
    built.pointTexts.insert(set, texts);
    chart->legend()->hide();
    // The fleet average weighs cars by distance, e.g. 600 L over 8000 km gives 7.50 l/100 km.
    built.note = QStringLiteral("Media parcului: %1 l/100 km.").arg(number(litres * 100 / km));
    if (shown < measured.size())
        built.note += QStringLiteral(" Sunt aratate cele %1 masini cu cel mai mare consum din %2.").arg(shown).arg(measured.size());
    return built;
}

BuiltChart buildChart(const QSqlDatabase& db, const ChartRequest& request)
{
    // The fleet charts fall back to the last twelve months.
    const chartdata::Period period = request.period.value_or(lastTwelveMonths(Clock::today()));
    switch (request.kind) {
    case ChartKind::CarConsumption:
        // The per-car kinds get request.period unchanged, so without one they show every dated
        // refuelling.
        return carConsumptionChart(request.serial, chartdata::refuellingsOfCar(db, request.car), request.period);
    case ChartKind::CarCostPer100:
        return carCostChart(request.serial, chartdata::refuellingsOfCar(db, request.car), request.period);
    case ChartKind::CarMonthlyCost:
        return carMonthlyCostChart(request.serial, chartdata::monthlyCostOfCar(db, request.car), request.period);
    case ChartKind::FleetMonthlyCost:
        return fleetMonthlyChart(request.kind, period, chartdata::fleetMonthlyCost(db, period));
    case ChartKind::FleetMonthlyKm:
        return fleetMonthlyChart(request.kind, period, chartdata::fleetMonthlyKm(db, period));
    case ChartKind::FleetConsumption:
        return fleetConsumptionChart(period, chartdata::fleetConsumption(db, period));
    }
    // A kind not handled above yields an empty BuiltChart.
    return {};
}

} // namespace charts
