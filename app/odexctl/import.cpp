/*
 * Reads the tables back from a directory of CSV files into the chosen database, or only checks
 * them when --dry-run is given. The command line becomes a fleetimport::Options, the data module
 * is opened without its datasets, and the reader receives its connection. The result is either a
 * list of problems, printed to stderr with exit status 1, or a row count per table, printed to
 * stdout and summed.
 */
#include "arguments.h"
#include "commands.h"
#include "database.h"

#include <data/dm.h>
#include <data/fleetimport.h>

#include <QTextStream>

const char importHelp[] =
    "Folosire: odexctl import DIRECTOR [--db FISIER|URL] [--dry-run] [--append] [--encoding NUME]\n\n"
    "Citeste tabelele din fisierele CSV ale directorului (Firme.csv, Soferi.csv, Masini.csv,\n"
    "Istoric.csv, FisaMasina.csv, IstoricCurse.csv si, daca exista, Termene.csv), asa cum le scrie\n"
    "`odexctl export` sau cum le scrie\n"
    "mdb-export pentru tabelele unei baze Access baza.mdb:\n"
    "  for t in Firme Soferi Masini Istoric FisaMasina IstoricCurse; do\n"
    "      mdb-export baza.mdb $t > $t.csv; done\n"
    "Numele coloanelor in orice fel de litere; datele aaaa-ll-zz hh:mm:ss sau ll/zz/aa hh:mm:ss;\n"
    "valorile da/nu 0/1 sau true/false; UTF-8 (cu sau fara BOM) sau Windows-1250, gasit singur sau\n"
    "dat cu --encoding (utf-8, windows-1250, latin1); randuri terminate cu LF sau CRLF.\n\n"
    "Fiecare valoare este verificata ca in ferestrele programului; fiecare valoare gresita apare ca\n"
    "FISIER:LINIE:COLOANA: motiv (COLOANA este a cata valoare din rand). Nu se scrie nimic decat daca\n"
    "totul este corect, si atunci totul intr-o singura tranzactie. Cheile se pastreaza. O baza care\n"
    "are deja inregistrari este refuzata, afara de --append: randurile citite primesc chei noi si\n"
    "legaturile dintre ele se rescriu. --dry-run doar verifica.\n";

// odexctl import DIR: the tables read back from CSV files.
int importCommand(const QStringList& arguments)
{
    // The directory is the single required positional argument. --db and --encoding take values,
    // while --dry-run and --append are bare flags.
    const Arguments a = parseArguments(arguments, {QStringLiteral("--db"), QStringLiteral("--encoding")},
                                       {QStringLiteral("--dry-run"), QStringLiteral("--append")}, 1, 1);
    fleetimport::Options options;
    options.dryRun = a.flag(QStringLiteral("--dry-run"));
    options.append = a.flag(QStringLiteral("--append"));
    if (a.values.contains(QStringLiteral("--encoding"))) {
        // An unknown name gives an empty encoding and is refused as a usage error. Without
        // --encoding the option keeps its default, and the reader finds the encoding itself.
        options.encoding = csv::encodingByName(a.value(QStringLiteral("--encoding")));
        if (!options.encoding)
            throw UsageError{QStringLiteral("codificare necunoscuta: %1 (se pot da utf-8, windows-1250, latin1)")
                                 .arg(a.value(QStringLiteral("--encoding")))};
    }
    const DatabaseLocation database = odexctlDatabase(a.value(QStringLiteral("--db")));
    const std::unique_ptr<Tdm> dataModule = openDataModule(database, Datasets::Closed);
    // The reader both checks the rows and writes them. Its result carries either problems or
    // per-table row counts.
    const fleetimport::Result result = fleetimport::read(dataModule->cnc, a.positional.first(), options);

    QTextStream err(stderr);
    for (const fleetimport::Problem& problem : result.problems)
        err << problem.text() << "\n";
    // Any problem means nothing was written, so the database is named as unchanged. For example,
    // three problems print "3 probleme".
    if (!result.problems.isEmpty()) {
        err << result.problems.size() << (result.problems.size() == 1 ? " problema" : " probleme")
            << "; baza de date " << database.where << " nu a fost modificata.\n";
        return 1;
    }
    QTextStream out(stdout);
    // The per-table counts are summed into a 64-bit total for the closing line.
    qint64 total = 0;
    for (const auto& table : result.rows) {
        out << table.first << ": " << table.second << " randuri\n";
        total += table.second;
    }
    // With --dry-run the rows were only checked, so the total is reported as verified rather than
    // as written.
    if (options.dryRun)
        out << "Verificare fara greseli (" << total << " randuri); nu s-a scris nimic (--dry-run).\n";
    else
        out << total << " randuri au fost scrise in " << database.where << ".\n";
    return 0;
}
