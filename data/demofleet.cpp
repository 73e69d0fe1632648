/*
 * Fills an empty database with a demonstration fleet covering two years up to a given last day,
 * all inside one transaction. Builder writes through the Tdm datasets in a fixed order: companies
 * with their drivers, then cars, then each car's day-by-day driving, then deadlines. Its random
 * numbers come from one generator seeded once, so the same seed and last day give the same fleet.
 * Refuellings and services are appended and posted through their datasets, and each refuelling is
 * followed by consum::recalculeaza. Trips are inserted by one prepared statement, bypassing the
 * trips dataset, which is requeried at the end. The driving step records each car's final odometer
 * and km since revision, and the deadline step reads them back.
 */
#include "demofleet.h"

#include "consum.h"
#include "dm.h"
#include "statements.h"
#include "termene.h"

#include <dataset/currency.h>
#include <dataset/error.h>
#include <dataset/sqlexec.h>
#include <dataset/storage.h>

#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

#include <array>
#include <cmath>
#include <numbers>

namespace demofleet {

namespace {

// One demonstration company with its drivers, technicians and the drivers' addresses; the driver
// and address arrays are used by the same index.
struct Company {
    const char* name;
    const char* address;
    const char* cui;
    const char* registration;
    const char* office;
    const char* county;      // first part of the registration plates
    const char* service;     // the garage its cars go to
    std::array<const char*, 3> drivers;
    std::array<const char*, 2> technicians;
    std::array<const char*, 3> driverTowns;
};

const std::array<Company, 2> companies{{
    {"Transilvania Trans SRL", "Str. Fabricii 12, Cluj-Napoca", "RO14523871", "J12/1834/2002",
     "Cluj-Napoca, jud. Cluj", "CJ", "Auto Service Somes SRL",
     {"Pop Vasile", "Muresan Ioana", "Rus Alexandru"}, {"Moldovan Radu", "Sabau Emil"},
     {"Cluj-Napoca, Str. Horea 21", "Floresti, Str. Florilor 4", "Apahida, Str. Libertatii 9"}},
    {"Muntenia Distributie SRL", "Bd. Iuliu Maniu 90, Bucuresti", "RO20981544", "J40/7712/2006",
     "Bucuresti, sector 6", "B", "Service Auto Militari SRL",
     {"Stan Gheorghe", "Dumitru Elena", "Constantin Mihai"}, {"Ionita Florin", "Barbu Cristian"},
     {"Bucuresti, Str. Valea Oltului 7", "Chiajna, Str. Gladiolelor 15", "Bucuresti, Bd. Timisoara 33"}},
}};

// The places each company's cars drive to, with the distance there and back.
struct Destination {
    const char* name;
    int roundTripKm;
};
// Indexed first by company, so each company's cars only drive to its own ten places.
const std::array<std::array<Destination, 10>, 2> destinations{{
    {{{"Turda", 62}, {"Dej", 124}, {"Bistrita", 226}, {"Alba Iulia", 198}, {"Oradea", 304}, {"Zalau", 168},
      {"Targu Mures", 212}, {"Sibiu", 338}, {"Baia Mare", 296}, {"Cluj-Napoca - livrari in oras", 48}}},
    {{{"Ploiesti", 122}, {"Pitesti", 238}, {"Constanta", 452}, {"Giurgiu", 134}, {"Brasov", 342},
      {"Craiova", 462}, {"Buzau", 222}, {"Targoviste", 158}, {"Slobozia", 252}, {"Bucuresti - livrari in oras", 56}}},
}};

// litresPer100 sets how fast fuel burns on a trip, tank sets when and how much is refuelled, and
// van changes trip frequency, trip duration and several costs.
struct Model {
    const char* name;
    const char* fuel;          // TipComb: M motorina, B benzina, G GPL
    double litresPer100;
    int tank;
    int firstYear;
    bool van;
};
const std::array<Model, 12> models{{
    {"Dacia Logan 1.5 dCi", "M", 5.3, 50, 2016, false},
    {"Skoda Octavia 2.0 TDI", "M", 5.6, 50, 2018, false},
    {"Ford Transit 2.0 EcoBlue", "M", 9.2, 70, 2017, true},
    {"Renault Clio 1.0 TCe", "B", 6.1, 42, 2019, false},
    {"Toyota Corolla 1.8 Hybrid", "B", 4.9, 43, 2020, false},
    {"Dacia Sandero 1.0 ECO-G", "G", 8.1, 40, 2021, false},
    {"Volkswagen Passat 2.0 TDI", "M", 6.0, 66, 2017, false},
    {"Mercedes-Benz Sprinter 316 CDI", "M", 10.6, 71, 2016, true},
    {"Opel Astra 1.4 Turbo", "B", 6.9, 48, 2018, false},
    {"Hyundai i30 1.5 DPi", "B", 6.5, 50, 2021, false},
    {"Dacia Duster 1.5 dCi", "M", 6.1, 50, 2019, false},
    {"Volkswagen Caddy 2.0 TDI", "M", 6.4, 55, 2018, true},
}};

// Cost bounds in lei; a repair's cost is drawn between them, both ends included.
struct Repair {
    const char* description;
    const char* work;
    int lowestCost;
    int highestCost;
};
const std::array<Repair, 5> repairs{{
    {"Inlocuire placute frana fata", "placute frana fata, verificare discuri", 380, 760},
    {"Inlocuire baterie", "baterie 12V 70Ah, verificare alternator", 520, 790},
    {"Reparatie climatizare", "incarcare freon, filtru polen, etansare conducta", 310, 920},
    {"Inlocuire amortizoare spate", "doua amortizoare spate, geometrie roti", 880, 1540},
    {"Inlocuire kit distributie", "kit distributie, pompa apa, antigel", 1450, 2380},
}};

const std::array<const char*, 4> insurers{"Allianz-Tiriac", "Groupama", "Omniasig", "Generali"};

QString text(const char* latin) { return QString::fromLatin1(latin); }

class Builder {
public:
    // The covered span is the two years ending on lastDay, both ends included.
    Builder(Tdm& dm, quint32 seed, const QDate& lastDay)
        : m_dm(dm), m_random(seed), m_first(lastDay.addYears(-2).addDays(1)), m_last(lastDay)
    {
    }

