#pragma once

#include <report/datainterface.h>

#include <memory>

class Tdm;

namespace reports {

// The names under which report templates reach the data module:
//  - "dm.<dataset>" for every dataset of `dm` ("dm.adoCar", "dm.adoIstoricParc"...), all fields;
//  - the four wrappers that trip-sheet templates read: "Curse" (adoCurse), "Firma" (adoFirma),
//    "Service" (adoFisaMasina) and "Alimentari" (adoIstoric), each with its published fields.
std::unique_ptr<rpt::DataRegistry> makeReportData(Tdm& dm);

} // namespace reports
