/*
 * Turns one car's refuellings, in order of entry, into findings. measure compares each refuelling
 * with the one before it, consumptionBand takes a median and a scaled median absolute deviation of
 * the plausible consumptions, and checkCar flags odometer, date, distance and consumption faults
 * against these, and price against the rest of the fleet's month. The rule texts put the same
 * limits into Romanian sentences.
 */
#include "anomalies.h"

#include <algorithm>
#include <cmath>

namespace anomalies {

namespace {

// Reorders values in place and needs at least one. For an even count, nth_element leaves only
// smaller or equal values before the upper middle, so the largest of them is the lower middle:
// {4,1,3,2} gives 3 and 2, median 2.5.
double median(std::vector<double>& values)
{
    const std::size_t n = values.size();
    const auto middle = values.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    const double upper = *middle;
    if (n % 2 == 1)
        return upper;
    return (*std::max_element(values.begin(), middle) + upper) / 2;
}

QString number(double value, int decimals = 2) { return QString::number(value, 'f', decimals); }

QString dayText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

Band consumptionBand(std::vector<double> consumptions, const Rules& rules)
{
    Band band;
    band.factor = rules.spreadFactor;
    // With too few values the band stays invalid, and contains() then accepts any consumption.
    if (consumptions.empty() || int(consumptions.size()) < rules.minMeasured)
        return band;
    band.median = median(consumptions);
    for (double& value : consumptions)
        value = std::abs(value - band.median);
    // Example: {6,7,7,8,20} has median 7 and deviations {1,0,0,1,13} with median 1, so spread is
    // max(1.4826, 0.35) and the band runs from about 2.55 to 11.45, leaving 20 outside. The share
    // floor keeps near-identical values from giving a zero-width band.
    band.spread = std::max(MadToSpread * median(consumptions), rules.minSpreadShare * std::abs(band.median));
    band.valid = true;
    return band;
}

std::vector<Measure> measure(const std::vector<Refuelling>& refuellings, const Rules& rules)
{
    std::vector<Measure> measures(refuellings.size());
    for (std::size_t i = 1; i < refuellings.size(); ++i) {
        const Refuelling& previous = refuellings[i - 1];
        const Refuelling& current = refuellings[i];
        Measure& m = measures[i];
        m.hasPrevious = true;
        m.distance = current.odometer - previous.odometer;
        if (m.distance <= 0)
            continue;
        if (current.date.isValid() && previous.date.isValid()) {
            const qint64 days = previous.date.daysTo(current.date);
            // Zero days counts as one, so 1200 km on the same day passes and 2000 km in one day
            // does not. With either date missing, only a positive distance is needed.
            if (days < 0 || double(m.distance) > rules.maxKmPerDay * double(std::max<qint64>(days, 1)))
                continue;
        }
        m.plausible = true;
        m.consumption = current.litres * 100.0 / double(m.distance);
        m.costPer100 = current.amount * 100.0 / double(m.distance);
    }
    return measures;
}

// Year times twelve plus the month counted from zero, so consecutive months get consecutive keys
// across a year's end; an invalid date gives -1.
int monthKey(const QDate& date) { return date.isValid() ? date.year() * 12 + date.month() - 1 : -1; }

std::vector<Finding> checkCar(const std::vector<Refuelling>& refuellings, const FleetPrices& prices, const Rules& rules)
{
    const std::vector<Measure> measures = measure(refuellings, rules);
    std::vector<double> consumptions;
    for (const Measure& m : measures)
        if (m.plausible)
            consumptions.push_back(m.consumption);
    // The band is taken from every plausible consumption of the car, including the one being
    // judged.
    const Band band = consumptionBand(consumptions, rules);

    std::vector<Finding> findings;
    for (std::size_t i = 0; i < refuellings.size(); ++i) {
        const Refuelling& r = refuellings[i];
        const Measure& m = measures[i];
        Finding f{r, m, 0, {}};
        // The branches exclude each other, so at most one of odometer, date, distance or
        // consumption is reported; price is checked on its own below.
        if (m.hasPrevious) {
            const Refuelling& previous = refuellings[i - 1];
            if (m.distance <= 0) {
                f.reasons |= Odometer;
                f.texts << QStringLiteral("Kilometrajul %1 nu este mai mare decat la alimentarea anterioara (%2)")
                               .arg(r.odometer).arg(previous.odometer);
            } else if (r.date.isValid() && previous.date.isValid() && previous.date > r.date) {
                f.reasons |= Distance;
                f.texts << QStringLiteral("Data %1 este inaintea alimentarii anterioare (%2)")
                               .arg(dayText(r.date), dayText(previous.date));
            } else if (!m.plausible) {
                // Reaching here means both dates are valid and not reversed, since measure rejects
                // a positive distance only after reading both dates.
                const qint64 days = previous.date.daysTo(r.date);
                f.reasons |= Distance;
                f.texts << QStringLiteral("%1 km in %2 zile de la alimentarea anterioara (cel mult %3 km pe zi)")
                               .arg(m.distance).arg(days).arg(number(rules.maxKmPerDay, 0));
            } else if (band.valid && !band.contains(m.consumption)) {
                f.reasons |= Consumption;
                f.texts << QStringLiteral("Consum %1 l/100 km in afara domeniului obisnuit al masinii (%2 - %3, mediana %4)")
                               .arg(number(m.consumption), number(std::max(0.0, band.low())), number(band.high()),
                                    number(band.median));
            }
        }
        if (r.litres > 0 && r.amount > 0) {
            // The month's totals minus this refuelling, count included, are the other
            // refuellings'. A month missing from prices gives zero totals, so count - 1 is -1 and
            // nothing is checked. Example: 4 refuellings, 200 L for 1400 lei, this one 50 L for
            // 450 lei: 9.00 against 950/150 = 6.33, about 42% more, so it is flagged.
            const MonthTotals month = prices.value(monthKey(r.date));
            const double otherLitres = month.litres - r.litres;
            const double otherAmount = month.amount - r.amount;
            if (month.count - 1 >= rules.minFleetRefuellings && otherLitres > 0 && otherAmount > 0) {
                const double price = r.amount / r.litres;
                const double fleetPrice = otherAmount / otherLitres;
                const double share = (price - fleetPrice) / fleetPrice;
                if (std::abs(share) > rules.priceTolerance) {
                    f.reasons |= Price;
                    f.texts << QStringLiteral("Pret %1 lei/L, cu %2% %3 decat media parcului in luna (%4 lei/L)")
                                   .arg(number(price), number(std::abs(share) * 100, 0),
                                        share > 0 ? QStringLiteral("mai mult") : QStringLiteral("mai putin"),
                                        number(fleetPrice));
                }
            }
        }
        if (f.reasons)
            findings.push_back(std::move(f));
    }
    return findings;
}

QString consumptionRuleText(const Rules& rules)
{
    return QStringLiteral("Domeniul obisnuit al consumului unei masini este mediana consumurilor ei plus/minus %1 abateri "
                          "tipice (abaterea tipica: %2 x abaterea mediana absoluta, cel putin %3% din mediana), "
                          "socotit cand masina are cel putin %4 alimentari masurate.")
        .arg(number(rules.spreadFactor, 0), QString::number(MadToSpread), number(rules.minSpreadShare * 100, 0))
        .arg(rules.minMeasured);
}

QString rulesText(const Rules& rules)
{
    return QStringLiteral("O alimentare este semnalata cand consumul ei iese din domeniul obisnuit al masinii, cand "
                          "kilometrajul nu creste fata de alimentarea anterioara, cand distanta depaseste %1 km pe zi "
                          "de la alimentarea anterioara sau cand pretul pe litru se abate cu peste %2% de media "
                          "celorlalte alimentari ale parcului din aceeasi luna. ")
               .arg(number(rules.maxKmPerDay, 0), number(rules.priceTolerance * 100, 0))
        + consumptionRuleText(rules);
}

} // namespace anomalies
