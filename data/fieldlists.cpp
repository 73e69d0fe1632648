/*
 * Declares the field list of each of the data module's datasets: the fields in order with their
 * type and text size, and for some a grid label, a width in characters, and hidden or joined
 * flags. Each list is a brace list of Def values. Def is a small builder whose setters return the
 * same object, so they chain, and it converts to ds::FieldDef as the list is built. The from
 * setting ties a field to one occurrence of a column name that the result holds more than once.
 */
#include "fieldlists.h"

namespace fieldlists {
namespace {

using ds::FieldType;

// A field declaration written as one readable line.
struct Def {
    // The declaration being built; any setting not given keeps ds::FieldDef's default.
    ds::FieldDef d;
    // A size is given only for text fields; the type helpers below pass 0 for every other type.
    Def(const QString& name, FieldType type, int size = 0) { d.name = name; d.type = type; d.size = size; }
    Def& label(const QString& text) { d.label = text; return *this; }
    Def& width(int chars) { d.displayWidth = chars; return *this; }
    Def& hidden() { d.visible = false; return *this; }
    Def& joined() { d.joined = true; return *this; }
    // The occurrence counts from 0: in the trips list, from("nume", 1) takes the second nume
    // column of the result.
    Def& from(const QString& column, int occurrence) { d.column = column; d.occurrence = occurrence; return *this; }
    // This implicit conversion lets each function below return a brace list of Def values as
    // QList<ds::FieldDef>.
    operator ds::FieldDef() const { return d; }
};

// One helper per field type, so each line names its type once.
Def autoInc(const QString& n) { return Def(n, FieldType::AutoInc); }
Def integer(const QString& n) { return Def(n, FieldType::Integer); }
Def smallInt(const QString& n) { return Def(n, FieldType::SmallInt); }
Def text(const QString& n, int size) { return Def(n, FieldType::Text, size); }
Def boolean(const QString& n) { return Def(n, FieldType::Boolean); }
Def dateTime(const QString& n) { return Def(n, FieldType::DateTime); }
Def currency(const QString& n) { return Def(n, FieldType::Currency); }
Def real(const QString& n) { return Def(n, FieldType::Float); }
Def memo(const QString& n) { return Def(n, FieldType::Memo); }

} // namespace

QList<ds::FieldDef> cars()
{
    // The car table's fields, with no labels or widths set.
    return {autoInc("id"), text("ProductName", 50), text("Proprietar", 100), integer("CategoryID"),
            integer("SupplierID"), text("SerialNumber", 15), integer("SoldKM"), integer("SoldLitri"),
            integer("KmParcursi"), text("Combustibil", 50), boolean("Activa"), dateTime("Ultimaincarcare"),
            text("Comentariu", 255), smallInt("An"), text("Comentariu1", 50), text("Telefon", 50),
            integer("KmParcursiTotal"), smallInt("Id_firma")};
}

QList<ds::FieldDef> refuellings()
{
    // The labels and widths serve the refuellings grid. Nrbon has a width but no label, the key
    // EventID is hidden, and the last five fields have no display settings.
    return {dateTime("DataAlimentarii").label("Data Alimentarii").width(12),
            integer("CantitateComb").label("Cantitate Combustibil").width(10),
            integer("KmTotal").label("Km la bord").width(10),
            integer("KmParcursi").label("Km parcursi").width(10),
            currency("Prettotal").label("Suma platita pe alimentare").width(10),
            currency("Pretpeunitate").label("Pret/unitate").width(10),
            text("Nrbon", 50).width(10),
            autoInc("EventID").width(10).hidden(),
            real("Consum100"), currency("Lei100"), real("Raport"), integer("nrauto"), text("TipComb", 1)};
}

QList<ds::FieldDef> serviceRecords()
{
    return {integer("id"), integer("id_masina"), text("Descriere", 255), dateTime("Datain"),
            dateTime("Dataout"), memo("Reparatii"), currency("Costuri"), text("NumeService", 100),
            text("Numetehnician", 80), text("Asigurari", 50)};
}

// Occurrence 0 of KmParcursi, the refuelling's own column, is taken by no field here. Occurrence 1
// is the car's column and occurrence 2 is the alias.
QList<ds::FieldDef> refuellingsInPeriod()
{
    // "KmParcursi" occurs three times in the result: the refuelling's column (Istoric.*), the
    // car's column (MAsini.*) and the alias. The car's is exposed as "MAsini.KmParcursi", the
    // alias (the refuelling's distance) as "KmParcursi".
    return {autoInc("EventID"), integer("nrauto"), dateTime("DataAlimentarii"), integer("CantitateComb"),
            currency("Prettotal"), currency("Pretpeunitate"), integer("KmTotal"), text("Nrbon", 50),
            real("Consum100"), currency("Lei100"), real("Raport"), text("TipComb", 1),
            autoInc("id"), text("ProductName", 50), text("Proprietar", 100), integer("CategoryID"),
            integer("SupplierID"), text("SerialNumber", 15), integer("SoldKM"), integer("SoldLitri"),
            integer("MAsini.KmParcursi").from("KmParcursi", 1), text("Combustibil", 50), boolean("Activa"),
            dateTime("Ultimaincarcare"), text("Comentariu", 255), smallInt("An"), text("Comentariu1", 50),
            text("Telefon", 50), integer("KmParcursiTotal"),
            integer("KmParcursi").from("KmParcursi", 2)};
}

// nume and serialnumber are hidden and marked joined, while Expr1003, also joined, is the shown
// copy of the name.
QList<ds::FieldDef> trips()
{
    // The driver's name comes twice: "nume" and "Expr1003" (the second copy).
    return {text("Destinatia", 255).width(35),
            dateTime("Data").width(12),
            text("Inceputulactivitatii", 10).label("Ora start").width(10),
            integer("Kmbordstart").label("Km bord").width(10),
            text("Sfarsitulactivitatii", 10).label("Ora sfarsit").width(10),
            integer("Kmbordsfarsit").label("Km bord").width(10),
            integer("Kminterespersonal").label("Km interes personal").width(10),
            integer("Id_Sofer").label("Sofer").width(10),
            text("nume", 100).width(100).hidden().joined(),
            text("serialnumber", 15).label("Numar masina").width(15).hidden().joined(),
            integer("Id_masina").width(5).hidden(),
            autoInc("id"),
            text("Expr1003", 100).width(100).from("nume", 1).joined()};
}

QList<ds::FieldDef> destinations()
{
    // A single field: the destination text offered for a trip.
    return {text("destinatia", 255).label("Destinatia").width(30)};
}

QList<ds::FieldDef> companies()
{
    // The company fields, none of them hidden and none with display settings.
    return {autoInc("ID"), text("Denumire", 255), text("Adresa", 255), text("CUI", 20), text("J", 20),
            text("Sediu", 255)};
}

QList<ds::FieldDef> drivers()
{
    // Only the name shows, 20 characters wide; the other five fields are hidden.
    return {text("Nume", 100).width(20), autoInc("ID").hidden(), smallInt("Id_firma").hidden(),
            text("CNP", 20).hidden(), text("Adresa", 255).hidden(), text("Telefon", 20).hidden()};
}

QList<ds::FieldDef> deadlines()
{
    // id and id_masina are hidden. Efectuat is the done flag that adoTermeneBeforePost and
    // adoTermeneAfterPost compare.
    return {autoInc("id").hidden(), integer("id_masina").hidden(), text("Tip", 20).label("Tip").width(12),
            dateTime("DataScadenta").label("Scadenta").width(12), integer("KmScadenta").label("Km scadenta").width(10),
            text("Emitent", 100).label("Emitent / nr. polita").width(20), currency("Cost").label("Cost").width(10),
            text("Nota", 255).label("Nota").width(24), boolean("Efectuat").label("Efectuat").width(8)};
}

QList<ds::FieldDef> deadlineKinds()
{
    // Ordine is hidden, so only Tip shows in the list of kinds.
    return {integer("Ordine").hidden(), text("Tip", 20).label("Tip").width(16)};
}

QList<ds::FieldDef> deadlinesInPeriod()
{
    // The last three fields come from the car joined to each deadline and are marked joined.
    return {autoInc("id"), integer("id_masina"), text("Tip", 20), dateTime("DataScadenta"), integer("KmScadenta"),
            text("Emitent", 100), currency("Cost"), text("Nota", 255), boolean("Efectuat"),
            text("SerialNumber", 15).joined(), text("ProductName", 50).joined(), text("Proprietar", 100).joined()};
}

} // namespace fieldlists
