// Load on a shared PostgreSQL database: 20 client connections for 60 s, each a data module of
// its own, editing and saving refuellings and trips of 50 shared cars and running the
// consumption recalculation. Prints saves per second, refused conflicting saves, deadlocks and
// other errors; at the end checks that every car's totals equal the sums over its refuellings
// and that no saved row is missing.
//   load_bench --db URL [--clients N] [--seconds S]     (URL: an empty database; init-db first)
#include <data/consum.h>
#include <data/database.h>
#include <data/dm.h>
#include <data/schema.h>
#include <dataset/error.h>
#include <dataset/sqlexec.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Creates the shared starting data in one transaction, writes the URL into a connection file under
// a temporary directory, then starts one thread per client. Each thread loops until its own
// deadline, choosing a random car and one of four edits through its own data module, and counts
// every outcome into one shared Tally. Only after all threads are joined does main open a fresh
// connection to print the figures and run the two end checks. SharedCars is the number of cars all
// clients pick from.
constexpr int SharedCars = 50;

// Outcomes shared by all client threads: the counters are atomic so they can be incremented
// without the lock, which guards only the two lists.
struct Tally {
    std::atomic<long> saves{0}, conflicts{0}, deadlocks{0}, errors{0};
    std::mutex lock;
    std::vector<std::pair<QString, int>> saved;   // (table, key) of every inserted row
    QStringList errorTexts;
};

// Expects an empty, initialised database: the driver and the cars name firm 1, and the clients
// later locate cars by ids 1 to SharedCars. Each car also gets one refuelling at odometer 10000,
// so a client adding a refuelling always finds a last one to read the odometer from.
void prepare(const QString& url)
{
    ds::Connection cnc;
    openDatabase(cnc, databaseFromArgument(url));
    cnc.transaction([&] {
        cnc.execute(u"insert into Firme (Denumire) values ('Firma de test')"_s);
        cnc.execute(u"insert into Soferi (Nume, Id_firma) values ('Sofer de test', 1)"_s);
        for (int c = 1; c <= SharedCars; ++c) {
            cnc.execute(QStringLiteral("insert into Masini (SerialNumber, SoldKM, SoldLitri, KmParcursi, KmParcursiTotal, Id_firma) "
                                       "values ('B-%1-LOD', 10000, 0, 0, 0, 1)").arg(c));
            cnc.execute(QStringLiteral("insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, Prettotal) "
                                       "values (%1, '2008-01-01 00:00:00', 40, 10000, 200)").arg(c));
        }
    });
}

