#pragma once

#include <dataset/field.h>

#include <QList>

// The fields each dataset of the data module exposes, in their declared order, with the
// labels, display widths and visibility the windows and reports rely on.
namespace fieldlists {

QList<ds::FieldDef> cars();                  // adoCar: table Masini
QList<ds::FieldDef> refuellings();           // adoIstoric: table Istoric
QList<ds::FieldDef> serviceRecords();        // adoFisaMasina
QList<ds::FieldDef> refuellingsInPeriod();   // adoIstoricParc: refuelling and car columns
QList<ds::FieldDef> trips();                 // adoCurse: trip with its car and driver
QList<ds::FieldDef> destinations();          // adoDestinatii
QList<ds::FieldDef> companies();             // adoFirma: table Firme
QList<ds::FieldDef> drivers();               // adoSoferi: table Soferi
QList<ds::FieldDef> deadlines();             // table Termene: a car's deadlines
QList<ds::FieldDef> deadlineKinds();         // adoTipuriTermen: the kinds to choose from
QList<ds::FieldDef> deadlinesInPeriod();     // adoTermenePerioada: deadlines of a period with their car

} // namespace fieldlists
