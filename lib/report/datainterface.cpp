/*
 * Keeps data sets under names matched without regard to case, and serves the fields of rows held
 * in memory through a lower-case column index.
 */
#include "datainterface.h"

#include <QCoreApplication>

namespace rpt {

void DataRegistry::add(const QString& name, DataSet* dataSet)
{
    // Adding a name again, in any letter case, replaces the data set but keeps the name listed
    // once, in the spelling first added.
    const QString key = name.toLower();
    if (!m_byName.contains(key))
        m_names.append(name);
    m_byName.insert(key, dataSet);
}

void DataRegistry::adopt(const QString& name, std::unique_ptr<DataSet> dataSet)
{
    // Registers the pointer first and then keeps ownership, so the registered pointer stays valid
    // for the life of the registry.
    add(name, dataSet.get());
    m_owned.push_back(std::move(dataSet));
}

DataSet* DataRegistry::find(const QString& name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

MemoryDataSet::MemoryDataSet(const QStringList& fieldNames, QList<QVariantList> rows)
    : m_fields(fieldNames), m_rows(std::move(rows))
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

QVariant MemoryDataSet::value(const QString& fieldName) const
{
    const int column = m_index.value(fieldName.toLower(), -1);
    if (column < 0) {
        if (m_acceptAnyField)
            return {};
        throw DataError(QCoreApplication::translate("rpt::DataInterface", "Field '%1' not found").arg(fieldName));
    }
    // Before first(), past the last row, or in a row shorter than the field list, a known field
    // reads as null rather than failing.
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    const QVariantList& row = m_rows[m_current];
    return column < row.size() ? row[column] : QVariant();
}

bool MemoryDataSet::hasField(const QString& fieldName) const
{
    return m_acceptAnyField || m_index.contains(fieldName.toLower());
}

} // namespace rpt
