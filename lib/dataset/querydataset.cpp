/*
 * Runs a hand-written SQL query with named parameters as a dataset. The constructor rewrites the
 * statement once into m_positionalSql, replacing each :name with ? and recording in
 * m_placeholderParams which parameter slot each ? reads, so a name used twice shares one value.
 * fetchRows prepares executedSql, binds every placeholder through boundValue, finds each field's
 * result column with columnIndexes and converts values with storage::fromSql. With an update table
 * set, executedSql puts that table's row id first in the select list, and writes go through a
 * TableRows that rows() builds on first use.
 */
#include "querydataset.h"

#include "connection.h"
#include "sqlexec.h"
#include "storage.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringList>

namespace ds {

namespace {

// The column alias under which the row id of the update table is read.
const QString RowIdAlias = QStringLiteral("odex_rowid__");

// Characters that continue a parameter name after its colon, so ":id_m2" reads the name "id_m2".
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QueryDataset::QueryDataset(Connection& connection, const QString& name, const QString& sql,
                           const QList<FieldDef>& fields, QObject* parent)
    : Dataset(connection, name, fields, parent), m_sql(sql)
{
    // Named parameters become positional ones, so that the statement runs as written otherwise;
    // quoted texts and quoted names are left alone.
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // A quote or opening bracket starts a span copied unchanged up to its closing character. A
        // doubled quote ('it''s') is read as two adjacent spans, which copy the same text. An
        // unclosed span runs to the end: min(j + 1, n) keeps mid in range, and i becomes n + 1,
        // which ends the loop.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            int j = i + 1;
            while (j < n && sql[j] != close)
                ++j;
            m_positionalSql += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // Comments are left out of the statement as run: Qt's PostgreSQL driver would take
            // a ":name" in one for a parameter.
            int j = sql.indexOf(u'\n', i);
            // The newline itself is kept: i stops on it and the plain-character branch copies it
            // next, so the line after the comment does not join the line before it. Without a
            // newline, the rest of the text is dropped.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            m_positionalSql += u' ';
            i = j < 0 ? n : j + 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
                   && (i == 0 || sql[i - 1] != u':')) {
            // Reached for a colon followed by a letter or underscore that does not follow another
            // colon, so a cast such as "x::int" stays as written.
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString param = sql.mid(i + 1, j - i - 1);
            // Names match in any letter case. For "a = :x or b = :X and c = :y", m_paramNames
            // becomes [x, y] and m_placeholderParams becomes [0, 0, 1]. The first use of a name
            // adds a null value for it.
            int index = -1;
            for (int k = 0; k < m_paramNames.size(); ++k)
                if (m_paramNames[k].compare(param, Qt::CaseInsensitive) == 0)
                    index = k;
            if (index < 0) {
                index = int(m_paramNames.size());
                m_paramNames.append(param);
                m_params.append(QVariant());
            }
            m_placeholderParams.append(index);
            // Each occurrence gets its own ?, because fetchRows binds by placeholder order, not by
            // name.
            m_positionalSql += u'?';
            i = j;
        } else {
            m_positionalSql += c;
            ++i;
        }
    }
}

QueryDataset::~QueryDataset() = default;

void QueryDataset::setUpdateTable(const QString& table, const QString& qualifier)
{
    m_updateTable = table;
    m_qualifier = qualifier;
    // The TableRows built for the old table is dropped, so rows() rebuilds it for the new table on
    // its next call.
    m_rows.reset();
}

const TableRows& QueryDataset::rows()
{
    // Only non-joined fields become columns. Each column carries the field's index, its type, its
    // column name without a qualifier, and a flag that is true except for AutoInc fields.
    if (!m_rows) {
        QList<TableRows::Column> columns;
        for (const Field* f : fields())
            if (!f->def().joined)
                columns.append({f->index(), f->type(), baseColumn(*f), f->type() != FieldType::AutoInc});
        m_rows = std::make_unique<TableRows>(connection(), m_updateTable, columns);
    }
    return *m_rows;
}

bool QueryDataset::isWritable() const
{
    return !m_updateTable.isEmpty();
}

int QueryDataset::paramCount() const
{
    return int(m_paramNames.size());
}

QString QueryDataset::paramName(int index) const
{
    // QList::value gives an empty name or an invalid QVariant for an index out of range instead of
    // failing.
    return m_paramNames.value(index);
}

QVariant QueryDataset::param(int index) const
{
    return m_params.value(index);
}

void QueryDataset::setParam(int index, const QVariant& value)
{
    // Indexes start at 0; the message counts from 1.
    if (index < 0 || index >= m_params.size())
        throw Error(tr("Dataset %1 has no parameter number %2").arg(name()).arg(index + 1));
    m_params[index] = value;
}

void QueryDataset::setParam(const QString& paramName, const QVariant& value)
{
    // The leading colon is optional and case is ignored, so ":IDM" and "idm" name the same
    // parameter. An unknown name throws.
    QString bare = paramName.startsWith(u':') ? paramName.mid(1) : paramName;
    for (int k = 0; k < m_paramNames.size(); ++k) {
        if (m_paramNames[k].compare(bare, Qt::CaseInsensitive) == 0) {
            m_params[k] = value;
            return;
        }
    }
    throw Error(tr("Dataset %1 has no parameter '%2'").arg(name(), paramName));
}

