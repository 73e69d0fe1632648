#include "commands.h"
#include "database.h"

#include <data/schema.h>
#include <data/schemaversion.h>

#include <QTextStream>

#include <exception>

namespace {

// Reads "[--db FILE|URL]"; false on anything else.
bool databaseArgument(const QStringList& arguments, QString& database)
{
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--db") && i + 1 < arguments.size())
            database = arguments[++i];
        else
            return false;
    }
    return true;
}

} // namespace

// odexctl init-db [--db FILE|URL]: the six tables from the compiled-in schema, in a new file (an
// existing one is never touched) or on an empty PostgreSQL database (one that already has any of
// the tables is refused).
int initDbCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString argument;
    if (!databaseArgument(arguments, argument)) {
        err << "Folosire: odexctl init-db [--db FISIER|URL]\n";
        return 2;
    }
    try {
        const DatabaseLocation database = odexctlDatabase(argument);
        initDatabase(database);
        out << "Baza de date a fost creata: " << database.where << "\n";
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    return 0;
}

// odexctl upgrade-db [--db FILE|URL]: takes the database to the program's schema version; an
// SQLite file is first copied beside itself.
int upgradeDbCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString argument;
    if (!databaseArgument(arguments, argument)) {
        err << "Folosire: odexctl upgrade-db [--db FISIER|URL]\n";
        return 2;
    }
    try {
        const DatabaseLocation database = odexctlDatabase(argument);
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
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    return 0;
}
