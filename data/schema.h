#pragma once

#include "database.h"

#include <dataset/dialect.h>

#include <QString>
#include <QStringList>

// The schema scripts of an empty database (the six tables), compiled into the program: one for
// an SQLite file, one for a PostgreSQL database.
QString schemaScript(ds::Dialect dialect = ds::Dialect::SQLite);

// The script's statements, one per entry, comments removed.
QStringList schemaStatements(ds::Dialect dialect = ds::Dialect::SQLite);

// Makes a new database file at `path` from the schema script, creating its directory, at the
// program's schema version. Throws ds::Error when the file already exists (it is never touched)
// or cannot be made; a half-made file is removed.
void createDatabase(const QString& path);

// Makes the six tables at `location`: a new file (createDatabase), or on an empty PostgreSQL
// database, which is refused when it already holds any of the tables. Throws ds::Error.
void initDatabase(const DatabaseLocation& location);

// The six tables, in the order copies and checks go through them.
QStringList tableNames();

// PostgreSQL: after rows were written with their keys, the next keys follow the largest.
void resetKeySequences(ds::Connection& connection);
