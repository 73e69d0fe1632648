/*
 * Writes the tables of the chosen database as CSV files into one directory and lists each file
 * with its row count. Only the connection is opened, not the datasets, because the writer works on
 * the connection's database.
 */
#include "arguments.h"
#include "commands.h"
#include "database.h"

#include <data/dm.h>
#include <data/fleetexport.h>

#include <QDir>
#include <QTextStream>

const char exportHelp[] =
    "Folosire: odexctl export DIRECTOR [--db FISIER|URL]\n\n"
    "Scrie tabelele in DIRECTOR (creat cand lipseste) ca fisiere CSV cu numele tabelelor: Firme.csv,\n"
    "Soferi.csv, Masini.csv, Istoric.csv, FisaMasina.csv, IstoricCurse.csv, Termene.csv. UTF-8, un rand\n"
    "de antet cu numele coloanelor, ghilimele dupa RFC 4180, datele ca aaaa-ll-zz hh:mm:ss, numerele\n"
    "cu punct zecimal, sumele de bani cu patru zecimale. Fisierele apar toate odata, la sfarsit.\n";

// odexctl export DIR: the tables as CSV files.
int exportCommand(const QStringList& arguments)
{
    const Arguments a = parseArguments(arguments, {QStringLiteral("--db")}, {}, 1, 1);
    const QString directory = a.positional.first();
    // Exactly one positional argument, the target directory, is required.
    const std::unique_ptr<Tdm> dataModule = openDataModule(odexctlDatabase(a.value(QStringLiteral("--db"))), Datasets::Closed);
    const auto written = fleetexport::write(dataModule->cnc.database(), directory);
    QTextStream out(stdout);
    // Each entry pairs a table name with its row count. The path shown is the directory joined
    // with that name plus ".csv".
    for (const auto& table : written)
        out << QDir(directory).filePath(table.first + QStringLiteral(".csv")) << ": " << table.second << " randuri\n";
    return 0;
}
