#pragma once

#include <QDate>
#include <QtGlobal>

class Tdm;

// A believable fleet to try the program on: two companies with three drivers each, a dozen cars of
// different makes and fuels, and for the two years up to a last day their trips (odometers that
// follow each other, drivers of the car's company), refuellings at realistic intervals and prices,
// and service records (revisions, tyres, the yearly inspection, some repairs); and the cars'
// deadlines as of the last day (insurance, inspection, vignette, the next revision at a reading),
// some overdue, some near, most later.
namespace demofleet {

// Enters companies, drivers, cars, refuellings and service records through the data module's
// datasets and record rules, each refuelling followed by the program's consumption recalculation,
// and the trips by one statement each; all in one transaction. The data module must be
// created (DataModuleCreate). The same seed and last day give the same fleet. Throws ds::Error,
// storing nothing, when the database holds cars already.
void fill(Tdm& dm, quint32 seed, const QDate& lastDay);

} // namespace demofleet
