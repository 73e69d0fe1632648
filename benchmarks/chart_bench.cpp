// Chart and anomaly figures on a generated fleet of 1,000 cars with 1,000 refuellings each
// (1,000,000 refuellings over about ten years): each fleet chart from its grouped query to a
// painted 1200x800 picture, over the last year and over the whole ten years; one car's three
// charts over its ten years; the anomaly pass over the whole fleet. Prints the figures with the
// goals; asserts nothing. Give a smaller number of cars as the first argument for a quick run.

#include <charts/chartbuilder.h>
#include <charts/chartexport.h>
#include <data/anomalypass.h>
#include <data/schema.h>
#include <dataset/connection.h>

#include <QApplication>
#include <QChart>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <ctime>

namespace {

constexpr int RefuellingsPerCar = 1000;
const QDate FirstDay(2016, 1, 1);

class Sequence {
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_state >> 11) / double(1ULL << 53);
    }

private:
    std::uint64_t m_state = 42;
};

// Rows written in batches of multi-row inserts inside one transaction.
void generate(ds::Connection& connection, int cars)
{
    Sequence random;
    connection.transaction([&] {
        QStringList batch;
        auto flush = [&] {
            if (batch.isEmpty())
                return;
            connection.execute(QStringLiteral("insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, "
                                              "Prettotal, Pretpeunitate, TipComb) values ")
                               + batch.join(u','));
            batch.clear();
        };
        for (int car = 1; car <= cars; ++car) {
            connection.execute(QStringLiteral("insert into Masini (id, SerialNumber, Id_firma) values (%1, 'B-%2-FLT', 1)")
                                   .arg(car)
                                   .arg(car, 4, 10, QLatin1Char('0')));
            const double usual = 5 + 7 * random.next();
            qint64 odometer = 10000;
            for (int i = 0; i < RefuellingsPerCar; ++i) {
                const int km = 250 + int(400 * random.next());
                odometer += km;
                const int litres = qRound(km * usual / 100 * (0.9 + 0.2 * random.next()));
                const double price = 5.5 + 0.0008 * i + 0.3 * random.next();
                const QDate date = FirstDay.addDays(qint64(i) * 3652 / RefuellingsPerCar + car % 3);
                batch << QStringLiteral("(%1,'%2 00:00:00',%3,%4,%5,%6,'M')")
                             .arg(car)
                             .arg(date.toString(Qt::ISODate))
                             .arg(litres)
                             .arg(odometer)
                             .arg(double(qRound(litres * price * 100)) / 100)
                             .arg(double(qRound(price * 100)) / 100);
                if (batch.size() == 500)
                    flush();
            }
        }
        flush();
    });
}

// Wall-clock and processor time of one piece of work, in milliseconds; on a busy machine the
// processor time tells what the work itself costs.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    Stopwatch() : m_cpu(std::clock()) { m_wall.start(); }
    Timing read() const
    {
        return {double(m_wall.nsecsElapsed()) / 1e6, double(std::clock() - m_cpu) * 1000.0 / CLOCKS_PER_SEC};
    }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu;
};

QString text(const Timing& t)
{
    return QStringLiteral("%1 ms (procesor %2 ms)").arg(t.wall, 8, 'f', 1).arg(t.cpu, 7, 'f', 1);
}

// Query, chart and a painted picture.
Timing drawn(const QSqlDatabase& db, const charts::ChartRequest& request)
{
    const Stopwatch watch;
    charts::BuiltChart built = charts::buildChart(db, request);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    charts::paintChart(*built.chart, painter, QRectF(0, 0, 1200, 800));
    painter.end();
    return watch.read();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int cars = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("baza.sqlite"));
    createDatabase(path);
    ds::Connection connection;
    connection.open(path);
    QElapsedTimer timer;
    timer.start();
    generate(connection, cars);
    out << "Flota generata: " << cars << " masini, " << qint64(cars) * RefuellingsPerCar << " alimentari, "
        << timer.elapsed() << " ms\n\n";
    const QSqlDatabase db = connection.database();

    const chartdata::Period lastYear{QDate(2025, 1, 1), QDate(2025, 12, 31)};
    const chartdata::Period tenYears{FirstDay, QDate(2025, 12, 31)};
    out << "Graficele parcului, de la interogare la imaginea desenata (tinta: sub 1000 ms)\n";
    for (charts::ChartKind kind : {charts::ChartKind::FleetMonthlyCost, charts::ChartKind::FleetConsumption,
                                   charts::ChartKind::FleetMonthlyKm}) {
        for (const chartdata::Period& period : {lastYear, tenYears}) {
            charts::ChartRequest request;
            request.kind = kind;
            request.period = period;
            out << "  " << QString::fromLatin1(charts::info(kind).name).leftJustified(18) << " "
                << charts::periodText(period) << "  " << text(drawn(db, request)) << "\n";
        }
    }

    out << "\nO masina, zece ani (" << RefuellingsPerCar << " alimentari; tinta: sub 100 ms)\n";
    for (charts::ChartKind kind : {charts::ChartKind::CarConsumption, charts::ChartKind::CarCostPer100,
                                   charts::ChartKind::CarMonthlyCost}) {
        charts::ChartRequest request;
        request.kind = kind;
        request.car = (cars + 1) / 2;
        request.serial = QStringLiteral("masina %1").arg(request.car);
        out << "  " << QString::fromLatin1(charts::info(kind).name).leftJustified(18) << " " << text(drawn(db, request))
            << "\n";
    }

    const Stopwatch watch;
    const auto found = anomalies::checkFleet(db);
    out << "\nVerificarea anomaliilor pe tot parcul (tinta: sub 2000 ms): " << text(watch.read()) << ", "
        << found.size() << " alimentari semnalate\n";
    return 0;
}