// One client: a data module on its own connection, in its own thread.
void client(const QString& baseDirectory, int seconds, quint32 seed, Tally& tally)
{
    // Each client has its own generator seeded by main from its index, so the sequence of choices
    // repeats from run to run even when the interleaving does not.
    QRandomGenerator random(seed);
    Tdm dm(baseDirectory);
    dm.DataModuleCreate();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // bounded(SharedCars) gives 0 to SharedCars - 1, so car ranges over 1 to SharedCars; what
        // picks one of the four branches below with equal chance.
        const int car = 1 + int(random.bounded(SharedCars));
        const int what = int(random.bounded(4));
        try {
            // The cars are refreshed each time so the other clients' saves are seen; a car that
            // cannot be located is counted as an other error.
            dm.adoCar->refresh();
            if (!dm.adoCar->locate(u"id"_s, car))
                throw ds::Error(u"car missing"_s);
            if (what == 0) {   // a new refuelling, recalculated
                dm.adoIstoric->refresh();
                dm.adoIstoric->last();
                // The new odometer is the last refuelling's plus 300 to 499 km, e.g. 10000 + 300 +
                // 57 = 10357, so it stays above the previous one.
                const int odometer = dm.field(u"adoIstoricKmTotal"_s).asInteger() + 300 + int(random.bounded(200));
                dm.adoIstoric->append();
                dm.field(u"adoIstoricDataAlimentarii"_s).setValue(QDateTime(QDate(2008, 2, 1), QTime(0, 0)));
                dm.field(u"adoIstoricCantitateComb"_s).setValue(30 + int(random.bounded(20)));
                dm.field(u"adoIstoricKmTotal"_s).setValue(odometer);
                dm.field(u"adoIstoricPrettotal"_s).setValue(QStringLiteral("%1.25").arg(150 + random.bounded(100)));
                dm.adoIstoric->post();
                {
                    std::lock_guard guard(tally.lock);
                    // The key is read after post, from the saved row, so the end check can look
                    // for it.
                    tally.saved.push_back({QStringLiteral("Istoric"), dm.field(u"adoIstoricEventID"_s).asInteger()});
                }
                // The insert and the recalculation count as two saves; if the recalculation
                // throws, only the first has been counted.
                ++tally.saves;
                consum::recalculeaza(dm);
                ++tally.saves;
            } else if (what == 1) {   // a change to a refuelling already there
                // Moves forward from the current row by a random count below the row count, then
                // changes only Nrbon.
                dm.adoIstoric->moveBy(int(random.bounded(dm.adoIstoric->recordCount())));
                dm.adoIstoric->edit();
                dm.field(u"adoIstoricNrbon"_s).setValue(QStringLiteral("N%1").arg(random.bounded(100000)));
                dm.adoIstoric->post();
                ++tally.saves;
            } else if (what == 2) {   // a new trip
                dm.adoCurse->append();
                dm.field(u"adoCurseDestinatia"_s).setValue(QStringLiteral("Oras %1").arg(random.bounded(20)));
                dm.field(u"adoCurseId_Sofer"_s).setValue(1);
                dm.field(u"adoCurseKmbordsfarsit"_s).setValue(int(random.bounded(100000)));
                dm.adoCurse->post();
                {
                    std::lock_guard guard(tally.lock);
                    tally.saved.push_back({QStringLiteral("IstoricCurse"), dm.field(u"adoCurseid"_s).asInteger()});
                }
                ++tally.saves;
            } else if (!dm.adoCurse->isEmpty()) {   // a change to a trip
                dm.adoCurse->moveBy(int(random.bounded(dm.adoCurse->recordCount())));
                dm.adoCurse->edit();
                dm.field(u"adoCurseKminterespersonal"_s).setValue(int(random.bounded(50)));
                dm.adoCurse->post();
                ++tally.saves;
            }
        } catch (const ds::RecordConflict&) {
            // A refused conflicting save is expected under this load and is counted apart from
            // errors.
            ++tally.conflicts;
        } catch (const ds::Error& error) {
            // Deadlocks are told apart only by the word "deadlock" in the error text.
            if (error.text().contains(QLatin1String("deadlock")))
                ++tally.deadlocks;
            else {
                ++tally.errors;
                std::lock_guard guard(tally.lock);
                if (tally.errorTexts.size() < 5)
                    tally.errorTexts << error.text();
            }
        }
        // Every iteration ends by cancelling all three datasets, also after an exception, so an
        // append or edit left open by a failed post does not carry into the next choice.
        for (ds::Dataset* d : {static_cast<ds::Dataset*>(dm.adoIstoric), static_cast<ds::Dataset*>(dm.adoCurse),
                               static_cast<ds::Dataset*>(dm.adoCar)})
            d->cancel();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Returns the word after the flag, or the fallback when the flag is missing or last; i > 0
    // skips the program name. E.g. "--clients 8" gives "8".
    auto option = [&args](const char* name, const QString& fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i > 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const QString url = option("--db", QString());
    const int clients = option("--clients", u"20"_s).toInt();
    const int seconds = option("--seconds", u"60"_s).toInt();
    if (url.isEmpty()) {
        std::fprintf(stderr, "usage: load_bench --db URL [--clients N] [--seconds S]\n");
        return 2;
    }
    try {
        // The schema is created before prepare inserts the starting data, and both finish before
        // any client starts.
        initDatabase(databaseFromArgument(url));
        prepare(url);
        QTemporaryDir base;
        QDir(base.path()).mkpath(u"db"_s);
        QFile conf(base.path() + u"/db/conexiune.conf"_s);
        if (!conf.open(QIODevice::WriteOnly))
            throw ds::Error(u"cannot write the connection file"_s);
        conf.write(url.toUtf8() + "\n");
        conf.close();

        Tally tally;
        std::vector<QThread*> threads;
        const auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < clients; ++c) {
            // The thread captures tally, base and seconds by reference, which holds because every
            // thread is joined below before they go out of scope. Seeds are 1000 + c.
            threads.push_back(QThread::create([&, c] { client(base.path() + u"/"_s, seconds, quint32(1000 + c), tally); }));
            threads.back()->start();
        }
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d clients, %.1f s, %d shared cars\n", clients, elapsed, SharedCars);
        std::printf("  saves: %ld (%.1f per second)\n", tally.saves.load(), double(tally.saves.load()) / elapsed);
        std::printf("  refused conflicting saves: %ld\n", tally.conflicts.load());
        std::printf("  deadlocks: %ld\n", tally.deadlocks.load());
        std::printf("  other errors: %ld\n", tally.errors.load());
        for (const QString& text : tally.errorTexts)
            std::printf("    %s\n", qPrintable(text));

        ds::Connection cnc;
        openDatabase(cnc, databaseFromArgument(url));
        QSqlQuery q(cnc.database());
        // Counts cars whose SoldLitri differs from the litres of their refuellings that have
        // KmParcursi, or whose KmParcursiTotal differs from the sum of KmParcursi; coalesce makes
        // a car with no matching refuellings compare against 0.
        ds::sql::prepare(q, u"select count(*) from Masini m where SoldLitri <> (select coalesce(sum(CantitateComb), 0) "
                            "from Istoric i where i.nrauto = m.id and i.KmParcursi is not null) or KmParcursiTotal <> "
                            "(select coalesce(sum(KmParcursi), 0) from Istoric i where i.nrauto = m.id)"_s);
        ds::sql::exec(q);
        q.next();
        const int wrongTotals = q.value(0).toInt();
        int missing = 0;
        // Each recorded insert must be found exactly once, looked up by the key column that
        // cnc.rowIdColumn gives for its table.
        for (const auto& [table, key] : tally.saved) {
            QSqlQuery row(cnc.database());
            ds::sql::prepare(row, QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, cnc.rowIdColumn(table)));
            row.addBindValue(key);
            ds::sql::exec(row);
            row.next();
            if (row.value(0).toInt() != 1)
                ++missing;
        }
        std::printf("  cars whose totals differ from the sums over their refuellings: %d of %d\n", wrongTotals, SharedCars);
        std::printf("  saved rows missing at the end: %d of %zu\n", missing, tally.saved.size());
        // Exit code 0 only when both checks pass; 1 otherwise or on a ds::Error; 2 on bad usage.
        return wrongTotals == 0 && missing == 0 ? 0 : 1;
    } catch (const ds::Error& error) {
        // Errors inside the clients are caught in their threads, so only setup and the end checks
        // reach here.
        std::fprintf(stderr, "load_bench failed: %s\n", qPrintable(error.text()));
        return 1;
    }
}
