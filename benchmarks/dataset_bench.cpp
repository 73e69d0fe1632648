// Timings of the data-access layer over a generated fleet: 1,000 cars with 1,000 refuellings
// each (1,000,000 rows, interleaved as they would be entered), plus 10,000 cars for the filter.
// The database is made in a temporary directory and removed at exit; "--db FILE" keeps it in
// FILE instead and reuses it when it exists (for repeated runs and profiling). "--pg URL" runs
// the same figures on a PostgreSQL database (generated there when it has no fleet yet) beside a
// bare libpq loop.
#include <dataset/connection.h>
#include <dataset/datasource.h>
#include <dataset/error.h>
#include <dataset/tabledataset.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#ifdef ODEX_BENCH_SQLITE_C
#include <sqlite3.h>
#endif
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace {

// Cars × RefuellingsPerCar = 1,000,000 rows in the main database. FilterCars sizes the separate
// database used for the filter figure.
constexpr int Cars = 1000;
constexpr int RefuellingsPerCar = 1000;
constexpr int FilterCars = 10000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    // Milliseconds as a double, so figures below one millisecond keep their fraction.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread: on a machine shared with other work, wall-clock figures mostly
// measure waiting for a core; CPU time is the work itself (file reads from the OS cache included).
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // For example, 2 s and 500,000 ns give 2000.5 ms.
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// All values in milliseconds: the median, fastest and slowest wall times, and the median CPU time.
struct Stats {
    double median = 0, min = 0, max = 0;
    double cpuMedian = 0;
};

// Runs work `runs` times and sorts the wall and CPU times separately, so the two medians can come
// from different runs. The median is the element at size/2: the middle one for the odd counts used
// here, for example index 10 of 21. runs must be at least 1.
Stats measure(int runs, const std::function<void()>& work)
{
    std::vector<double> t, cpu;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        // The CPU clock is read inside the wall-clock window, so both cover the same work.
        const double cpuStart = threadCpuMs();
        work();
        cpu.push_back(threadCpuMs() - cpuStart);
        t.push_back(msSince(start));
    }
    std::sort(t.begin(), t.end());
    std::sort(cpu.begin(), cpu.end());
    return {t[t.size() / 2], t.front(), t.back(), cpu[cpu.size() / 2]};
}

void print(const char* what, const Stats& s)
{
    std::printf("  %-58s cpu %7.3f ms | wall median %7.3f ms (min %.3f, max %.3f)\n", what, s.cpuMedian, s.median,
                s.min, s.max);
}

