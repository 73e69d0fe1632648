#include "fleettables.h"

#include "fieldlists.h"

namespace fleettables {

namespace {

// The columns named, in that order, with the definitions of the dataset's fields of those names.
QList<ds::FieldDef> columns(const QList<ds::FieldDef>& fields, const QStringList& names)
{
    QList<ds::FieldDef> result;
    for (const QString& name : names) {
        for (const ds::FieldDef& field : fields) {
            if (field.name == name && !field.joined) {
                ds::FieldDef column = field;
                column.label.clear();
                column.column.clear();
                column.occurrence = 0;
                column.visible = true;
                result << column;
                break;
            }
        }
    }
    Q_ASSERT(result.size() == names.size());
    return result;
}

QList<Table> describe()
{
    const QStringList cars{"id", "ProductName", "Proprietar", "CategoryID", "SupplierID", "SerialNumber", "SoldKM",
                           "SoldLitri", "KmParcursi", "Combustibil", "Activa", "Ultimaincarcare", "Comentariu", "An",
                           "Comentariu1", "Telefon", "KmParcursiTotal", "Id_firma"};
    const QStringList refuellings{"EventID", "nrauto", "DataAlimentarii", "CantitateComb", "KmTotal", "KmParcursi",
                                  "Prettotal", "Pretpeunitate", "Nrbon", "Consum100", "Lei100", "Raport", "TipComb"};
    const QStringList serviceRecords{"id", "id_masina", "Descriere", "Datain", "Dataout", "Reparatii", "Costuri",
                                     "NumeService", "Numetehnician", "Asigurari"};
    const QStringList trips{"id", "Id_masina", "Id_Sofer", "Destinatia", "Data", "Inceputulactivitatii",
                            "Kmbordstart", "Sfarsitulactivitatii", "Kmbordsfarsit", "Kminterespersonal"};
    const QStringList drivers{"ID", "Nume", "Id_firma", "CNP", "Adresa", "Telefon"};
    const QStringList companies{"ID", "Denumire", "Adresa", "CUI", "J", "Sediu"};
    const QStringList deadlines{"id", "id_masina", "Tip", "DataScadenta", "KmScadenta", "Emitent", "Cost", "Nota", "Efectuat"};
    return {
        {QStringLiteral("Firme"), columns(fieldlists::companies(), companies), QStringLiteral("ID"), {}},
        {QStringLiteral("Soferi"), columns(fieldlists::drivers(), drivers), QStringLiteral("ID"),
         {{QStringLiteral("Id_firma"), QStringLiteral("Firme")}}},
        {QStringLiteral("Masini"), columns(fieldlists::cars(), cars), QStringLiteral("id"),
         {{QStringLiteral("Id_firma"), QStringLiteral("Firme")}}},
        {QStringLiteral("Istoric"), columns(fieldlists::refuellings(), refuellings), QStringLiteral("EventID"),
         {{QStringLiteral("nrauto"), QStringLiteral("Masini")}}},
        {QStringLiteral("FisaMasina"), columns(fieldlists::serviceRecords(), serviceRecords), QString(),
         {{QStringLiteral("id_masina"), QStringLiteral("Masini")}}},
        {QStringLiteral("IstoricCurse"), columns(fieldlists::trips(), trips), QStringLiteral("id"),
         {{QStringLiteral("Id_masina"), QStringLiteral("Masini")}, {QStringLiteral("Id_Sofer"), QStringLiteral("Soferi")}}},
        {QStringLiteral("Termene"), columns(fieldlists::deadlines(), deadlines), QStringLiteral("id"),
         {{QStringLiteral("id_masina"), QStringLiteral("Masini")}}, true},
    };
}

} // namespace

const QList<Table>& all()
{
    static const QList<Table> tables = describe();
    return tables;
}

} // namespace fleettables
