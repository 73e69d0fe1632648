/*
 * Implements the storage hooks of a table dataset. fetchRows builds one SELECT of the row identity
 * plus each field's column, ordered by that identity, and converts each result row to the held
 * form. Single-row reads, inserts, locks, updates and deletes go through a TableRows that is built
 * on first use from the field list. setMaster puts the dataset in the master source's detail list
 * and filters the SELECT on the detail column equal to the master field's current value. That
 * value is kept in loadedKey, so masterChanged reloads only when it differs, and initNewRow fills
 * the detail field of a new row from the same key.
 */
#include "tabledataset.h"

#include "connection.h"
#include "datasource.h"
#include "sqlexec.h"
#include "storage.h"

#include <QPointer>
#include <QStringList>
#include <optional>

namespace ds {

// source is a QPointer, so it reads as null once the master source is destroyed, and each use
// checks it first. detailIndex is resolved once in setMaster.
struct TableDataset::Master {
    QPointer<DataSource> source;
    QString detailField;
    QString masterField;
    int detailIndex = -1;
    // The master value whose rows are held; nothing when the master had no row or value.
    std::optional<QVariant> loadedKey;
};

namespace {
// A field's table column is the column named in its definition when one is given, otherwise the
// field's own name.
QString columnOf(const Field& f)
{
    return f.def().column.isEmpty() ? f.name() : f.def().column;
}
} // namespace

TableDataset::TableDataset(Connection& connection, const QString& name, const QString& table,
                           const QList<FieldDef>& fields, QObject* parent)
    : Dataset(connection, name, fields, parent), m_table(table)
{
}

// Leaves the master's detail list so that the list does not keep a pointer to this dataset; this
// is skipped when the master source no longer exists.
TableDataset::~TableDataset()
{
    if (m_master && m_master->source)
        m_master->source->m_details.removeAll(this);
}

// Any previous link is dropped first, so the dataset sits in at most one master's detail list, and
// a null master leaves it unlinked. The final masterChanged reloads an open dataset at once;
// loadedKey starts empty, so if the master also yields no key, nothing is reloaded.
void TableDataset::setMaster(DataSource* master, const QString& detailField, const QString& masterField)
{
    if (m_master && m_master->source)
        m_master->source->m_details.removeAll(this);
    m_master.reset();
    if (!master)
        return;
    auto link = std::make_unique<Master>();
    link->source = master;
    link->detailField = detailField;
    link->masterField = masterField;
    link->detailIndex = fieldByName(detailField).index();
    m_master = std::move(link);
    master->m_details.append(this);
    masterChanged();
}

// Yields nothing when the link or source is gone, when the source has no dataset, when that
// dataset is closed or has no current row, or when the master field's value is null. A master
// field that does not exist throws instead, naming the dataset and the field.
std::optional<QVariant> TableDataset::masterKey() const
{
    if (!m_master || !m_master->source)
        return std::nullopt;
    Dataset* master = m_master->source->dataset();
    if (!master || !master->isOpen() || master->currentRow() < 0)
        return std::nullopt;
    const Field* f = master->findField(m_master->masterField);
    if (!f)
        throw Error(tr("Dataset %1 has no field '%2'").arg(master->name(), m_master->masterField));
    QVariant key = f->value();
    if (key.isNull())
        return std::nullopt;
    return key;
}

void TableDataset::masterSavePending()
{
    checkBrowseMode();
}

void TableDataset::masterChanged()
{
    if (!isOpen() || !m_master)
        return;
    // Comparing optionals: two empties are equal, and an empty never equals a value, so a move
    // from "no master row" to a row with a key does reload.
    const std::optional<QVariant> key = masterKey();
    if (key == m_master->loadedKey)
        return;   // same master row value: the cursor stays where it is
    load(false, false);
}

QString TableDataset::selectSql() const
{
    Connection& c = connection();
    // The identity comes first, so readRow reads it from column 0 and field i from column i + 1.
    // The text from rowIdColumn goes in as returned, while the table and field columns are quoted.
    QStringList columns{c.rowIdColumn(m_table)};
    for (const Field* f : fields())
        columns << c.quoted(columnOf(*f));
    return QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), c.quoted(m_table));
}