// The statement as run: with an update table, its row id is added as the first column.
QString QueryDataset::executedSql()
{
    if (m_updateTable.isEmpty())
        return m_positionalSql;
    // Finds the first whole word SELECT, plus a DISTINCT or ALL after it, so that the row id goes
    // after the modifier. With qualifier "t", "select distinct a from T t" becomes "select
    // distinct t.<row id column> AS odex_rowid__, a from T t".
    static const QRegularExpression select(
        QStringLiteral("\\bselect\\b(\\s+(distinct|all)\\b)?"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = select.match(m_positionalSql);
    if (!m.hasMatch())
        throw Error(tr("Dataset %1: the query has no SELECT").arg(name()));
    QString out = m_positionalSql;
    const QString rowId = m_qualifier + QLatin1Char('.') + connection().rowIdColumn(m_updateTable);
    out.insert(m.capturedEnd(0), QStringLiteral(" %1 AS %2,").arg(rowId, RowIdAlias));
    return out;
}

// Which result column each field reads: the occurrence-th column of its name, any letter case.
std::vector<int> QueryDataset::columnIndexes(const QSqlRecord& record, int firstColumn) const
{
    // Fields are matched in field order. The search starts at firstColumn, which is 1 when column
    // 0 holds the row id. seen counts name matches from 0, so with two columns called "Name",
    // occurrence 1 takes the second one.
    std::vector<int> indexes;
    indexes.reserve(std::size_t(fieldCount()));
    for (const Field* f : fields()) {
        const QString wanted = f->def().column.isEmpty() ? f->name() : f->def().column;
        auto find = [&](const QString& columnName) {
            int seen = 0;
            for (int c = firstColumn; c < record.count(); ++c)
                if (record.fieldName(c).compare(columnName, Qt::CaseInsensitive) == 0 && seen++ == f->def().occurrence)
                    return c;
            return -1;
        };
        int found = find(wanted);
        // A qualified name ("M.serialnumber") reads the column the store names without the table.
        if (found < 0 && wanted.contains(u'.'))
            found = find(wanted.mid(wanted.lastIndexOf(u'.') + 1));
        if (found < 0)
            throw Error(tr("Dataset %1: the query returns no column '%2' for field '%3'")
                            .arg(name(), wanted, f->name()));
        indexes.push_back(found);
    }
    return indexes;
}

QVariant QueryDataset::boundValue(const QVariant& param) const
{
    const Dialect dialect = connection().dialect();
    // A null or invalid parameter binds as SQL NULL.
    if (param.isNull() || !param.isValid())
        return QVariant();
    switch (param.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        // All integer types are widened to a long long. Booleans go through storage::toSql, which
        // gives a bool for PostgreSQL and 1 or 0 for other dialects.
        return param.toLongLong();
    case QMetaType::Bool:
        return storage::toSql(FieldType::Boolean, param, dialect);
    case QMetaType::Double: case QMetaType::Float:
        return param.toDouble();
    case QMetaType::QDate:
        // A date binds as the stored "yyyy-MM-dd HH:mm:ss" text at midnight, so it compares with
        // stored date-times.
        return storage::dateTimeText(QDateTime(param.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return storage::dateTimeText(param.toDateTime());
    default:
        break;
    }
    if (param.metaType() == QMetaType::fromType<Currency>())
        return storage::toSql(FieldType::Currency, param, dialect);
    // A text in the short date format (with or without a time) is a date-time, as stored.
    const QString text = param.toString();
    const QDateTime dt = storage::parseShortDateTime(text);
    if (dt.isValid())
        return storage::dateTimeText(dt);
    // Any other text binds unchanged.
    return text;
}

std::vector<Dataset::Row> QueryDataset::fetchRows()
{
    QSqlQuery q(connection().database());
    q.setForwardOnly(true);
    sql::prepare(q, executedSql());
    for (int i = 0; i < m_placeholderParams.size(); ++i)
        q.bindValue(i, boundValue(m_params.at(m_placeholderParams.at(i))));
    sql::exec(q);
    const bool hasRowId = !m_updateTable.isEmpty();
    const std::vector<int> columns = columnIndexes(q.record(), hasRowId ? 1 : 0);
    std::vector<FieldType> types;
    for (const Field* f : fields())
        types.push_back(f->type());
    std::vector<Row> rows;
    qint64 serial = 0;
    while (q.next()) {
        Row row;
        // Without an update table, rows are numbered 1, 2, 3 in result order, so an id names the
        // same row only while the query keeps returning rows in that order.
        row.rowId = hasRowId ? q.value(0).toLongLong() : ++serial;
        row.values.reserve(qsizetype(columns.size()));
        for (std::size_t i = 0; i < columns.size(); ++i)
            row.values.append(storage::fromSql(types[i], q.value(columns[i])));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString QueryDataset::baseColumn(const Field& field) const
{
    QString column = field.def().column.isEmpty() ? field.name() : field.def().column;
    const int dot = int(column.lastIndexOf(u'.'));
    // "M.serialnumber" gives "serialnumber"; a name without a dot is returned as it is.
    return dot >= 0 ? column.mid(dot + 1) : column;
}

Dataset::Row QueryDataset::fetchRow(qint64 rowId)
{
    // Re-run the query and take the row; a row the query no longer returns (say, its join
    // partner is missing) is read from the update table alone.
    for (Row& row : fetchRows())
        if (row.rowId == rowId)
            return std::move(row);
    return {rowId, rows().read(rowId, fieldCount())};
}

qint64 QueryDataset::insertRow(const QList<QVariant>& values)
{
    // Every write goes to the update table through TableRows, which rows() builds if needed.
    return rows().insert(values);
}

void QueryDataset::lockUnchanged(qint64 rowId, const QList<QVariant>& readValues)
{
    rows().lockUnchanged(rowId, readValues);
}

void QueryDataset::updateRow(qint64 rowId, const QList<QVariant>& values, const QList<bool>& changed)
{
    rows().update(rowId, values, changed);
}

void QueryDataset::deleteRow(qint64 rowId)
{
    rows().remove(rowId);
}

} // namespace ds
