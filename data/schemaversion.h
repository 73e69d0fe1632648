#pragma once

#include <dataset/connection.h>

#include <QList>
#include <QString>
#include <QStringList>

// Schema versions and the one upgrade path. A database made before versions were kept counts as
// version 1. SQLite keeps the version in the file's user_version, PostgreSQL in the one row of
// the table odex_versiune.
//
// The path is the list of steps below: step i takes a database from version i + 1 to i + 2, so
// the program's version is one more than the number of steps. A new database is made at
// version 1 and taken up the whole path, so it always ends at the program's version.
namespace schemaversion {

struct Step {
    QStringList sqlite;       // the statements on an SQLite file
    QStringList postgresql;   // the same change on PostgreSQL
};

const QList<Step>& steps();
int programVersion(const QList<Step>& path = steps());

// The database's version.
int databaseVersion(ds::Connection& connection);

// What opening found: nothing to do, or an upgrade to offer. A database newer than the program
// throws ds::Error with a Romanian text.
enum class Check { Current, Older };
Check check(ds::Connection& connection, const QList<Step>& path = steps());

// Takes the database to the program's version in one transaction. An SQLite file is first
// copied beside itself (its path is returned; empty on PostgreSQL). Throws ds::Error.
QString upgrade(ds::Connection& connection, const QList<Step>& path = steps());

// Writes `version` (inside the caller's transaction).
void stamp(ds::Connection& connection, int version);

} // namespace schemaversion