    void run()
    {
        // Prepared once; the column order here must match the order of the values bound in trip().
        m_insertTrip = QSqlQuery(m_dm.cnc.database());
        ds::sql::prepare(m_insertTrip, statements::insertRow(QStringLiteral("IstoricCurse"),
                                                             {QStringLiteral("Id_masina"), QStringLiteral("Id_Sofer"),
                                                              QStringLiteral("Destinatia"), QStringLiteral("Data"),
                                                              QStringLiteral("Inceputulactivitatii"), QStringLiteral("Kmbordstart"),
                                                              QStringLiteral("Sfarsitulactivitatii"), QStringLiteral("Kmbordsfarsit"),
                                                              QStringLiteral("Kminterespersonal")}));
        for (int c = 0; c < int(companies.size()); ++c)
            addCompany(c);
        // Models 0 to 5 go to the first company and 6 to 11 to the second, one car per model.
        for (int m = 0; m < int(models.size()); ++m)
            addCar(m, m < 6 ? 0 : 1);
        for (const Car& car : m_cars)
            driveTwoYears(car);
        // Deadlines come after all driving, because the revision deadline reads the odometer that
        // driveTwoYears records.
        for (int i = 0; i < int(m_cars.size()); ++i)
            addDeadlines(m_cars.at(i), i);
        m_dm.adoCar->first();
        m_dm.adoFirma->first();
        // The trips were written past the dataset, so it must be read again to show them.
        m_dm.adoCurse->requery();
    }

private:
    struct Car {
        int id;
        int company;
        const Model* model;
        int mainDriver;
        QString insurer;
        int odometer;
        // Only its month and day are used, once in every year of driving.
        QDate inspection;   // the day of the year the inspection falls on
    };

    // Both ends are included, since bounded(n) gives 0 to n-1: between(5, 5) is always 5. high
    // must not be below low.
    int between(int low, int high) { return low + int(m_random.bounded(quint32(high - low + 1))); }
    bool chance(double p) { return m_random.generateDouble() < p; }
    ds::Field& field(const char* name) { return m_dm.field(text(name)); }
    void set(const char* name, const QVariant& value) { field(name).setValue(value); }

    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }

