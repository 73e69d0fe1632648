/*
 * Runs one parameterized statement per call against a single table, addressing each row by the
 * connection's row identity column. read fills a list sized to the dataset's field count. insert
 * sends only writable, non-null values and returns the new identity. lockUnchanged re-reads the
 * row under a lock and compares it, update sets only writable changed columns, and remove deletes
 * the row. Values cross to and from the store through storage::toSql and storage::fromSql, and
 * list positions come from each Column's fieldIndex, so fields outside the table stay empty
 * QVariants.
 */
#include "tablerows.h"

#include "connection.h"
#include "sqlexec.h"
#include "storage.h"

#include <QStringList>

namespace ds {

TableRows::TableRows(Connection& connection, const QString& table, const QList<Column>& columns)
    : m_connection(connection), m_table(table), m_columns(columns)
{
}

QString TableRows::rowIdColumn() const
{
    return m_connection.rowIdColumn(m_table);
}

namespace {
// The quoted names are in m_columns order; read and lockUnchanged rely on that order to map
// q.value(i) back to m_columns[i].
QString columnList(const Connection& connection, const QList<TableRows::Column>& columns)
{
    QStringList names;
    for (const TableRows::Column& c : columns)
        names << connection.quoted(c.name);
    return names.join(QStringLiteral(", "));
}
} // namespace

QList<QVariant> TableRows::read(qint64 rowId, int fieldCount) const
{
    QList<QVariant> values(fieldCount);
    // With no columns the store is not asked, and the list of empty values is returned as it is.
    if (m_columns.isEmpty())
        return values;
    QSqlQuery q(m_connection.database());
    sql::prepare(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(columnList(m_connection, m_columns), m_connection.quoted(m_table), rowIdColumn()));
    q.addBindValue(rowId);
    sql::exec(q);
    // A missing row is a plain ds::Error here, whereas lockUnchanged reports the same case as a
    // RecordConflict.
    if (!q.next())
        throw Error(QCoreApplication::translate("ds", "The row was not found in table %1").arg(m_table));
    for (int i = 0; i < m_columns.size(); ++i)
        values[m_columns[i].fieldIndex] = storage::fromSql(m_columns[i].type, q.value(i));
    return values;
}

qint64 TableRows::insert(const QList<QVariant>& values) const
{
    const Dialect dialect = m_connection.dialect();
    QStringList columns, marks;
    QList<QVariant> bound;
    for (const Column& c : m_columns) {
        const QVariant& v = values.at(c.fieldIndex);
        // Nulls and store-assigned columns are left out, so the store applies its defaults and
        // keys. For example, values {null AutoInc, "a", null} send one column and one mark.
        if (!c.writable || v.isNull())
            continue;
        columns << m_connection.quoted(c.name);
        marks << QStringLiteral("?");
        bound << storage::toSql(c.type, v, dialect);
    }
    const QString table = m_connection.quoted(m_table);
    // When nothing is sent, DEFAULT VALUES still inserts a row.
    QString statement = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The identity column is passed to returningKey only on PostgreSQL. When that call yields a
    // clause, the new identity is read from the result row (0 if the result has no row); otherwise
    // it comes from lastInsertId.
    const QString returning = dialect::returningKey(dialect, dialect == Dialect::PostgreSQL ? rowIdColumn() : QString());
    statement += returning;
    QSqlQuery q(m_connection.database());
    sql::prepare(q, statement);
    for (int i = 0; i < bound.size(); ++i)
        q.bindValue(i, bound.at(i));
    sql::exec(q);
    if (!returning.isEmpty())
        return q.next() ? q.value(0).toLongLong() : 0;
    return q.lastInsertId().toLongLong();
}

void TableRows::lockUnchanged(qint64 rowId, const QList<QVariant>& readValues) const
{
    if (m_columns.isEmpty())
        return;
    QSqlQuery q(m_connection.database());
    sql::prepare(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                        .arg(columnList(m_connection, m_columns), m_connection.quoted(m_table), rowIdColumn(),
                             dialect::lockRowSuffix(m_connection.dialect())));
    q.addBindValue(rowId);
    sql::exec(q);
    // The comparison is done in held form: each stored value goes through fromSql and is matched
    // with storage::equal against the value read earlier, non-writable columns included. The first
    // difference found throws Changed.
    if (!q.next())
        throw RecordConflict(RecordConflict::Kind::Deleted);
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        if (!storage::equal(c.type, storage::fromSql(c.type, q.value(i)), readValues.at(c.fieldIndex)))
            throw RecordConflict(RecordConflict::Kind::Changed);
    }
}

void TableRows::update(qint64 rowId, const QList<QVariant>& values, const QList<bool>& changed) const
{
    const Dialect dialect = m_connection.dialect();
    QStringList sets;
    QList<QVariant> bound;
    for (const Column& c : m_columns) {
        // changed is indexed by field index, like values, and only columns that are both writable
        // and flagged as changed are set.
        if (!c.writable || !changed.at(c.fieldIndex))
            continue;
        sets << m_connection.quoted(c.name) + QStringLiteral(" = ?");
        bound << storage::toSql(c.type, values.at(c.fieldIndex), dialect);
    }
    // When nothing has changed, no statement runs and the row's existence is not checked.
    if (sets.isEmpty())
        return;
    QSqlQuery q(m_connection.database());
    sql::prepare(q, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(m_connection.quoted(m_table), sets.join(QStringLiteral(", ")), rowIdColumn()));
    for (int i = 0; i < bound.size(); ++i)
        q.bindValue(i, bound.at(i));
    // The identity is bound after the SET values, at position bound.size(), matching the last "?"
    // of the WHERE clause. For example, two changed columns bind positions 0 and 1, and the
    // identity goes to 2.
    q.bindValue(int(bound.size()), rowId);
    sql::exec(q);
}

// This does not check whether a row was deleted; a missing row is reported only by lockUnchanged
// when it runs first.
void TableRows::remove(qint64 rowId) const
{
    QSqlQuery q(m_connection.database());
    sql::prepare(q, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_connection.quoted(m_table), rowIdColumn()));
    q.addBindValue(rowId);
    sql::exec(q);
}

} // namespace ds
