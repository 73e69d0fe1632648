#include "reportdata.h"

#include "datasetadapter.h"

#include <data/dm.h>

using namespace Qt::StringLiterals;

namespace reports {

std::unique_ptr<rpt::DataRegistry> makeReportData(Tdm& dm)
{
    auto registry = std::make_unique<rpt::DataRegistry>();
    for (ds::Dataset* dataset : std::initializer_list<ds::Dataset*>{dm.adoCar, dm.adoIstoric, dm.adoFisaMasina, dm.adoIstoricParc,
                                                                    dm.adoCurse, dm.adoDestinatii, dm.adoFirma, dm.adoSoferi,
                                                                    dm.adoTermene, dm.adoTermenePerioada})
        registry->adopt(QStringLiteral("dm.") + dataset->name(), std::make_unique<DatasetAdapter>(*dataset));

    registry->adopt(QStringLiteral("Curse"),
                    std::make_unique<DatasetAdapter>(*dm.adoCurse,
                                                     QStringList{u"Destinatia"_s, u"Data"_s, u"Inceputulactivitatii"_s, u"Kmbordstart"_s,
                                                                 u"Sfarsitulactivitatii"_s, u"Kmbordsfarsit"_s, u"Kminterespersonal"_s,
                                                                 u"nume"_s, u"Id_Sofer"_s, u"serialnumber"_s, u"Id_masina"_s}));
    registry->adopt(QStringLiteral("Firma"), std::make_unique<DatasetAdapter>(*dm.adoFirma));
    registry->adopt(QStringLiteral("Service"),
                    std::make_unique<DatasetAdapter>(*dm.adoFisaMasina,
                                                     QStringList{u"id"_s, u"id_masina"_s, u"Descriere"_s, u"Datain"_s, u"Dataout"_s,
                                                                 u"Reparatii"_s, u"Costuri"_s, u"NumeService"_s, u"Numetehnician"_s,
                                                                 u"Asigurari"_s}));
    registry->adopt(QStringLiteral("Alimentari"),
                    std::make_unique<DatasetAdapter>(*dm.adoIstoric,
                                                     QStringList{u"DataAlimentarii"_s, u"CantitateComb"_s, u"KmTotal"_s, u"KmParcursi"_s,
                                                                 u"Prettotal"_s, u"Pretpeunitate"_s, u"Nrbon"_s, u"EventID"_s, u"Consum100"_s,
                                                                 u"Lei100"_s, u"Raport"_s, u"nrauto"_s, u"TipComb"_s}));
    return registry;
}

} // namespace reports
