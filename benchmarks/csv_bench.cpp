// odexctl import and export of a large fleet: writes the CSV files of 1,000 cars with 1,000,000
// refuellings, runs `odexctl import` into a new database and `odexctl export` out of it, and
// prints the time and the peak memory of each run (goals: import under 20 s and 300 MB, export
// under 10 s). Usage: csv_bench [DIRECTORY]  (default: a temporary directory, removed after).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Together these give 1,000,000 refuelling rows, with EventIDs 1 to 1,000,000.
constexpr int Cars = 1000;
constexpr int RefuellingsPerCar = 1000;

// Aborts the whole benchmark when the file cannot be opened or when fewer bytes than given are
// written.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Writes six CSV files with CRLF line ends. Every car belongs to firm 1, which also has the only
// driver. Only Masini and Istoric hold data; FisaMasina and IstoricCurse hold only their header
// lines, so the import also meets empty tables.
void writeFleet(const QDir& dir)
{
    write(dir.filePath(u"Firme.csv"_s), "ID,Denumire,Adresa,CUI,J,Sediu\r\n1,\"Transport Nord SRL\",Cluj,RO111,J12/1/2000,Cluj\r\n");
    write(dir.filePath(u"Soferi.csv"_s), "ID,Nume,Id_firma,CNP,Adresa,Telefon\r\n1,\"Popescu Ion\",1,1800101123456,Cluj,0740000001\r\n");
    QByteArray cars = "id,ProductName,Proprietar,CategoryID,SupplierID,SerialNumber,SoldKM,SoldLitri,KmParcursi,Combustibil,"
                      "Activa,Ultimaincarcare,Comentariu,An,Comentariu1,Telefon,KmParcursiTotal,Id_firma\r\n";
    // Serials differ per car (CJ-1-ABC to CJ-1000-ABC); every other field is the same for each
    // car.
    for (int c = 1; c <= Cars; ++c)
        cars += QByteArray::number(c) + ",Dacia Logan,\"Transport Nord SRL\",,,CJ-" + QByteArray::number(c) +
                "-ABC,100000,45000,500,45,1,2008-03-05 00:00:00,,2006,,0740000001,500000,1\r\n";
    write(dir.filePath(u"Masini.csv"_s), cars);
    QFile refuellings(dir.filePath(u"Istoric.csv"_s));
    if (!refuellings.open(QIODevice::WriteOnly))
        qFatal("cannot write Istoric.csv");
    refuellings.write("EventID,nrauto,DataAlimentarii,CantitateComb,KmTotal,KmParcursi,Prettotal,Pretpeunitate,Nrbon,"
                      "Consum100,Lei100,Raport,TipComb\r\n");
    // The Istoric rows are built in memory and written in pieces, so the generator never holds the
    // whole file.
    QByteArray chunk;
    qint64 id = 0;
    for (int c = 1; c <= Cars; ++c) {
        for (int r = 0; r < RefuellingsPerCar; ++r) {
            ++id;
            // One refuelling every three days from 2004-01-01; r = 999 falls 2,997 days later.
            const QDate day = QDate(2004, 1, 1).addDays(r * 3);
            // The odometer grows by 600 per row, which matches KmParcursi = 600. The receipt
            // number repeats the global id, for example BF 1234.
            chunk += QByteArray::number(id) + ',' + QByteArray::number(c) + ',' + day.toString(u"yyyy-MM-dd"_s).toLatin1() +
                     " 08:30:00,45," + QByteArray::number(10000 + r * 600) + ",600,306.4500,6.8100,BF " +
                     QByteArray::number(id) + ",7.5,51.0800,6.81,M\r\n";
        }
        // Checked only after a whole car (about 130 bytes × 1,000 rows), so a piece is flushed
        // once it passes 4,194,304 bytes.
        if (chunk.size() > (1 << 22)) {
            refuellings.write(chunk);
            chunk.clear();
        }
    }
    // Whatever is left after the last car, possibly nothing.
    refuellings.write(chunk);
    write(dir.filePath(u"FisaMasina.csv"_s), "id,id_masina,Descriere,Datain,Dataout,Reparatii,Costuri,NumeService,Numetehnician,Asigurari\r\n");
    write(dir.filePath(u"IstoricCurse.csv"_s), "id,Id_masina,Id_Sofer,Destinatia,Data,Inceputulactivitatii,Kmbordstart,"
                                            "Sfarsitulactivitatii,Kmbordsfarsit,Kminterespersonal\r\n");
}

// Runs odexctl with the arguments; prints its wall time and peak resident memory.
void measure(const char* what, const QStringList& arguments)
{
    // The tool is expected in the same directory as this benchmark.
    const QString program = QCoreApplication::applicationDirPath() + u"/odexctl"_s;
    QElapsedTimer timer;
    timer.start();
    // Flushed before fork(), so text still buffered is not printed a second time by the child.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        // The child's own output is discarded so it does not mix with the figures.
        std::freopen("/dev/null", "w", stdout);
        // bytes owns the strings that argv points into; both live until execv replaces the
        // process, and argv ends in the null that execv needs.
        QList<QByteArray> bytes{program.toLocal8Bit()};
        for (const QString& a : arguments)
            bytes << a.toLocal8Bit();
        QList<char*> argv;
        for (QByteArray& b : bytes)
            argv << b.data();
        argv << nullptr;
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the handlers and destructors copied from the
        // parent, and 127 then appears as the exit code.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource usage; ru_maxrss is in kilobytes on Linux, so for
    // example 204,800 prints as 200.0 MB.
    wait4(child, &status, 0, &usage);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Processor time beside the wall time: on a busy machine the wall time says little.
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%-40s %7.2f s wall  %7.2f s processor  %7.1f MB peak  (exit %d)\n", what, seconds, cpu,
                double(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    // An optional directory argument keeps the files. Otherwise the temporary directory is used
    // and is removed when scratch goes out of scope.
    const QDir dir(app.arguments().size() > 1 ? app.arguments()[1] : scratch.path());
    dir.mkpath(u"csv"_s);
    const QDir csv(dir.filePath(u"csv"_s));
    QElapsedTimer timer;
    timer.start();
    writeFleet(csv);
    std::printf("%d cars, %d refuellings written as CSV in %.2f s (%.0f MB)\n", Cars, Cars * RefuellingsPerCar,
                double(timer.nsecsElapsed()) / 1e9, double(QFileInfo(csv.filePath(u"Istoric.csv"_s)).size()) / 1e6);
    const QString db = dir.filePath(u"bench.sqlite"_s);
    // Removed so that init-db always starts from a new file.
    QFile::remove(db);
    // Order matters: init-db creates the database that import fills and export then reads.
    measure("odexctl init-db", {u"init-db"_s, u"--db"_s, db});
    measure("odexctl import (goal < 20 s, < 300 MB)", {u"import"_s, csv.path(), u"--db"_s, db});
    measure("odexctl export (goal < 10 s)", {u"export"_s, dir.filePath(u"out"_s), u"--db"_s, db});
    return 0;
}
