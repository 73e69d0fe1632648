#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// Refuellings that do not add up. The rules look at one car's refuellings in their order of
// entry (the previous refuelling is the one entered before) and at the fleet's price per litre:
// - consumption far outside the car's usual range: further from the median of the car's
//   measured consumptions than a few times their typical spread (a scaled median absolute
//   deviation), once the car has enough measured refuellings;
// - an odometer reading not above the previous one;
// - a distance that no car drives in the time since the previous refuelling (or a date before
//   the previous one);
// - a price per litre far from what the rest of the fleet paid in the same month.
namespace anomalies {

// One refuelling as the rules read it.
struct Refuelling {
    qint64 eventId = 0;
    int car = 0;
    QDate date;            // invalid when empty
    qint64 odometer = 0;
    double litres = 0;
    double amount = 0;     // amount paid, lei
};

// The limits of the rules; the program uses the defaults.
struct Rules {
    double spreadFactor = 3.0;        // how many typical spreads away a consumption is flagged
    double minSpreadShare = 0.05;     // the spread is at least this share of the median
    int minMeasured = 5;              // measured refuellings a car needs before its range counts
    double maxKmPerDay = 1500;        // most a car drives in a day (a day at least per interval)
    double priceTolerance = 0.25;     // share by which a price may differ from the fleet's
    int minFleetRefuellings = 3;      // other refuellings of the month the fleet's price needs
};

// The scaling of the median absolute deviation to the standard deviation of normal data.
constexpr double MadToSpread = 1.4826;

// The car's usual consumption range: median +- spreadFactor x spread.
struct Band {
    bool valid = false;   // false with fewer than minMeasured values
    double median = 0;
    double spread = 0;    // 1.4826 x median absolute deviation, at least minSpreadShare x median
    double factor = 0;
    double low() const { return median - factor * spread; }
    double high() const { return median + factor * spread; }
    bool contains(double value) const { return !valid || (value >= low() && value <= high()); }
};
Band consumptionBand(std::vector<double> consumptions, const Rules& rules = {});

// What a refuelling measures against the one before it.
struct Measure {
    bool hasPrevious = false;
    qint64 distance = 0;        // odometer minus the previous one
    bool plausible = false;     // distance above 0 and drivable in the time between the two
    double consumption = 0;     // l/100 km, when plausible
    double costPer100 = 0;      // lei/100 km, when plausible
};
// One measure per refuelling, in the order given (the order of entry).
std::vector<Measure> measure(const std::vector<Refuelling>& refuellings, const Rules& rules = {});

// The fleet's refuellings of one month, summed.
struct MonthTotals {
    double amount = 0;
    double litres = 0;
    int count = 0;
};
// By monthKey().
using FleetPrices = QHash<int, MonthTotals>;
int monthKey(const QDate& date);

enum Reason {
    Consumption = 1,
    Odometer = 2,
    Distance = 4,
    Price = 8,
};

// A flagged refuelling with the reasons, each with its text.
struct Finding {
    Refuelling refuelling;
    Measure measure;
    int reasons = 0;
    QStringList texts;
    QString text() const { return texts.join(QStringLiteral("; ")); }
};

// The flagged refuellings of one car, given in their order of entry.
std::vector<Finding> checkCar(const std::vector<Refuelling>& refuellings, const FleetPrices& prices,
                              const Rules& rules = {});

// The rules in sentences the windows show.
QString consumptionRuleText(const Rules& rules = {});
QString rulesText(const Rules& rules = {});

} // namespace anomalies
