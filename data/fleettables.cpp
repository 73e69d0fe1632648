/*
 * Builds the fixed description of the tables that the export writes and the import reads: each
 * table's name, columns, key and links, plus a flag for tables whose file may be absent. The
 * columns are taken from the dataset field lists, restricted to the named fields that are not
 * joined, and stripped of display settings. all() builds the list once and hands out the same
 * instance every time.
 */
#include "fleettables.h"

#include "fieldlists.h"

using namespace Qt::StringLiterals;

namespace fleettables {

namespace {

// The columns named, in that order, with the definitions of the dataset's fields of those names.
QList<ds::FieldDef> columns(const QList<ds::FieldDef>& fields, const QStringList& names)
{
    // For each name, the first field of that name not marked joined is used. Label, column and
    // occurrence are cleared and visible is set, so only the stored definition is left.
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
    // Every name must be found. Only debug builds check this; otherwise a missing name silently
    // shortens the list.
    Q_ASSERT(result.size() == names.size());
    return result;
}

QList<Table> describe()
{
    const QStringList cars{u"id"_s, u"ProductName"_s, u"Proprietar"_s, u"CategoryID"_s, u"SupplierID"_s, u"SerialNumber"_s, u"SoldKM"_s,
                           u"SoldLitri"_s, u"KmParcursi"_s, u"Combustibil"_s, u"Activa"_s, u"Ultimaincarcare"_s, u"Comentariu"_s, u"An"_s,
                           u"Comentariu1"_s, u"Telefon"_s, u"KmParcursiTotal"_s, u"Id_firma"_s};
    const QStringList refuellings{u"EventID"_s, u"nrauto"_s, u"DataAlimentarii"_s, u"CantitateComb"_s, u"KmTotal"_s, u"KmParcursi"_s,
                                  u"Prettotal"_s, u"Pretpeunitate"_s, u"Nrbon"_s, u"Consum100"_s, u"Lei100"_s, u"Raport"_s, u"TipComb"_s};
    const QStringList serviceRecords{u"id"_s, u"id_masina"_s, u"Descriere"_s, u"Datain"_s, u"Dataout"_s, u"Reparatii"_s, u"Costuri"_s,
                                     u"NumeService"_s, u"Numetehnician"_s, u"Asigurari"_s};
    const QStringList trips{u"id"_s, u"Id_masina"_s, u"Id_Sofer"_s, u"Destinatia"_s, u"Data"_s, u"Inceputulactivitatii"_s,
                            u"Kmbordstart"_s, u"Sfarsitulactivitatii"_s, u"Kmbordsfarsit"_s, u"Kminterespersonal"_s};
    const QStringList drivers{u"ID"_s, u"Nume"_s, u"Id_firma"_s, u"CNP"_s, u"Adresa"_s, u"Telefon"_s};
    const QStringList companies{u"ID"_s, u"Denumire"_s, u"Adresa"_s, u"CUI"_s, u"J"_s, u"Sediu"_s};
    const QStringList deadlines{u"id"_s, u"id_masina"_s, u"Tip"_s, u"DataScadenta"_s, u"KmScadenta"_s, u"Emitent"_s, u"Cost"_s, u"Nota"_s, u"Efectuat"_s};
    // Each link points to a table listed earlier: Firme comes before Soferi and Masini, and Masini
    // before the tables that refer to it. FisaMasina has an empty key, so it gets no key checks or
    // offset of its own, though its id_masina is still moved. Only Termene carries the trailing
    // true that lets its file be missing.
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
    // A function-local static is initialized once, safely even across threads, on the first call.
    static const QList<Table> tables = describe();
    return tables;
}

} // namespace fleettables
