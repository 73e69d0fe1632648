/*
 * Builds the chart fleet as two multi-row inserts, one Masini row per car and one Istoric
 * refuelling per car per week, with every number drawn from Sequence, whose fixed start gives the
 * same rows on each run. Each week takes three draws (distance, consumption factor, price) in
 * car-then-week order, so reordering the loops or adding a draw changes every later row.
 */
#include "chartfleet.h"

#include "testdatabase.h"

#include <QStringList>

#include <cstdint>

namespace chartfleet {

namespace {
// A fixed pseudo-random sequence in [0, 1).
class Sequence {
public:
    double next()
    {
        // One 64-bit linear congruential step that wraps modulo 2^64; the top 53 bits become a
        // double in [0, 1).
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) / double(1ULL << 53);
    }

private:
    std::uint64_t m_state = 20250103;
};
} // namespace

void load(const TestDatabase& db, int cars, int weeks)
{
    Sequence random;
    QStringList masini, istoric;
    for (int car = 1; car <= cars; ++car) {
        masini << QStringLiteral("(%1, 'CJ-%2-AUT', 'Masina %1', 1)").arg(car).arg(car, 2, 10, QLatin1Char('0'));
        // Base consumption cycles every four cars and rises 2% for each group of four: car 1 gives
        // 6.0, car 2 gives 7.6, car 4 gives 10.8 and car 5 gives 6.12.
        const double usual = (6.0 + 1.6 * ((car - 1) % 4)) * (1 + 0.02 * ((car - 1) / 4));
        qint64 odometer = 20000 * car;
        for (int week = 0; week < weeks; ++week) {
            // Between 380 and 619 km a week.
            const int km = 380 + int(240 * random.next());
            odometer += km;
            double litres = km * usual / 100 * (0.93 + 0.14 * random.next());
            if (car == 1 && week == DoubledWeek)
                litres *= 2;
            litres = double(qRound(litres));   // whole litres, as the table keeps them
            double price = 6.8 + 0.01 * week + 0.2 * random.next();
            if (car == 2 && week == DearWeek)
                price = 11;
            const double amount = double(qRound(litres * price * 100)) / 100;
            const QDate date = FirstDay.addDays(7 * week + (car % 3));
            istoric << QStringLiteral("(%1, '%2 00:00:00', %3, %4, %5, %6, 'M')")
                           .arg(car)
                           .arg(date.toString(Qt::ISODate))
                           .arg(litres)
                           .arg(odometer)
                           .arg(amount)
                           .arg(double(qRound(price * 100)) / 100);
        }
    }
    db.exec(QStringLiteral("insert into Masini (id, SerialNumber, ProductName, Id_firma) values ") + masini.join(u','));
    db.exec(QStringLiteral("insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, Prettotal, "
                           "Pretpeunitate, TipComb) values ")
            + istoric.join(u','));
}

} // namespace chartfleet
