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

inline void prepare(QSqlQuery& q, const QString& statement)
{
    if (!q.prepare(statement))
        throw Error(storeText(q));
}

inline void exec(QSqlQuery& q)
{
    if (!q.exec())
        throw Error(storeText(q));
}

// "name" with embedded quotes doubled: safe for any table or column name.
inline QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace ds::sql