    // A personal identification number with a right check digit.
    QString personalNumber(bool woman)
    {
        const QDate born(between(1965, 1998), between(1, 12), between(1, 28));
        // Twelve digits before the check digit: one for the sex, the date as yyMMdd, two digits
        // from 01 to 40 and three random ones. Days stop at 28 so every month gives a valid date.
        QString cnp = QString::number(woman ? 2 : 1) + born.toString(QStringLiteral("yyMMdd"))
            + QStringLiteral("%1").arg(between(1, 40), 2, 10, QChar(u'0')) + digits(3);
        if (born.year() >= 2000)
            cnp[0] = QChar(woman ? u'6' : u'5');
        static const char weights[] = "279146358279";
        int sum = 0;
        // Each of the first twelve digits is multiplied by the matching digit of weights; the sum
        // modulo 11 is the check digit, and a remainder of 10 becomes 1.
        for (int i = 0; i < 12; ++i)
            sum += cnp[i].digitValue() * (weights[i] - '0');
        const int check = sum % 11 == 10 ? 1 : sum % 11;
        return cnp + QString::number(check);
    }

    // Ten digits: 07, one digit from 2 to 8, then seven random digits.
    QString phone() { return QStringLiteral("07") + QString::number(between(2, 8)) + digits(7); }

    QString plate(const char* county)
    {
        QString letters;
        for (int i = 0; i < 3; ++i)
            letters += QChar(u'A' + between(0, 25));
        const bool bucharest = QByteArray(county) == "B";
        // The number is padded to two digits, so 7 becomes 07; only the single-letter county draws
        // up to three digits.
        const int number = bucharest ? between(10, 999) : between(1, 99);
        return QStringLiteral("%1-%2-%3").arg(text(county)).arg(number, 2, 10, QChar(u'0')).arg(letters);
    }

    void addCompany(int c)
    {
        const Company& company = companies[c];
        ds::Dataset& firme = *m_dm.adoFirma;
        firme.append();
        set("adoFirmaDenumire", text(company.name));
        set("adoFirmaAdresa", text(company.address));
        set("adoFirmaCUI", text(company.cui));
        set("adoFirmaJ", text(company.registration));
        set("adoFirmaSediu", text(company.office));
        firme.post();
        // The key is read from the field after post, when the saved row carries the key it was
        // given.
        m_companyIds[c] = field("adoFirmaID").asInteger();
        for (int d = 0; d < 3; ++d) {
            m_dm.adoSoferi->append();
            set("adoSoferiNume", text(company.drivers[d]));
            set("adoSoferiCNP", personalNumber(d == 1));
            set("adoSoferiAdresa", text(company.driverTowns[d]));
            set("adoSoferiTelefon", phone());
            m_dm.adoSoferi->post();
            m_driverIds[c][d] = field("adoSoferiID").asInteger();
        }
    }

    void addCar(int m, int c)
    {
        const Model& model = models[m];
        // Makes company c the current one before the car is appended.
        m_dm.adoFirma->locate(QStringLiteral("ID"), m_companyIds[c]);
        ds::Dataset& cars = *m_dm.adoCar;
        cars.append();
        // Build year within three years of the model's first year; starting odometer between
        // 12,000 and 120,999 km.
        const int year = between(model.firstYear, model.firstYear + 3);
        const int odometer = between(12, 120) * 1000 + between(0, 999);
        set("adoCarProductName", text(model.name));
        set("adoCarProprietar", text(companies[c].name));
        set("adoCarSerialNumber", plate(companies[c].county));
        set("adoCarSoldKM", odometer);
        set("adoCarActiva", true);
        set("adoCarAn", year);
        set("adoCarTelefon", phone());
        set("adoCarComentariu", model.van ? QStringLiteral("Autoutilitara, livrari") : QStringLiteral("Autoturism de serviciu"));
        set("adoCarComentariu1", text(model.fuel) == u"M" ? QStringLiteral("Motorina")
                                 : text(model.fuel) == u"B" ? QStringLiteral("Benzina") : QStringLiteral("GPL"));
        cars.post();
        const QDate inspection(m_first.year(), between(1, 12), between(1, 28));
        // mainDriver cycles 0, 1, 2 over the order in which cars are added, across both companies.
        m_cars.append({field("adoCarid").asInteger(), c, &model, int(m_cars.size()) % 3,
                       text(insurers[size_t(between(0, int(insurers.size()) - 1))]), odometer, inspection});
    }