const TableRows& TableDataset::rows()
{
    // The TableRows is built once and kept. AutoInc columns are marked not writable, so insert and
    // update never send them, but lockUnchanged still compares them.
    if (!m_rows) {
        QList<TableRows::Column> columns;
        for (const Field* f : fields())
            columns.append({f->index(), f->type(), columnOf(*f), f->type() != FieldType::AutoInc});
        m_rows = std::make_unique<TableRows>(connection(), m_table, columns);
    }
    return *m_rows;
}

Dataset::Row TableDataset::readRow(QSqlQuery& q) const
{
    Row row;
    row.rowId = q.value(0).toLongLong();
    const int n = fieldCount();
    row.values.reserve(n);
    for (int i = 0; i < n; ++i)
        row.values.append(storage::fromSql(m_types[std::size_t(i)], q.value(i + 1)));
    return row;
}

std::vector<Dataset::Row> TableDataset::fetchRows()
{
    // Refilled on each fetch so that readRow, which runs once per row, looks up types in this
    // vector instead of asking each field.
    m_types.clear();
    for (const Field* f : fields())
        m_types.push_back(f->type());
    std::optional<QVariant> key;
    if (m_master) {
        // loadedKey is recorded before the query, so later masterChanged calls compare against the
        // key of this read, including the case where that key is empty and no rows are returned.
        key = masterKey();
        m_master->loadedKey = key;
        if (!key)
            return {};   // no master row: no detail rows
    }
    QSqlQuery q(connection().database());
    q.setForwardOnly(true);
    QString statement = selectSql();
    // The master value is bound after toHeld converts it to the detail field's definition and
    // toSql converts it for the dialect. The bound value therefore has the detail column's stored
    // form, not the master field's.
    if (m_master)
        statement += QStringLiteral(" WHERE %1 = ?").arg(connection().quoted(columnOf(*field(m_master->detailIndex))));
    // Ordering by the identity gives the ascending identity order that fetched rows are expected
    // to have.
    statement += QStringLiteral(" ORDER BY ") + connection().rowIdColumn(m_table);
    sql::prepare(q, statement);
    if (m_master) {
        const Field& detail = *field(m_master->detailIndex);
        q.bindValue(0, storage::toSql(detail.type(), storage::toHeld(detail.def(), *key), connection().dialect()));
    }
    sql::exec(q);
    std::vector<Row> rows;
    while (q.next())
        rows.push_back(readRow(q));
    return rows;
}

Dataset::Row TableDataset::fetchRow(qint64 rowId)
{
    return {rowId, rows().read(rowId, fieldCount())};
}

qint64 TableDataset::insertRow(const QList<QVariant>& values)
{
    return rows().insert(values);
}

void TableDataset::lockUnchanged(qint64 rowId, const QList<QVariant>& readValues)
{
    rows().lockUnchanged(rowId, readValues);
}

void TableDataset::updateRow(qint64 rowId, const QList<QVariant>& values, const QList<bool>& changed)
{
    rows().update(rowId, values, changed);
}

void TableDataset::deleteRow(qint64 rowId)
{
    rows().remove(rowId);
}

// A new detail row gets the master key in the detail field's held form, so it belongs to the
// master's current row. When there is no key, the value passed in is left unchanged.
void TableDataset::initNewRow(QList<QVariant>& values)
{
    if (!m_master)
        return;
    if (const auto key = masterKey()) {
        const Field& detail = *field(m_master->detailIndex);
        values[detail.index()] = storage::toHeld(detail.def(), *key);
    }
}

} // namespace ds
