#include "arguments.h"
#include "commands.h"
#include "database.h"

#include <data/schema.h>
#include <data/schemaversion.h>

#include <dataset/connection.h>

#include <QTextStream>

const char initDbHelp[] =
    "Folosire: odexctl init-db [--db FISIER|URL]\n\n"
    "Creeaza cele sase tabele din schema programului: intr-un fisier nou (fara --db, fisierul\n"
    "db/baza.sqlite langa odexctl; un fisier care exista nu este atins) sau intr-o baza PostgreSQL\n"
    "goala (una care are deja vreuna din tabele este refuzata).\n";

const char upgradeDbHelp[] =
    "Folosire: odexctl upgrade-db [--db FISIER|URL]\n\n"
    "Aduce baza de date la versiunea programului; un fisier SQLite este intai copiat langa el.\n";

// odexctl init-db [--db FILE|URL]: the six tables from the compiled-in schema, in a new file (an
// existing one is never touched) or on an empty PostgreSQL database (one that already has any of
// the tables is refused).
int initDbCommand(const QStringList& arguments)
{
    const Arguments a = parseArguments(arguments, {QStringLiteral("--db")}, {}, 0, 0);
    const DatabaseLocation database = odexctlDatabase(a.value(QStringLiteral("--db")));
    initDatabase(database);
    QTextStream(stdout) << "Baza de date a fost creata: " << database.where << "\n";
    return 0;
}

// odexctl upgrade-db [--db FILE|URL]: takes the database to the program's schema version; an
// SQLite file is first copied beside itself.
int upgradeDbCommand(const QStringList& arguments)
{
    const Arguments a = parseArguments(arguments, {QStringLiteral("--db")}, {}, 0, 0);
    QTextStream out(stdout);
    const DatabaseLocation database = odexctlDatabase(a.value(QStringLiteral("--db")));
    ds::Connection connection;
    openDatabase(connection, database);
    const int from = schemaversion::databaseVersion(connection);
    if (schemaversion::check(connection) == schemaversion::Check::Current) {
        out << "Baza de date are deja versiunea " << from << "; nu este nimic de actualizat.\n";
        return 0;
    }
    const QString copy = schemaversion::upgrade(connection);
    if (!copy.isEmpty())
        out << "Copia de siguranta: " << copy << "\n";
    out << "Baza de date a fost actualizata de la versiunea " << from << " la versiunea "
        << schemaversion::programVersion() << ".\n";
    return 0;
}
