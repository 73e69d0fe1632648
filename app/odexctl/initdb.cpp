#include "commands.h"

#include <data/exedir.h>
#include <data/schema.h>

#include <QTextStream>

#include <exception>

// odexctl init-db [--db FILE]: an empty database from the compiled-in schema script. The default
// file is db/baza.sqlite beside odexctl (and odex). An existing file is never touched.
int initDbCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString path = databasePath(executableDirectory());
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--db") && i + 1 < arguments.size()) {
            path = arguments[++i];
        } else {
            err << "Folosire: odexctl init-db [--db FISIER]\n";
            return 2;
        }
    }
    try {
        createDatabase(path);
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    out << "Baza de date a fost creata: " << path << "\n";
    return 0;
}
