/*
 * Builds the registry of data the report templates read. Each listed dataset of the data module is
 * registered under "dm." plus its own name, with all its fields. Four short names follow, three of
 * them limited to chosen fields. Several names wrap the same dataset and so share one cursor:
 * walking "Curse" moves adoCurse, as does the adoCurse entry under "dm.".
 */
#include "reportdata.h"

#include "datasetadapter.h"

#include <data/dm.h>

namespace reports {

std::unique_ptr<rpt::DataRegistry> makeReportData(Tdm& dm)
{
    auto registry = std::make_unique<rpt::DataRegistry>();
    // The registry takes ownership of each adapter. A dataset named X is found as "dm.X".
    for (ds::Dataset* dataset : std::initializer_list<ds::Dataset*>{dm.adoCar, dm.adoIstoric, dm.adoFisaMasina, dm.adoIstoricParc,
                                                                    dm.adoCurse, dm.adoDestinatii, dm.adoFirma, dm.adoSoferi,
                                                                    dm.adoTermene, dm.adoTermenePerioada})
        registry->adopt(QStringLiteral("dm.") + dataset->name(), std::make_unique<DatasetAdapter>(*dataset));

    // Only these eleven fields are visible under "Curse", matched regardless of letter case.
    registry->adopt(QStringLiteral("Curse"),
                    std::make_unique<DatasetAdapter>(*dm.adoCurse,
                                                     QStringList{"Destinatia", "Data", "Inceputulactivitatii", "Kmbordstart",
                                                                 "Sfarsitulactivitatii", "Kmbordsfarsit", "Kminterespersonal",
                                                                 "nume", "Id_Sofer", "serialnumber", "Id_masina"}));
    // "Firma" exposes every field, like adoFirma's "dm." entry.
    registry->adopt(QStringLiteral("Firma"), std::make_unique<DatasetAdapter>(*dm.adoFirma));
    registry->adopt(QStringLiteral("Service"),
                    std::make_unique<DatasetAdapter>(*dm.adoFisaMasina,
                                                     QStringList{"id", "id_masina", "Descriere", "Datain", "Dataout",
                                                                 "Reparatii", "Costuri", "NumeService", "Numetehnician",
                                                                 "Asigurari"}));
    registry->adopt(QStringLiteral("Alimentari"),
                    std::make_unique<DatasetAdapter>(*dm.adoIstoric,
                                                     QStringList{"DataAlimentarii", "CantitateComb", "KmTotal", "KmParcursi",
                                                                 "Prettotal", "Pretpeunitate", "Nrbon", "EventID", "Consum100",
                                                                 "Lei100", "Raport", "nrauto", "TipComb"}));
    // The caller owns the registry. Its adapters refer to the data module's datasets, so it must
    // not be used after those are gone.
    return registry;
}

} // namespace reports
