#pragma once

#include "error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// Small helpers for running statements that turn failures into ds::Error with the store's text.
namespace ds::sql {

inline QString storeText(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

// The kind of a store failure, from SQLite's primary result code (busy and locked: another
// connection holds the file; full: no room to write).
inline Error::Kind errorKind(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return Error::Kind::Other;
    if (code == 5 || code == 6) // SQLITE_BUSY, SQLITE_LOCKED
        return Error::Kind::Busy;
    if (code == 13) // SQLITE_FULL
        return Error::Kind::Full;
    return Error::Kind::Other;
}

inline Error storeError(const QSqlQuery& q)
{
    return Error(storeText(q), errorKind(q.lastError()));
}

inline void prepare(QSqlQuery& q, const QString& statement)
{
    if (!q.prepare(statement))
        throw storeError(q);
}

inline void exec(QSqlQuery& q)
{
    if (!q.exec())
        throw storeError(q);
}

// "name" with embedded quotes doubled: safe for any table or column name.
inline QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace ds::sql
