#pragma once

#include <QtGlobal>

class Tdm;
namespace ds {
class Dataset;
}

// The consumption recalculation of a refuelling and the car's figures that follow from it.
namespace consum {

// Works on the current refuelling of dm.adoIstoric (the current car's refuellings, in order of
// entry) against the refuelling entered before it: writes the distance driven since then, the
// litres and the cost per 100 km and their ratio, saves the row, then writes the car's last
// distance, odometer, date and litres and its running totals, and saves the car.
//
// Does nothing while the car has at most one saved refuelling. On the car's first refuelling it
// recalculates the second one. A zero distance or a zero consumption raises ds::Error
// ("Impartire la zero: ...", which says that the refuelling is already saved and how to mend it)
// and leaves the refuelling in edit with the values written so far;
// the car is then not touched.
void recalculeaza(Tdm& dm);

// The car's running totals: litres and kilometres of the refuellings whose distance has been
// worked out (KmParcursi not empty), over the rows `refuellings` holds.
struct Totals {
    qint64 litri = 0;
    qint64 km = 0;
    friend bool operator==(const Totals&, const Totals&) = default;
};
Totals totalsOf(const ds::Dataset& refuellings);

} // namespace consum