QStringList schemaStatements()
{
    // The path is fixed when the benchmark is built, from the source tree.
    QFile file(QStringLiteral(ODEX_SOURCE_DIR "/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ds::Error(QStringLiteral("cannot read data/schema.sql"));
    QString script;
    // Everything after "--" on a line is dropped, and the script is then split at every ';'. The
    // schema must therefore hold neither sequence inside a literal.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const int comment = int(line.indexOf(QLatin1String("--")));
        script += (comment < 0 ? line : line.left(comment)) + u'\n';
    }
    QStringList out;
    for (const QString& part : script.split(u';'))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

void check(bool ok, QSqlQuery& q)
{
    // Turns a failed query into the ds::Error that main reports.
    if (!ok)
        throw ds::Error(q.lastError().text());
}

// Makes the database with `cars` cars and `perCar` refuellings each, in one transaction.
void generate(const QString& path, int cars, int perCar)
{
    // A named connection, so it does not touch the default one. The inner block destroys db and
    // the queries before removeDatabase is called, because Qt needs a connection to be unused
    // before it is removed.
    const QString name = QStringLiteral("bench-generate");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw ds::Error(db.lastError().text());
        QSqlQuery q(db);
        for (const QString& s : schemaStatements())
            check(q.exec(s), q);
        // Skips waiting for the disk on each write, on this connection only; the file is a
        // throwaway.
        check(q.exec(QStringLiteral("PRAGMA synchronous=OFF")), q);
        // One transaction for all inserts; without it each insert would be committed on its own.
        db.transaction();
        QSqlQuery car(db);
        check(car.prepare(QStringLiteral("INSERT INTO Masini(SerialNumber, ProductName, KmParcursi) VALUES (?, ?, ?)")), car);
        for (int c = 1; c <= cars; ++c) {
            // Padded to five digits: car 42 gets B-00042-XYZ. The id is left to the database.
            car.bindValue(0, QStringLiteral("B-%1-XYZ").arg(c, 5, 10, QLatin1Char('0')));
            car.bindValue(1, QStringLiteral("Dacia Logan"));
            car.bindValue(2, c);
            check(car.exec(), car);
        }
        QSqlQuery ref(db);
        check(ref.prepare(QStringLiteral(
                  "INSERT INTO Istoric(nrauto, DataAlimentarii, CantitateComb, KmTotal, KmParcursi, Prettotal,"
                  " Pretpeunitate, Nrbon, Consum100, Lei100, Raport, TipComb) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")),
              ref);
        const QDateTime start(QDate(2000, 1, 1), QTime(8, 0));
        // The outer loop is over rounds and the inner one over cars, so the rows are interleaved:
        // one car's refuellings sit 1,000 rows apart, as they would after real entry. Each round
        // is 7 hours later, so k = 1 gives 2000-01-01 15:00:00.
        for (int k = 0; k < perCar; ++k) {
            const QString date = start.addSecs(qint64(k) * 3600 * 7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            for (int c = 1; c <= cars; ++c) {
                ref.bindValue(0, c);
                ref.bindValue(1, date);
                ref.bindValue(2, 40 + (k % 10));
                // The odometer rises by 450 per round, which matches KmParcursi = 450.
                ref.bindValue(3, 10000 + k * 450);
                ref.bindValue(4, 450);
                ref.bindValue(5, 245.5 + (k % 7));
                ref.bindValue(6, 6.12);
                ref.bindValue(7, QStringLiteral("BON%1").arg(k));
                ref.bindValue(8, 8.98);
                ref.bindValue(9, 54.55);
                ref.bindValue(10, 6.07);
                ref.bindValue(11, QStringLiteral("B"));
                check(ref.exec(), ref);
            }
        }
        db.commit();
    }
    // Reached only after the block above has released every handle on the connection.
    QSqlDatabase::removeDatabase(name);
}

ds::FieldDef def(const QString& name, ds::FieldType type, int size = 0)
{
    // size stays 0 for the types that carry no length.
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// 13 fields in the same order as RefuellingColumns. EventID is the table's auto-increment key.
QList<ds::FieldDef> refuellingFields()
{
    using T = ds::FieldType;
    return {def(u"DataAlimentarii"_s, T::DateTime), def(u"CantitateComb"_s, T::Integer), def(u"KmTotal"_s, T::Integer),
            def(u"KmParcursi"_s, T::Integer), def(u"Prettotal"_s, T::Currency), def(u"Pretpeunitate"_s, T::Currency),
            def(u"Nrbon"_s, T::Text, 50), def(u"EventID"_s, T::AutoInc), def(u"Consum100"_s, T::Float),
            def(u"Lei100"_s, T::Currency), def(u"Raport"_s, T::Float), def(u"nrauto"_s, T::Integer), def(u"TipComb"_s, T::Text, 1)};
}

QList<ds::FieldDef> carFields()
{
    using T = ds::FieldType;
    return {def(u"id"_s, T::AutoInc), def(u"ProductName"_s, T::Text, 50), def(u"SerialNumber"_s, T::Text, 15),
            def(u"KmParcursi"_s, T::Integer)};
}

// The 13 columns selected by the bare loops; with rowid or eventid in front, each row has 14
// values, which is why those loops read 14 columns.
const char* RefuellingColumns = "DataAlimentarii, CantitateComb, KmTotal, KmParcursi, Prettotal, Pretpeunitate, Nrbon,"
                                " EventID, Consum100, Lei100, Raport, nrauto, TipComb";

// The PostgreSQL schema's statements (a function body between $$ is one statement).
QStringList postgresSchema()
{
    QFile file(QStringLiteral(ODEX_SOURCE_DIR "/data/schema_pg.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ds::Error(QStringLiteral("cannot read data/schema_pg.sql"));
    QString script;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const int comment = int(line.indexOf(QLatin1String("--")));
        script += (comment < 0 ? line : line.left(comment)) + u'\n';
    }
    QStringList out;
    QString current;
    bool body = false;
    for (int i = 0; i < script.size(); ++i) {
        if (script.mid(i, 2) == QLatin1String("$$")) {
            body = !body;
            current += QStringLiteral("$$");
            // Skips the second '$' of the pair, which has already been copied.
            ++i;
        } else if (script[i] == u';' && !body) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += script[i];
        }
    }
    return out;
}

// The same figures on a PostgreSQL database (an empty one: the fleet is generated on the
// server), over the connection given (a local socket for the figures that matter).
void runPostgres(const QString& url)
{
    ds::Connection cnc;
    cnc.openServer(url);
    {
        QSqlQuery q(cnc.database());
        // The fleet is generated only when the count is not exactly 1,000,000, including when the
        // table does not exist yet and the query fails.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM istoric")) || !q.next() || q.value(0).toInt() != Cars * RefuellingsPerCar) {
            std::printf("Generating %d cars and %d refuellings on the server ...\n", Cars, Cars * RefuellingsPerCar);
            const auto start = Clock::now();
            for (const QString& statement : postgresSchema())
                cnc.execute(statement);
            // The table's user-defined triggers are switched off for the bulk insert and switched
            // on again right after it.
            cnc.execute(QStringLiteral("ALTER TABLE istoric DISABLE TRIGGER USER"));
            cnc.execute(QStringLiteral("INSERT INTO Masini (SerialNumber, ProductName, KmParcursi) "
                                       "SELECT 'B-' || lpad(c::text, 5, '0') || '-XYZ', 'Dacia Logan', c FROM generate_series(1, %1) c").arg(Cars));
            // The cross join ordered by k and then c gives the same interleaved order and values
            // as the SQLite generator, so both backends are measured on the same data.
            cnc.execute(QStringLiteral(
                "INSERT INTO Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, KmParcursi, Prettotal, Pretpeunitate, "
                "Nrbon, Consum100, Lei100, Raport, TipComb) "
                "SELECT c, timestamp '2000-01-01 08:00' + k * interval '7 hours', 40 + k % 10, 10000 + k * 450, 450, "
                "245.5 + k % 7, 6.12, 'BON' || k, 8.98, 54.55, 6.07, 'B' "
                "FROM generate_series(0, %1) k, generate_series(1, %2) c ORDER BY k, c").arg(RefuellingsPerCar - 1).arg(Cars));
            cnc.execute(QStringLiteral("ALTER TABLE istoric ENABLE TRIGGER USER"));
            // Gathers the planner's statistics after the bulk load, before the timed queries.
            cnc.execute(QStringLiteral("ANALYZE"));
            std::printf("  generated in %.1f s\n\n", msSince(start) / 1000.0);
        }
    }
    // Car 500, from the middle of the fleet.
    const int car = Cars / 2;
    // $1 is libpq's parameter sign. eventid stands where SQLite uses rowid, giving 14 columns.
    const QByteArray select = QStringLiteral("SELECT eventid, %1 FROM istoric WHERE nrauto = $1 ORDER BY eventid")
                                  .arg(QLatin1String(RefuellingColumns)).toUtf8();
    std::printf("PostgreSQL: opening the refuellings of one car (%d rows, 13 fields):\n", RefuellingsPerCar);
    // A separate bare connection gives the baseline without the dataset layer.
    PGconn* raw = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(raw) != CONNECTION_OK)
        throw ds::Error(QString::fromUtf8(PQerrorMessage(raw)));
    const QByteArray carText = QByteArray::number(car);
    const char* values[] = {carText.constData()};
    const Stats bareC = measure(21, [&] {
        // Results arrive as text (format 0). Adding up every value's length makes the loop touch
        // all 14 columns of each row.
        PGresult* r = PQexecParams(raw, select.constData(), 1, nullptr, values, nullptr, nullptr, 0);
        long long sink = 0;
        const int n = PQntuples(r);
        for (int row = 0; row < n; ++row)
            for (int i = 0; i < 14; ++i)
                sink += PQgetlength(r, row, i);
        PQclear(r);
        // A result with the wrong count, or one with nothing read, stops the benchmark instead of
        // giving a false fast figure.
        if (n != RefuellingsPerCar || sink == 0)
            throw ds::Error(QStringLiteral("wrong row count"));
    });
    PQfinish(raw);
    print("bare libpq loop (PQexecParams, text values)", bareC);
    // The master dataset on Masini is placed on car 500; dsCars is the link through which a detail
    // follows it.
    ds::TableDataset cars(cnc, QStringLiteral("adoCar"), QStringLiteral("Masini"), carFields());
    cars.open();
    cars.locate(QStringLiteral("id"), car);
    ds::DataSource dsCars(&cars);
    // Each run builds and opens a new detail dataset, so the figure includes construction, the
    // query and loading 1,000 typed rows.
    const Stats open = measure(21, [&] {
        ds::TableDataset refuellings(cnc, QStringLiteral("adoIstoric"), QStringLiteral("Istoric"), refuellingFields());
        refuellings.setMaster(&dsCars, QStringLiteral("nrauto"), QStringLiteral("id"));
        refuellings.open();
        if (refuellings.recordCount() != RefuellingsPerCar)
            throw ds::Error(QStringLiteral("wrong row count"));
    });
    print("detail table dataset open (typed values in memory)", open);
    // Ratios of the medians; below 1.0 means the dataset beat the bare loop.
    std::printf("  ratio dataset / libpq loop: %.2fx cpu, %.2fx wall   (goal: within 3x)\n",
                open.cpuMedian / bareC.cpuMedian, open.median / bareC.median);
    ds::TableDataset refuellings(cnc, QStringLiteral("adoIstoric"), QStringLiteral("Istoric"), refuellingFields());
    refuellings.setMaster(&dsCars, QStringLiteral("nrauto"), QStringLiteral("id"));
    refuellings.open();
    // Starts at the first car, so the 101 next() calls reach the 102nd car. Every car passed has
    // 1,000 refuellings, which the check inside depends on.
    cars.first();
    const Stats move = measure(101, [&] {
        cars.next();
        if (refuellings.recordCount() != RefuellingsPerCar)
            throw ds::Error(QStringLiteral("detail did not follow"));
    });
    print("adoCar.next() with the detail re-read (goal: under 20 ms)", move);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir dir;
        const QStringList args = app.arguments();
        // Index 0 is the program itself, so only a later "--pg" that has a value after it counts.
        // It is checked before "--db" and, when present, is the only thing that runs.
        const int pgArg = int(args.indexOf(QStringLiteral("--pg")));
        if (pgArg > 0 && pgArg + 1 < args.size()) {
            runPostgres(args[pgArg + 1]);
            return 0;
        }
        const int dbArg = int(args.indexOf(QStringLiteral("--db")));
        // Only a path given with --db outlives the run; the default lies in dir and is removed
        // with it.
        const QString path = dbArg > 0 && dbArg + 1 < args.size() ? args[dbArg + 1] : dir.filePath(QStringLiteral("bench.sqlite"));
        // An existing file is reused as it is; its contents are not checked until the row counts
        // below.
        if (!QFile::exists(path)) {
            std::printf("Generating %d cars and %d refuellings in %s ...\n", Cars, Cars * RefuellingsPerCar, qPrintable(path));
            const auto start = Clock::now();
            generate(path, Cars, RefuellingsPerCar);
            std::printf("  generated in %.1f s\n\n", msSince(start) / 1000.0);
        }

        ds::Connection cnc;
        cnc.open(path);
        const int car = Cars / 2;

        std::printf("Opening the refuellings of one car (%d rows, 13 fields):\n", RefuellingsPerCar);
        const Stats bareQt = measure(21, [&] {
            QSqlQuery q(cnc.database());
            // Forward-only lets the driver drop each row once it is read instead of keeping it for
            // scrolling back.
            q.setForwardOnly(true);
            // The prepare is inside the timed work, as the dataset's open also prepares its query.
            q.prepare(QStringLiteral("SELECT rowid, %1 FROM Istoric WHERE nrauto = ? ORDER BY rowid").arg(QLatin1String(RefuellingColumns)));
            q.bindValue(0, car);
            q.exec();
            std::vector<QList<QVariant>> rows;
            while (q.next()) {
                QList<QVariant> values;
                values.reserve(14);
                for (int i = 0; i < 14; ++i)
                    values.append(q.value(i));
                rows.push_back(std::move(values));
            }
            if (rows.size() != std::size_t(RefuellingsPerCar))
                throw ds::Error(QStringLiteral("wrong row count"));
        });
        print("bare QSqlQuery loop (values as QVariant)", bareQt);
#ifdef ODEX_BENCH_SQLITE_C
        sqlite3* raw = nullptr;
        // Read-only opening of the same file as the Qt connection.
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const Stats bareC = measure(21, [&] {
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM Istoric WHERE nrauto = ? ORDER BY rowid")
                                       .arg(QLatin1String(RefuellingColumns)).toUtf8();
            sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
            sqlite3_bind_int(st, 1, car);
            long long sink = 0;
            int n = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++n;
                for (int i = 0; i < 14; ++i) {
                    // Text columns count by length and all others by their value read as an
                    // integer, so every column is read.
                    if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                        sink += sqlite3_column_bytes(st, i);
                    else
                        sink += sqlite3_column_int64(st, i);
                }
            }
            sqlite3_finalize(st);
            if (n != RefuellingsPerCar || sink == 0)
                throw ds::Error(QStringLiteral("wrong row count"));
        });
        sqlite3_close(raw);
        print("bare sqlite3 C statement loop", bareC);
#endif
        ds::TableDataset cars(cnc, QStringLiteral("adoCar"), QStringLiteral("Masini"), carFields());
        cars.open();
        cars.locate(QStringLiteral("id"), car);
        ds::DataSource dsCars(&cars);
        const Stats open = measure(21, [&] {
            ds::TableDataset refuellings(cnc, QStringLiteral("adoIstoric"), QStringLiteral("Istoric"), refuellingFields());
            refuellings.setMaster(&dsCars, QStringLiteral("nrauto"), QStringLiteral("id"));
            refuellings.open();
            if (refuellings.recordCount() != RefuellingsPerCar)
                throw ds::Error(QStringLiteral("wrong row count"));
        });
        print("detail table dataset open (typed values in memory)", open);
        std::printf("  ratio dataset / QSqlQuery loop: %.2fx cpu, %.2fx wall\n", open.cpuMedian / bareQt.cpuMedian,
                    open.median / bareQt.median);
#ifdef ODEX_BENCH_SQLITE_C
        std::printf("  ratio dataset / sqlite3 C loop: %.2fx cpu, %.2fx wall   (goal: within 3x)\n",
                    open.cpuMedian / bareC.cpuMedian, open.median / bareC.median);
#endif

        std::printf("\nMoving the current car so that its refuellings follow (%d rows each):\n", RefuellingsPerCar);
        // One detail dataset stays open through all runs; it is the master's next() alone that
        // makes it re-read its rows.
        ds::TableDataset refuellings(cnc, QStringLiteral("adoIstoric"), QStringLiteral("Istoric"), refuellingFields());
        refuellings.setMaster(&dsCars, QStringLiteral("nrauto"), QStringLiteral("id"));
        refuellings.open();
        cars.first();
        const Stats move = measure(101, [&] {
            cars.next();
            if (refuellings.recordCount() != RefuellingsPerCar)
                throw ds::Error(QStringLiteral("detail did not follow"));
        });
        print("adoCar.next() with the detail re-read (goal: under 10 ms)", move);

        std::printf("\nThe like filter over %d cars:\n", FilterCars);
        const QString carPath = dir.filePath(QStringLiteral("cars.sqlite"));
        // With zero refuellings per car this builds only Masini, with 10,000 cars; it always goes
        // into the temporary directory, even with --db.
        generate(carPath, FilterCars, 0);
        ds::Connection cnc2;
        cnc2.open(carPath);
        ds::TableDataset many(cnc2, QStringLiteral("adoCar"), QStringLiteral("Masini"), carFields());
        many.open();
        int matched = 0;
        // k++ % 5 cycles through these five texts, so 25 runs use each one five times.
        const QStringList typed = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("xyz"), QStringLiteral("B-09999")};
        int k = 0;
        const Stats filter = measure(25, [&] {
            // The typed text is wrapped in '*' on both sides, so a serial matches when it holds
            // the text anywhere.
            many.setFilter(QStringLiteral("SERIALNUMBER like *%1*").arg(typed[k++ % typed.size()]));
            many.setFiltered(true);
            // The counts are summed so each filter's result is used and printed below.
            matched += many.recordCount();
        });
        print("setFilter(\"SERIALNUMBER like *text*\") + re-filter", filter);
        std::printf("  (rows matched over all runs: %d)\n", matched);
    } catch (const ds::Error& e) {
        // Any ds::Error from generation, the checks or the datasets ends the run with exit code 1.
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
