/*
 * Keeps the schema version of a database and takes an older one up to the program's.
 * databaseVersion reads it from SQLite's user_version or PostgreSQL's odex_versiune, check
 * compares it with programVersion, and upgrade first copies an SQLite file aside with VACUUM INTO,
 * then runs the missing steps and stamp inside one connection.transaction. steps() is empty here,
 * so the program's version is 1.
 */
#include "schemaversion.h"

#include <dataset/sqlexec.h>

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>

namespace schemaversion {

const QList<Step>& steps()
{
    // One entry per version after the first, oldest first.
    static const QList<Step> path;
    return path;
}

int programVersion(const QList<Step>& path)
{
    // Two steps would give version 3.
    return 1 + int(path.size());
}

namespace {
bool hasVersionTable(ds::Connection& connection)
{
    QSqlQuery q(connection.database());
    // Only reached for PostgreSQL, since to_regclass is a PostgreSQL function.
    ds::sql::prepare(q, QStringLiteral("SELECT to_regclass('odex_versiune') IS NOT NULL"));
    ds::sql::exec(q);
    return q.next() && q.value(0).toBool();
}
} // namespace

int databaseVersion(ds::Connection& connection)
{
    QSqlQuery q(connection.database());
    if (connection.dialect() == ds::Dialect::SQLite) {
        ds::sql::prepare(q, QStringLiteral("PRAGMA user_version"));
        ds::sql::exec(q);
        const int version = q.next() ? q.value(0).toInt() : 0;
        // A file whose user_version was never set reads 0 and counts as version 1.
        return version == 0 ? 1 : version;
    }
    if (!hasVersionTable(connection))
        return 1;
    QSqlQuery v(connection.database());
    ds::sql::prepare(v, QStringLiteral("SELECT max(versiune) FROM odex_versiune"));
    ds::sql::exec(v);
    // A missing table or one without rows gives 1.
    return v.next() && !v.value(0).isNull() ? v.value(0).toInt() : 1;
}

Check check(ds::Connection& connection, const QList<Step>& path)
{
    const int have = databaseVersion(connection);
    const int want = programVersion(path);
    // A newer database is refused; an equal one is Current.
    if (have > want)
        throw ds::Error(QStringLiteral("Baza de date %1 are versiunea %2, mai noua decat cea pe care o cunoaste "
                                       "acest program (%3). Folositi o versiune mai noua a programului Odex.")
                            .arg(connection.path()).arg(have).arg(want));
    return have < want ? Check::Older : Check::Current;
}

void stamp(ds::Connection& connection, int version)
{
    if (connection.dialect() == ds::Dialect::SQLite) {
        connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
        return;
    }
    // The table is created on first use; deleting before inserting keeps a single row.
    if (!hasVersionTable(connection))
        connection.execute(QStringLiteral("CREATE TABLE odex_versiune (versiune integer NOT NULL)"));
    connection.execute(QStringLiteral("DELETE FROM odex_versiune"));
    connection.execute(QStringLiteral("INSERT INTO odex_versiune (versiune) VALUES (%1)").arg(version));
}

namespace {

// A consistent copy of the open SQLite file beside it, made while other programs may use it.
QString copyBeside(ds::Connection& connection, int version)
{
    const QString file = connection.path();
    // The name carries the version being left; if taken, a timestamp is added, and if that too
    // exists the upgrade is refused rather than overwriting a copy.
    QString copy = QStringLiteral("%1.versiunea%2.bak").arg(file).arg(version);
    if (QFileInfo::exists(copy))
        copy = QStringLiteral("%1.versiunea%2-%3.bak")
                   .arg(file).arg(version).arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (QFileInfo::exists(copy))
        throw ds::Error(QStringLiteral("Copia de siguranta %1 exista deja; baza de date nu a fost actualizata.").arg(copy));
    QSqlQuery q(connection.database());
    ds::sql::prepare(q, QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(copy);
    if (!q.exec())
        throw ds::Error(QStringLiteral("Copia de siguranta %1 nu poate fi facuta: %2; baza de date nu a fost actualizata.")
                            .arg(copy, ds::sql::storeText(q)));
    return copy;
}

} // namespace

QString upgrade(ds::Connection& connection, const QList<Step>& path)
{
    const int from = databaseVersion(connection);
    const int to = programVersion(path);
    // Nothing to do returns an empty path and makes no copy.
    if (from >= to)
        return QString();
    const QString copy = connection.dialect() == ds::Dialect::SQLite ? copyBeside(connection, from) : QString();
    try {
        connection.transaction([&] {
            for (int version = from; version < to; ++version) {
                // Version v runs step v - 1: from 1 to 3 runs steps 0 and 1, then stamps 3.
                const Step& step = path.at(version - 1);
                for (const QString& statement :
                     connection.dialect() == ds::Dialect::SQLite ? step.sqlite : step.postgresql)
                    connection.execute(statement);
            }
            stamp(connection, to);
        });
    } catch (const ds::Error& error) {
        // The failed step's error is wrapped with the versions from and to.
        throw ds::Error(QStringLiteral("Baza de date nu a putut fi actualizata de la versiunea %1 la %2: %3")
                            .arg(from).arg(to).arg(error.text()));
    }
    return copy;
}

} // namespace schemaversion
