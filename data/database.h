#pragma once

#include <dataset/connection.h>

#include <QString>

// Which database the program and odexctl use, and opening it. The one place that turns a
// location into an open connection.
//
// With no further set-up the database is the SQLite file db/baza.sqlite below the base
// directory. A connection file db/conexiune.conf beside it names a PostgreSQL database instead:
// its first line that is neither empty nor a comment ('#') is a libpq connection URI
// ("postgresql://server/odex?sslmode=require") or key=value string ("service=odex"). Host,
// port, user, password files and the rest follow libpq's own rules; the connection file never
// holds a password.
struct DatabaseLocation {
    enum class Kind { File, Server };
    Kind kind = Kind::File;
    QString where;      // the file's path, or the libpq connection text

    bool isServer() const { return kind == Kind::Server; }
};

// db/conexiune.conf below a base directory that ends in a separator.
QString connectionFilePath(const QString& baseDirectory);

// The program's database below `baseDirectory`. Throws ds::Error when the connection file cannot
// be read, names no database or holds a password.
DatabaseLocation programDatabase(const QString& baseDirectory);

// A location given on a command line: a postgresql:// or postgres:// URI, or a key=value string
// ("service=odex", "host=... dbname=..."), names a server; anything else is a file. Throws
// ds::Error for a server location that holds a password.
DatabaseLocation databaseFromArgument(const QString& argument);

// Opens `location` on `connection`. A file that is missing or not a database, a server that
// cannot be reached or refuses the login: ds::Error with a Romanian text naming the file, or the
// host, port and database. `askPassword` is asked when the server wants a password that libpq
// has not got (odexctl passes none).
void openDatabase(ds::Connection& connection, const DatabaseLocation& location,
                  const ds::Connection::PasswordPrompt& askPassword = {});
