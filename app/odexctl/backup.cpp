#include "commands.h"

#include <data/backup.h>
#include <data/exedir.h>

#include <QDateTime>
#include <QTextStream>

#include <exception>

// odexctl backup [--to FILE] [--db FILE]: a copy of the database, by SQLite's online backup API,
// into FILE or as a new copy in db/copii/ (the oldest beyond the kept number deleted).
// odexctl restore FILE [--db FILE]: puts the Odex database FILE in place of the database; the
// one that was there is kept aside.
namespace {

struct Options {
    QString positional, to, database;
};

// Reads "--to X", "--db X" and at most one plain argument; false with `error` set otherwise.
bool parseOptions(const QStringList& arguments, bool allowTo, Options& o, QString& error)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if ((a == u"--db" || (allowTo && a == u"--to")) && i + 1 < arguments.size()) {
            (a == u"--db" ? o.database : o.to) = arguments[++i];
        } else if (!a.startsWith(u'-') && o.positional.isEmpty()) {
            o.positional = a;
        } else {
            error = QStringLiteral("Argument nepermis: %1.").arg(a);
            return false;
        }
    }
    if (o.database.isEmpty())
        o.database = databasePath(executableDirectory());
    return true;
}

} // namespace

int backupCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Options o;
    QString error;
    if (!parseOptions(arguments, true, o, error) || !o.positional.isEmpty()) {
        err << (error.isEmpty() ? QStringLiteral("Argument nepermis: %1.").arg(o.positional) : error)
            << "\nFolosire: odexctl backup [--to FISIER] [--db FISIER]\n";
        return 2;
    }
    try {
        backup::requireOdexDatabase(o.database);
        QString written = o.to;
        if (written.isEmpty())
            written = backup::copyToFolder(o.database, QDateTime::currentDateTime(), backup::copiesKept());
        else
            backup::copyDatabase(o.database, written);
        out << "Copia bazei de date " << o.database << " a fost scrisa in " << written << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

int restoreCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Options o;
    QString error;
    if (!parseOptions(arguments, false, o, error) || o.positional.isEmpty()) {
        err << (error.isEmpty() ? QStringLiteral("Lipseste copia de restaurat.") : error)
            << "\nFolosire: odexctl restore FISIER [--db FISIER]\n";
        return 2;
    }
    try {
        const QString aside = backup::restoreDatabase(o.positional, o.database, QDateTime::currentDateTime());
        out << "Baza de date " << o.database << " a fost restaurata din " << o.positional << ".\n";
        if (!aside.isEmpty())
            out << "Baza de date de dinainte este pastrata in " << aside << ".\n";
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
