/*
 * Loads the small fleet through six fixed inserts with explicit keys, parents first: companies,
 * then the drivers and cars that name them, then each car's refuellings, service records and
 * trips. rowsOf reports how many rows of each kind load gives a car, so the two must change
 * together.
 */
#include "fleetfixture.h"

#include "testdatabase.h"

using namespace Qt::StringLiterals;

namespace fleet {

CarRows rowsOf(int car)
{
    switch (car) {
    // Car 1 has two Istoric rows, two FisaMasina rows and three trips; two of the trips name
    // drivers present in Soferi, and the third names 99, which has no row there.
    case Logan: return {2, 2, 3, 2};
    case Focus: return {1, 1, 1, 1};
    // Octavia, and any other number, gets one refuelling and nothing else.
    default: return {1, 0, 0, 0};
    }
}

void load(const TestDatabase& db)
{
    db.exec(u"insert into Firme (ID, Denumire, Adresa, CUI, J, Sediu) values "
            "(1, 'Transport Nord SRL', 'Str. Nordului 1', 'RO111', 'J12/1/2000', 'Cluj'),"
            "(2, 'Logistica Sud SRL', 'Str. Sudului 2', 'RO222', 'J40/2/2001', 'Bucuresti')"_s);
    db.exec(u"insert into Soferi (ID, Nume, Id_firma, CNP, Adresa, Telefon) values "
            "(1, 'Popescu Ion', 1, '1800101123456', 'Cluj', '0740000001'),"
            "(2, 'Ionescu Maria', 1, '2850202123456', 'Cluj', '0740000002'),"
            "(3, 'Georgescu Dan', 2, '1900303123456', 'Bucuresti', '0740000003')"_s);
    // Each car's row repeats its last refuelling: SoldKM is that row's KmTotal, Combustibil its
    // litres and Ultimaincarcare its date. Car 1's KmParcursiTotal of 800 is its two 400 km legs.
    db.exec(u"insert into Masini (id, ProductName, Proprietar, SerialNumber, SoldKM, SoldLitri, KmParcursi, "
            "Combustibil, Ultimaincarcare, An, Telefon, KmParcursiTotal, Id_firma) values "
            "(1, 'Dacia Logan', 'Popescu Ion', 'CJ-12-ABC', 15400, 80, 400, '40', '2008-03-05 00:00:00', 2006, "
            "'0740000001', 800, 1),"
            "(2, 'Ford Focus', 'Ionescu Maria', 'B-34-XYZ', 22000, 50, 0, '50', '2008-03-04 00:00:00', 2005, "
            "'0740000002', 0, 1),"
            "(3, 'Skoda Octavia', 'Georgescu Dan', 'B-120-OCT', 9000, 45, 0, '45', '2008-03-01 00:00:00', 2007, "
            "'0740000003', 0, 2)"_s);
    db.exec(u"insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, KmParcursi, Prettotal, "
            "Pretpeunitate, Nrbon, TipComb) values "
            "(1, '2008-03-01 00:00:00', 40, 15000, 400, 180.4, 4.51, 'B1', 'B'),"
            "(1, '2008-03-05 00:00:00', 40, 15400, 400, 181.2, 4.53, 'B2', 'B'),"
            "(2, '2008-03-04 00:00:00', 50, 22000, 0, 230, 4.6, 'B3', 'M'),"
            "(3, '2008-03-01 00:00:00', 45, 9000, 0, 200, 4.44, 'B4', 'M')"_s);
    db.exec(u"insert into FisaMasina (id_masina, Descriere, Datain, Dataout, Reparatii, Costuri, NumeService) values "
            "(1, 'Revizie', '2008-02-01 00:00:00', '2008-02-02 00:00:00', 'ulei, filtre', 350, 'Auto Cluj'),"
            "(1, 'Placute frana', '2008-02-20 00:00:00', '2008-02-20 00:00:00', 'placute fata', 220, 'Auto Cluj'),"
            "(2, 'Anvelope', '2008-01-10 00:00:00', '2008-01-10 00:00:00', 'schimb iarna/vara', 120, 'Vulcanizare')"_s);
    // Car 1's trips chain their odometer readings from 15000 to 15120 to 15260 to 15400, ending at
    // its SoldKM.
    db.exec(u"insert into IstoricCurse (Id_masina, Id_Sofer, Destinatia, Data, Inceputulactivitatii, Kmbordstart, "
            "Sfarsitulactivitatii, Kmbordsfarsit, Kminterespersonal) values "
            "(1, 1, 'Turda', '2008-03-02 00:00:00', '08:00', 15000, '12:00', 15120, 0),"
            "(1, 2, 'Dej', '2008-03-03 00:00:00', '09:15', 15120, '14:30', 15260, 10),"
            "(1, 99, 'Oradea', '2008-03-04 00:00:00', '07:00', 15260, '16:00', 15400, 0),"
            "(2, 3, 'Ploiesti', '2008-03-04 00:00:00', '10:00', 22000, '13:00', 22120, 5)"_s);
    // The rows above carry their own keys, so the key sequences are reset and later inserts get
    // keys past the largest.
    db.keysInserted();
}

} // namespace fleet