    // The price of a litre in bani on a day: a base for the fuel, a slow wave over the year and a
    // little noise.
    int pricePerLitre(const Car& car, const QDate& day)
    {
        const QString fuel = text(car.model->fuel);
        // Bases in bani by fuel letter; the wave has a period of 365 days from the first day and
        // swings by at most 28 bani, and the trend adds 0.04 bani a day. Diesel on day 91: wave 28
        // times sin(1.566), about 28, trend 3.64, lround(31.64) is 32, so 737 plus noise from -4
        // to 4.
        const int base = fuel == u"M" ? 705 : fuel == u"B" ? 689 : 352;
        const double wave = 28.0 * std::sin(2 * std::numbers::pi * double(m_first.daysTo(day)) / 365.0);
        const double trend = 0.04 * double(m_first.daysTo(day));
        return base + int(std::lround(wave + trend)) + between(-4, 4);
    }

    void refuel(const Car& car, const QDateTime& when, int odometer, int litres)
    {
        const int price = pricePerLitre(car, when.date());
        ds::Dataset& istoric = *m_dm.adoIstoric;
        istoric.append();
        set("adoIstoricDataAlimentarii", when);
        set("adoIstoricCantitateComb", litres);
        set("adoIstoricKmTotal", odometer);
        set("adoIstoricPrettotal", QVariant::fromValue(ds::Currency::fromRaw(qint64(litres) * price * 100)));
        set("adoIstoricPretpeunitate", QVariant::fromValue(ds::Currency::fromRaw(qint64(price) * 100)));
        set("adoIstoricNrbon", QStringLiteral("BF %1").arg(between(100000, 999999)));
        set("adoIstoricTipComb", text(car.model->fuel));
        istoric.post();
        // The refuelling must be posted and current before the recalculation; for a car's first
        // refuelling it does nothing, as one saved refuelling is too few.
        consum::recalculeaza(m_dm);
    }

    void service(const Car& car, const QDate& day, const QString& description, const QString& work, int cost, int days)
    {
        ds::Dataset& fisa = *m_dm.adoFisaMasina;
        fisa.append();
        set("adoFisaMasinaDescriere", description);
        set("adoFisaMasinaDatain", QDateTime(day, QTime(8, 30)));
        set("adoFisaMasinaDataout", QDateTime(day.addDays(days), QTime(16, 0)));
        set("adoFisaMasinaReparatii", work);
        set("adoFisaMasinaCosturi", QVariant::fromValue(ds::Currency::fromRaw(qint64(cost) * 10000)));
        set("adoFisaMasinaNumeService", text(companies[car.company].service));
        set("adoFisaMasinaNumetehnician", text(companies[car.company].technicians[size_t(between(0, 1))]));
        set("adoFisaMasinaAsigurari", QStringLiteral("RCA ") + car.insurer);
        fisa.post();
    }

    // Trips go in by one statement each: the trips dataset re-reads the car's trips after every
    // save, which would make two years of them slow. The odometer runs on from the trip before.
    void trip(const Car& car, const QDate& day, int start, int distance, int driver, const Destination& to)
    {
        // Departure from 6:00 to 9:55 in five-minute steps.
        const QTime leaves(between(6, 9), between(0, 11) * 5);
        // A van at 55 km/h, a car at 65, plus a stop of 30 to 150 minutes: a 226 km van trip takes
        // 246 minutes plus the stop.
        const int minutes = distance * 60 / (car.model->van ? 55 : 65) + between(30, 150);
        // Capped at 14 hours; the latest departure, 9:55, then returns at 23:55, so the return
        // stays on the same day.
        const QTime back = leaves.addSecs(qint64(std::min(minutes, 14 * 60)) * 60);
        // In about 15% of trips 4 to 30 personal km are logged, never more than the trip itself.
        const int personal = chance(0.15) ? std::min(distance, between(4, 30)) : 0;
        const QVariantList values{car.id, m_driverIds[size_t(car.company)][size_t(driver)], text(to.name),
                                  ds::storage::toSql(ds::FieldType::DateTime, QDateTime(day, QTime(0, 0))),
                                  leaves.toString(QStringLiteral("hh:mm")), start, back.toString(QStringLiteral("hh:mm")),
                                  start + distance, personal};
        for (int i = 0; i < values.size(); ++i)
            m_insertTrip.bindValue(i, values[i]);
        ds::sql::exec(m_insertTrip);
        // Kept for the refuelling that may follow, which is timed after this trip's return.
        m_tripEnd = QDateTime(day, back);
    }

