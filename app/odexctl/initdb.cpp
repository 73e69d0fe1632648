#include "arguments.h"
#include "commands.h"
#include "database.h"

#include <data/schema.h>

#include <QTextStream>

const char initDbHelp[] =
    "Folosire: odexctl init-db [--db FISIER]\n\n"
    "Creeaza o baza de date goala (cele sase tabele) din schema programului. Fara --db, fisierul\n"
    "este db/baza.sqlite langa odexctl. Un fisier care exista nu este atins.\n";

// odexctl init-db [--db FILE]: an empty database from the compiled-in schema script.
int initDbCommand(const QStringList& arguments)
{
    const Arguments a = parseArguments(arguments, {QStringLiteral("--db")}, {}, 0, 0);
    const QString path = databaseLocation(a.value(QStringLiteral("--db")));
    createDatabase(path);
    QTextStream(stdout) << "Baza de date a fost creata: " << path << "\n";
    return 0;
}
