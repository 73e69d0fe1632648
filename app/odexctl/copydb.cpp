#include "commands.h"
#include "database.h"

#include <data/copydb.h>
#include <data/schema.h>

#include <QFileInfo>
#include <QTextStream>

#include <exception>

// odexctl copy-db --from SRC --to DST: copies the six tables between two databases (files or
// PostgreSQL connections) with their keys, in one transaction, into a target without rows; a
// target file that does not exist yet is made first. Ends by comparing both sides.
int copyDbCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString from, to;
    bool understood = true;
    for (int i = 0; i < arguments.size() && understood; ++i) {
        if (arguments[i] == QLatin1String("--from") && i + 1 < arguments.size())
            from = arguments[++i];
        else if (arguments[i] == QLatin1String("--to") && i + 1 < arguments.size())
            to = arguments[++i];
        else
            understood = false;
    }
    if (!understood || from.isEmpty() || to.isEmpty()) {
        err << "Folosire: odexctl copy-db --from FISIER|URL --to FISIER|URL\n";
        return 2;
    }
    try {
        const DatabaseLocation source = odexctlDatabase(from);
        const DatabaseLocation target = odexctlDatabase(to);
        if (!target.isServer() && !QFileInfo::exists(target.where)) {
            createDatabase(target.where);
            out << "Baza de date a fost creata: " << target.where << "\n";
        }
        ds::Connection sourceConnection, targetConnection;
        openDatabase(sourceConnection, source);
        openDatabase(targetConnection, target);
        const QList<copydb::Check> checks = copydb::copy(sourceConnection, targetConnection, [&out](const QString& line) {
            out << line << "\n";
            out.flush();
        });
        bool same = true;
        out << "Verificare (sursa / destinatie):\n";
        for (const copydb::Check& check : checks) {
            out << "  " << check.what << ": " << check.source << " / " << check.target
                << (check.same() ? "" : "   DIFERIT") << "\n";
            same = same && check.same();
        }
        if (!same) {
            err << "Copia difera de sursa.\n";
            return 1;
        }
        out << "Copierea s-a incheiat; sursa si destinatia au aceleasi cifre.\n";
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    return 0;
}