    void driveTwoYears(const Car& car)
    {
        m_dm.adoCar->locate(QStringLiteral("id"), car.id);
        int odometer = car.odometer;
        // The starting tank is 55% to 95% full; the first refuelling on the first day fills the
        // rest plus up to 2 litres, after which the tank counts as full.
        double fuel = car.model->tank * (0.55 + 0.4 * m_random.generateDouble());
        refuel(car, QDateTime(m_first, QTime(between(7, 9), between(0, 59))), odometer,
               car.model->tank - int(std::floor(fuel)) + between(0, 2));
        fuel = car.model->tank;
        // A random start spreads the cars' revisions apart.
        int sinceRevision = between(0, 12000);
        const double tripsPerWorkday = car.model->van ? 0.75 : 0.55;
        for (QDate day = m_first; day <= m_last; day = day.addDays(1)) {
            // Yearly inspection, tyres in spring and autumn, and now and then a repair.
            if (day.month() == car.inspection.month() && day.day() == car.inspection.day())
                service(car, day, QStringLiteral("Inspectie tehnica periodica (ITP)"),
                        QStringLiteral("ITP fara observatii, valabila un an"), car.model->van ? 240 : 185, 0);
            // Tyres are changed in April and November on a day from 3 to 12, set by the car's id.
            if ((day.month() == 4 || day.month() == 11) && day.day() == 3 + car.id % 10)
                service(car, day, day.month() == 4 ? QStringLiteral("Montaj anvelope vara") : QStringLiteral("Montaj anvelope iarna"),
                        QStringLiteral("demontare, montare, echilibrare 4 roti"), between(150, 260), 0);
            if (day.day() == 15 && chance(0.06)) {
                const Repair& r = repairs[size_t(between(0, int(repairs.size()) - 1))];
                service(car, day, text(r.description), text(r.work), between(r.lowestCost, r.highestCost), between(0, 2));
            }
            // Weekends never have trips; on a weekday a van drives with chance 0.75, a car with
            // 0.55.
            if (day.dayOfWeek() > 5 || !chance(tripsPerWorkday))
                continue;
            const Destination& to = destinations[size_t(car.company)][size_t(between(0, 9))];
            // Up to an eighth of the round trip plus 6 km is added: Turda, at 62 km, gives 62 to
            // 75 km.
            const int distance = to.roundTripKm + between(0, to.roundTripKm / 8 + 6);
            const int driver = chance(0.8) ? car.mainDriver : between(0, 2);
            trip(car, day, odometer, distance, driver, to);
            odometer += distance;
            sinceRevision += distance;
            // Actual burn is 90% to 110% of the model's rated litres per 100 km.
            fuel -= distance * car.model->litresPer100 * (0.9 + 0.2 * m_random.generateDouble()) / 100.0;
            if (sinceRevision >= 15000) {
                // The revision goes on the day after the trip that reaches 15,000 km, and the
                // counter starts again from zero.
                service(car, day.addDays(1), QStringLiteral("Revizie periodica"),
                        QStringLiteral("schimb ulei motor, filtru ulei, filtru aer, filtru polen"),
                        between(car.model->van ? 900 : 640, car.model->van ? 1600 : 1250), 0);
                sinceRevision = 0;
            }
            if (fuel < car.model->tank * 0.3) {
                // Below 30% of the tank it is topped up to the whole litres missing, at least one:
                // a 50-litre tank holding 14.3 litres takes 35 litres.
                const int litres = std::max(1, int(std::floor(car.model->tank - fuel)));
                // The refuelling is dated 5 to 25 minutes after the trip's return, at the odometer
                // reading after that trip.
                refuel(car, m_tripEnd.addSecs(60 * between(5, 25)), odometer, litres);
                fuel += litres;
            }
        }
        m_endOfDriving.insert(car.id, {odometer, sinceRevision});
    }

    // One deadline of the car that adoCar stands on: due on `due` (none when invalid) and/or at
    // `km` (none when 0).
    void deadline(termene::Tip kind, const QDate& due, int km, const QString& issuer, int cost, bool done,
                  const QString& note = QString())
    {
        ds::Dataset& rows = *m_dm.adoTermene;
        rows.append();
        set("adoTermeneTip", termene::denumire(kind));
        if (due.isValid())
            set("adoTermeneDataScadenta", QDateTime(due, QTime(0, 0)));
        if (km > 0)
            set("adoTermeneKmScadenta", km);
        if (!issuer.isEmpty())
            set("adoTermeneEmitent", issuer);
        if (cost > 0)
            set("adoTermeneCost", QVariant::fromValue(ds::Currency::fromRaw(qint64(cost) * 10000)));
        if (!note.isEmpty())
            set("adoTermeneNota", note);
        set("adoTermeneEfectuat", done);
        rows.post();
    }

