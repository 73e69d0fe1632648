/*
 * Turns a base directory or a command-line argument into a DatabaseLocation and opens it.
 * programDatabase falls back to the SQLite file when there is no connection file; otherwise the
 * file's first meaningful line is taken as server text. Both server paths go through
 * serverLocation, which refuses any password option. openDatabase rewraps open failures in
 * messages that name the file, or the server's address.
 */
#include "database.h"

#include "exedir.h"

#include <dataset/pgserver.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool looksLikeServer(const QString& text)
{
    // Any '=' at all makes the text a server location, so a file path that contains '=' is read as
    // one.
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"))
        || text.contains(QLatin1Char('='));
}

DatabaseLocation serverLocation(const QString& conninfo, const QString& source)
{
    const ds::pg::Options options = ds::pg::parseOptions(conninfo);
    // parseOptions splits the text into key and value pairs. A password key anywhere rejects the
    // whole text, and source says in the message where the text came from.
    for (const auto& option : options) {
        if (option.first == QLatin1String("password"))
            throw ds::Error(QStringLiteral("%1 contine o parola. Parola bazei de date nu se scrie in conexiune: "
                                           "programul o cere la pornire, sau se pune in fisierul ~/.pgpass.")
                                .arg(source));
    }
    return {DatabaseLocation::Kind::Server, conninfo};
}

} // namespace

QString connectionFilePath(const QString& baseDirectory)
{
    return baseDirectory + QStringLiteral("db/conexiune.conf");
}

DatabaseLocation programDatabase(const QString& baseDirectory)
{
    const QString path = connectionFilePath(baseDirectory);
    if (!QFileInfo::exists(path))
        return {DatabaseLocation::Kind::File, databasePath(baseDirectory)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ds::Error(QStringLiteral("Fisierul de conexiune %1 nu poate fi citit: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Lines are trimmed first, so an indented '#' still marks a comment. Only the first
        // remaining line is used; later lines are never read.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        return serverLocation(line, QStringLiteral("Fisierul de conexiune %1").arg(path));
    }
    throw ds::Error(QStringLiteral("Fisierul de conexiune %1 nu numeste nicio baza de date.").arg(path));
}

DatabaseLocation databaseFromArgument(const QString& argument)
{
    if (looksLikeServer(argument))
        return serverLocation(argument, QStringLiteral("Conexiunea data"));
    return {DatabaseLocation::Kind::File, argument};
}

void openDatabase(ds::Connection& connection, const DatabaseLocation& location,
                  const ds::Connection::PasswordPrompt& askPassword)
{
    if (!location.isServer()) {
        try {
            connection.open(location.where);
        } catch (const ds::Error& error) {
            // For a missing file the driver's text is replaced by a plain statement that the file
            // does not exist.
            const QString cause = QFileInfo::exists(location.where) ? error.text() : QStringLiteral("Fisierul nu exista.");
            throw ds::Error(QStringLiteral("Baza de date nu poate fi deschisa: %1\n%2").arg(location.where, cause));
        }
        return;
    }
    try {
        connection.openServer(location.where, askPassword);
    } catch (const ds::ServerConnectionError& error) {
        const ds::ServerAddress& a = error.address();
        throw ds::Error(QStringLiteral("Baza de date de pe server nu poate fi deschisa: gazda %1, portul %2, "
                                       "baza de date %3, utilizatorul %4.\n%5")
                            .arg(a.host, a.port, a.database, a.user, error.serverText()));
    }
}
