/*
 * Builds the SQL fragments that differ between the two dialects; each function tests for one
 * dialect and returns the other's form otherwise.
 */
#include "dialect.h"

namespace ds::dialect {

QString quoted(Dialect dialect, const QString& identifier)
{
    // PostgreSQL names are lowered first so a quoted name matches the same name written unquoted
    // elsewhere; embedded double quotes are doubled, e.g. a"b becomes "a""b".
    QString s = dialect == Dialect::PostgreSQL ? identifier.toLower() : identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString beginTransaction(Dialect dialect)
{
    return dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString lockRowSuffix(Dialect dialect)
{
    return dialect == Dialect::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

QString returningKey(Dialect dialect, const QString& quotedKeyColumn)
{
    return dialect == Dialect::PostgreSQL ? QStringLiteral(" RETURNING ") + quotedKeyColumn : QString();
}

QString driverName(Dialect dialect)
{
    return dialect == Dialect::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

} // namespace ds::dialect