    // The car's deadlines as of the last day: last year's insurance done, this year's due; the
    // inspection on its day of the year; the vignette; the next revision at a reading. The first
    // cars have one overdue or near each, so that every kind of urgency shows.
    void addDeadlines(const Car& car, int index)
    {
        m_dm.adoCar->locate(QStringLiteral("id"), car.id);
        // A non-zero forced offset from the last day wins; otherwise the offset is drawn from low
        // to high days.
        auto dueIn = [this](int forced, int low, int high) { return m_last.addDays(forced != 0 ? forced : between(low, high)); };
        const QString policy = QStringLiteral("%1, polita RO/%2").arg(car.insurer, digits(8));

        // The first car's insurance is five days overdue, the second's due in six days; the other
        // cars draw 20 to 350 days.
        const QDate rca = dueIn(index == 0 ? -5 : index == 1 ? 6 : 0, 20, 350);
        deadline(termene::Tip::RCA, rca.addYears(-1), 0, policy, between(900, 1900), true);
        deadline(termene::Tip::RCA, rca, 0, policy, between(950, 2000), false);

        QDate itp(m_last.year(), car.inspection.month(), car.inspection.day());
        // This year's inspection day, moved to next year once it is on or before the last day; the
        // third and fourth cars are overridden to two days overdue and ten days ahead.
        if (itp <= m_last)
            itp = itp.addYears(1);
        if (index == 2)
            itp = m_last.addDays(-2);
        else if (index == 3)
            itp = m_last.addDays(10);
        deadline(termene::Tip::ITP, itp, 0, QString(), car.model->van ? 240 : 185, false);

        deadline(termene::Tip::Rovinieta, dueIn(index == 4 ? 3 : 0, 15, 360), 0,
                 QStringLiteral("CNAIR, seria %1").arg(digits(10)), car.model->van ? 140 : 120, false);
        // Only cars at even positions get a CASCO deadline.
        if (index % 2 == 0)
            deadline(termene::Tip::CASCO, dueIn(0, 30, 360), 0, policy, between(2500, 5200), false);

        // The revision is due 15.000 km after the last one; the sixth car is past it.
        const auto [odometer, sinceRevision] = m_endOfDriving.value(car.id);
        // Otherwise due 15,000 km after the last revision: odometer 80,000 with 6,000 km since the
        // revision gives 89,000.
        const int revision = index == 5 ? odometer - between(200, 800) : odometer - sinceRevision + 15000;
        deadline(termene::Tip::Revizie, QDate(), revision, text(companies[size_t(car.company)].service), 0, false,
                 QStringLiteral("Ulei, filtre"));
        // Only vans get the Extinctor and TrusaMedicala deadlines.
        if (car.model->van) {
            deadline(termene::Tip::Extinctor, dueIn(0, 40, 300), 0, QString(), 90, false);
            deadline(termene::Tip::TrusaMedicala, dueIn(0, 40, 300), 0, QString(), 45, false);
        }
    }

    Tdm& m_dm;
    QRandomGenerator m_random;
    QDate m_first;
    QDate m_last;
    std::array<int, 2> m_companyIds{};
    std::array<std::array<int, 3>, 2> m_driverIds{};
    QList<Car> m_cars;
    QDateTime m_tripEnd;
    QSqlQuery m_insertTrip;
    // Filled by driveTwoYears and read by addDeadlines; a car missing from it reads as two zeros.
    QHash<int, std::pair<int, int>> m_endOfDriving;   // by car: odometer, km since the last revision
};

} // namespace

void fill(Tdm& dm, quint32 seed, const QDate& lastDay)
{
    // Refuses when the car dataset holds any row, so the fleet never mixes with existing cars.
    if (dm.adoCar->recordCount() > 0)
        throw ds::Error(QStringLiteral("Baza de date are deja %1 masini; flota demonstrativa se adauga numai intr-o "
                                       "baza fara masini.")
                            .arg(dm.adoCar->recordCount()));
    // The whole build runs in one transaction on dm.cnc.
    dm.cnc.transaction([&] { Builder(dm, seed, lastDay).run(); });
}

} // namespace demofleet
