#pragma once

#include <QDate>

class TestDatabase;

// A fleet for the charts: cars refuelling every week of 2025 (about 500 km a week, each car with
// its own consumption around 6, 7.5, 9, 11 l/100 km, prices near 7 lei a litre), drawn from a
// fixed sequence so that every run gives the same rows. Car 1 has one refuelling with twice its
// usual consumption (week 20), car 2 one paid at 11 lei a litre (week 30).
namespace chartfleet {

constexpr int Cars = 4;
constexpr int Weeks = 52;
const QDate FirstDay(2025, 1, 3);
constexpr int DoubledWeek = 20;      // car 1
constexpr int DearWeek = 30;         // car 2

// Cars 1..cars with registration numbers "CJ-0N-AUT"; every car refuels `weeks` times.
void load(const TestDatabase& db, int cars = Cars, int weeks = Weeks);

} // namespace chartfleet
