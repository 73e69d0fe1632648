/*
 * Fills a database with the demonstration fleet built from a seed and an end day. All options are
 * checked before any database is touched, so a bad --seed or --until stops with a usage error and
 * changes nothing. Next a missing database file is created, and the data module is opened with its
 * datasets. The fleet is then written, and the car and firm datasets are refreshed so that their
 * row counts can be reported.
 */
#include "arguments.h"
#include "commands.h"
#include "database.h"

#include <data/demofleet.h>
#include <data/dm.h>
#include <data/schema.h>

#include <QDate>
#include <QFileInfo>
#include <QTextStream>

const char demoDataHelp[] =
    "Folosire: odexctl demo-data [--db FISIER|URL] [--seed N] [--until aaaa-ll-zz]\n\n"
    "Umple o baza de date fara masini cu o flota demonstrativa: doua firme cu cate trei soferi,\n"
    "douasprezece masini de marci si combustibili diferiti si, pe cei doi ani care se incheie in\n"
    "ziua --until (implicit azi), cursele, alimentarile cu consumul calculat de program si fisele\n"
    "de service, apoi termenele masinilor (asigurari, ITP, rovinieta, revizii), unele depasite sau\n"
    "aproape de acea zi. Aceeasi samanta (--seed, implicit 1) si aceeasi zi dau aceeasi flota. Baza de date\n"
    "se creeaza cand lipseste (o baza PostgreSQL se pregateste intai cu init-db); o baza care are\n"
    "masini este refuzata.\n";

// odexctl demo-data: the demonstration fleet in an empty database.
int demoDataCommand(const QStringList& arguments)
{
    // Only --db, --seed and --until are taken, each with a value, and no positional argument is
    // allowed.
    const Arguments a = parseArguments(arguments, {QStringLiteral("--db"), QStringLiteral("--seed"), QStringLiteral("--until")},
                                       {}, 0, 0);
    bool seedOk = true;
    // QString::toUInt fails on text such as "abc" or "-3", which leaves seedOk false. Without
    // --seed the seed is 1.
    const quint32 seed = a.values.contains(QStringLiteral("--seed")) ? a.value(QStringLiteral("--seed")).toUInt(&seedOk) : 1;
    if (!seedOk)
        throw UsageError{QStringLiteral("--seed cere un numar intreg pozitiv, nu \"%1\"").arg(a.value(QStringLiteral("--seed")))};
    QDate until = QDate::currentDate();
    if (a.values.contains(QStringLiteral("--until"))) {
        // The date must match yyyy-MM-dd exactly. Text that does not parse gives an invalid QDate,
        // which is refused below.
        until = QDate::fromString(a.value(QStringLiteral("--until")), QStringLiteral("yyyy-MM-dd"));
        if (!until.isValid())
            throw UsageError{QStringLiteral("--until cere o data aaaa-ll-zz, nu \"%1\"").arg(a.value(QStringLiteral("--until")))};
    }

    const DatabaseLocation database = odexctlDatabase(a.value(QStringLiteral("--db")));
    QTextStream err(stderr);
    // Only a file location is created here. A PostgreSQL location is passed straight on and must
    // already hold the tables.
    if (!database.isServer() && !QFileInfo::exists(database.where)) {
        createDatabase(database.where);
        err << "Baza de date nu exista; a fost creata: " << database.where << "\n";
    }
    // Datasets::Open is used because the fleet is written through the data module and its
    // datasets.
    const std::unique_ptr<Tdm> dm = openDataModule(database, Datasets::Open);
    demofleet::fill(*dm, seed, until);
    // Both datasets are refreshed before their record counts are printed, so the counts are read
    // after the fill.
    dm->adoCar->refresh();
    dm->adoFirma->refresh();
    QTextStream(stdout) << "Flota demonstrativa (samanta " << seed << ", pana la " << until.toString(Qt::ISODate)
                        << ") a fost scrisa in " << database.where << ": " << dm->adoCar->recordCount()
                        << " masini, " << dm->adoFirma->recordCount() << " firme.\n";
    return 0;
}
