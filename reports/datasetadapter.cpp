/*
 * Lets the report engine walk a data-module dataset through that dataset's own cursor, and skips
 * every move while the dataset is closed. A field list, when given, limits the fields that value,
 * hasField and fieldNames expose; an empty list exposes them all. disableDisplay and enableDisplay
 * pass straight through to the dataset's control switching.
 */
#include "datasetadapter.h"

#include <dataset/currency.h>
#include <dataset/dataset.h>

namespace reports {

DatasetAdapter::DatasetAdapter(ds::Dataset& dataset, QStringList fields)
    : m_dataset(dataset), m_fields(std::move(fields))
{
}

void DatasetAdapter::first()
{
    // A closed dataset is not moved, and eof then reports the end.
    if (m_dataset.isOpen())
        m_dataset.first();
}

void DatasetAdapter::next()
{
    if (m_dataset.isOpen())
        m_dataset.next();
}

bool DatasetAdapter::eof() const
{
    // A closed dataset has no rows to print.
    return !m_dataset.isOpen() || m_dataset.isEmpty() || m_dataset.eof();
}

ds::Field* DatasetAdapter::publishedField(const QString& fieldName) const
{
    // Names match the list regardless of letter case, so "data" passes for "Data". The dataset
    // then resolves the name itself.
    if (!m_fields.isEmpty() && !m_fields.contains(fieldName, Qt::CaseInsensitive))
        return nullptr;
    return m_dataset.findField(fieldName);
}

QVariant DatasetAdapter::value(const QString& fieldName) const
{
    ds::Field* field = publishedField(fieldName);
    // An unpublished field and an unknown one both raise the engine's data error, naming the field
    // and the dataset.
    if (!field)
        throw rpt::DataError(QStringLiteral("Campul \"%1\" nu exista in %2").arg(fieldName, m_dataset.name()));
    // Once the field is known to exist, a closed dataset or a missing current row gives a null
    // value rather than an error.
    if (!m_dataset.isOpen() || m_dataset.currentRow() < 0)
        return {};
    const QVariant v = field->value();
    // Money goes to the engine as exact decimal text, so that its totals add up exactly.
    if (v.metaType() == QMetaType::fromType<ds::Currency>())
        return v.value<ds::Currency>().toString();
    return v;
}

bool DatasetAdapter::hasField(const QString& fieldName) const
{
    return publishedField(fieldName) != nullptr;
}

QStringList DatasetAdapter::fieldNames() const
{
    // The list is returned as given, in its own spelling and order.
    if (!m_fields.isEmpty())
        return m_fields;
    QStringList names;
    for (const ds::Field* f : m_dataset.fields())
        names << f->name();
    return names;
}

void DatasetAdapter::disableDisplay()
{
    m_dataset.disableControls();
}

void DatasetAdapter::enableDisplay()
{
    m_dataset.enableControls();
}

} // namespace reports
