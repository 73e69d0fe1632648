#include "fieldlists.h"

using namespace Qt::StringLiterals;

namespace fieldlists {
namespace {

using ds::FieldType;

// A field declaration written as one readable line.
struct Def {
    ds::FieldDef d;
    Def(const QString& name, FieldType type, int size = 0) { d.name = name; d.type = type; d.size = size; }
    Def& label(const QString& text) { d.label = text; return *this; }
    Def& width(int chars) { d.displayWidth = chars; return *this; }
    Def& hidden() { d.visible = false; return *this; }
    Def& joined() { d.joined = true; return *this; }
    Def& from(const QString& column, int occurrence) { d.column = column; d.occurrence = occurrence; return *this; }
    operator ds::FieldDef() const { return d; }
};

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
    return {autoInc(u"id"_s), text(u"ProductName"_s, 50), text(u"Proprietar"_s, 100), integer(u"CategoryID"_s),
            integer(u"SupplierID"_s), text(u"SerialNumber"_s, 15), integer(u"SoldKM"_s), integer(u"SoldLitri"_s),
            integer(u"KmParcursi"_s), text(u"Combustibil"_s, 50), boolean(u"Activa"_s), dateTime(u"Ultimaincarcare"_s),
            text(u"Comentariu"_s, 255), smallInt(u"An"_s), text(u"Comentariu1"_s, 50), text(u"Telefon"_s, 50),
            integer(u"KmParcursiTotal"_s), smallInt(u"Id_firma"_s)};
}

QList<ds::FieldDef> refuellings()
{
    return {dateTime(u"DataAlimentarii"_s).label(u"Data Alimentarii"_s).width(12),
            integer(u"CantitateComb"_s).label(u"Cantitate Combustibil"_s).width(10),
            integer(u"KmTotal"_s).label(u"Km la bord"_s).width(10),
            integer(u"KmParcursi"_s).label(u"Km parcursi"_s).width(10),
            currency(u"Prettotal"_s).label(u"Suma platita pe alimentare"_s).width(10),
            currency(u"Pretpeunitate"_s).label(u"Pret/unitate"_s).width(10),
            text(u"Nrbon"_s, 50).width(10),
            autoInc(u"EventID"_s).width(10).hidden(),
            real(u"Consum100"_s), currency(u"Lei100"_s), real(u"Raport"_s), integer(u"nrauto"_s), text(u"TipComb"_s, 1)};
}

QList<ds::FieldDef> serviceRecords()
{
    return {integer(u"id"_s), integer(u"id_masina"_s), text(u"Descriere"_s, 255), dateTime(u"Datain"_s),
            dateTime(u"Dataout"_s), memo(u"Reparatii"_s), currency(u"Costuri"_s), text(u"NumeService"_s, 100),
            text(u"Numetehnician"_s, 80), text(u"Asigurari"_s, 50)};
}

QList<ds::FieldDef> refuellingsInPeriod()
{
    // "KmParcursi" occurs three times in the result: the refuelling's column (Istoric.*), the
    // car's column (MAsini.*) and the alias. The car's is exposed as "MAsini.KmParcursi", the
    // alias (the refuelling's distance) as "KmParcursi".
    return {autoInc(u"EventID"_s), integer(u"nrauto"_s), dateTime(u"DataAlimentarii"_s), integer(u"CantitateComb"_s),
            currency(u"Prettotal"_s), currency(u"Pretpeunitate"_s), integer(u"KmTotal"_s), text(u"Nrbon"_s, 50),
            real(u"Consum100"_s), currency(u"Lei100"_s), real(u"Raport"_s), text(u"TipComb"_s, 1),
            autoInc(u"id"_s), text(u"ProductName"_s, 50), text(u"Proprietar"_s, 100), integer(u"CategoryID"_s),
            integer(u"SupplierID"_s), text(u"SerialNumber"_s, 15), integer(u"SoldKM"_s), integer(u"SoldLitri"_s),
            integer(u"MAsini.KmParcursi"_s).from(u"KmParcursi"_s, 1), text(u"Combustibil"_s, 50), boolean(u"Activa"_s),
            dateTime(u"Ultimaincarcare"_s), text(u"Comentariu"_s, 255), smallInt(u"An"_s), text(u"Comentariu1"_s, 50),
            text(u"Telefon"_s, 50), integer(u"KmParcursiTotal"_s),
            integer(u"KmParcursi"_s).from(u"KmParcursi"_s, 2)};
}

QList<ds::FieldDef> trips()
{
    // The driver's name comes twice: "nume" and "Expr1003" (the second copy).
    return {text(u"Destinatia"_s, 255).width(35),
            dateTime(u"Data"_s).width(12),
            text(u"Inceputulactivitatii"_s, 10).label(u"Ora start"_s).width(10),
            integer(u"Kmbordstart"_s).label(u"Km bord"_s).width(10),
            text(u"Sfarsitulactivitatii"_s, 10).label(u"Ora sfarsit"_s).width(10),
            integer(u"Kmbordsfarsit"_s).label(u"Km bord"_s).width(10),
            integer(u"Kminterespersonal"_s).label(u"Km interes personal"_s).width(10),
            integer(u"Id_Sofer"_s).label(u"Sofer"_s).width(10),
            text(u"nume"_s, 100).width(100).hidden().joined(),
            text(u"serialnumber"_s, 15).label(u"Numar masina"_s).width(15).hidden().joined(),
            integer(u"Id_masina"_s).width(5).hidden(),
            autoInc(u"id"_s),
            text(u"Expr1003"_s, 100).width(100).from(u"nume"_s, 1).joined()};
}

QList<ds::FieldDef> destinations()
{
    return {text(u"destinatia"_s, 255).label(u"Destinatia"_s).width(30)};
}

QList<ds::FieldDef> companies()
{
    return {autoInc(u"ID"_s), text(u"Denumire"_s, 255), text(u"Adresa"_s, 255), text(u"CUI"_s, 20), text(u"J"_s, 20),
            text(u"Sediu"_s, 255)};
}

QList<ds::FieldDef> drivers()
{
    return {text(u"Nume"_s, 100).width(20), autoInc(u"ID"_s).hidden(), smallInt(u"Id_firma"_s).hidden(),
            text(u"CNP"_s, 20).hidden(), text(u"Adresa"_s, 255).hidden(), text(u"Telefon"_s, 20).hidden()};
}

QList<ds::FieldDef> deadlines()
{
    return {autoInc(u"id"_s).hidden(), integer(u"id_masina"_s).hidden(), text(u"Tip"_s, 20).label(u"Tip"_s).width(12),
            dateTime(u"DataScadenta"_s).label(u"Scadenta"_s).width(12), integer(u"KmScadenta"_s).label(u"Km scadenta"_s).width(10),
            text(u"Emitent"_s, 100).label(u"Emitent / nr. polita"_s).width(20), currency(u"Cost"_s).label(u"Cost"_s).width(10),
            text(u"Nota"_s, 255).label(u"Nota"_s).width(24), boolean(u"Efectuat"_s).label(u"Efectuat"_s).width(8)};
}

QList<ds::FieldDef> deadlineKinds()
{
    return {integer(u"Ordine"_s).hidden(), text(u"Tip"_s, 20).label(u"Tip"_s).width(16)};
}

QList<ds::FieldDef> deadlinesInPeriod()
{
    return {autoInc(u"id"_s), integer(u"id_masina"_s), text(u"Tip"_s, 20), dateTime(u"DataScadenta"_s), integer(u"KmScadenta"_s),
            text(u"Emitent"_s, 100), currency(u"Cost"_s), text(u"Nota"_s, 255), boolean(u"Efectuat"_s),
            text(u"SerialNumber"_s, 15).joined(), text(u"ProductName"_s, 50).joined(), text(u"Proprietar"_s, 100).joined()};
}

} // namespace fieldlists
