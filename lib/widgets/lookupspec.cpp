#include "lookupspec.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"

#include <QVariant>

namespace dw {

ds::Dataset* lookupDataset(const LookupSpec& spec)
{
    if (!spec.source)
        return nullptr;
    ds::Dataset* dataset = spec.source->dataset();
    return dataset && dataset->isOpen() ? dataset : nullptr;
}

static int fieldIndex(ds::Dataset* dataset, const QString& name)
{
    ds::Field* field = dataset->findField(name);
    return field ? field->index() : -1;
}

int lookupRowForKey(const LookupSpec& spec, const QVariant& value)
{
    ds::Dataset* dataset = lookupDataset(spec);
    if (!dataset || value.isNull())
        return -1;
    const int key = fieldIndex(dataset, spec.writeKey ? spec.keyField : spec.displayField());
    if (key < 0)
        return -1;
    const QString wanted = value.toString();
    for (int row = 0; row < dataset->rowCount(); ++row) {
        const QVariant v = dataset->valueAt(row, key);
        if (!v.isNull() && v.toString() == wanted)
            return row;
    }
    return -1;
}

int lookupRowForText(const LookupSpec& spec, const QString& text)
{
    ds::Dataset* dataset = lookupDataset(spec);
    if (!dataset)
        return -1;
    const int shown = fieldIndex(dataset, spec.displayField());
    if (shown < 0)
        return -1;
    for (int row = 0; row < dataset->rowCount(); ++row)
        if (dataset->displayTextAt(row, shown).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

QString lookupDisplayText(const LookupSpec& spec, const QVariant& value, const QString& storedText)
{
    if (!spec.writeKey)
        return storedText;
    const int row = lookupRowForKey(spec, value);
    if (row < 0)
        return QString();
    ds::Dataset* dataset = lookupDataset(spec);
    return dataset->displayTextAt(row, fieldIndex(dataset, spec.displayField()));
}

QVariant lookupValueOfRow(const LookupSpec& spec, int row)
{
    ds::Dataset* dataset = lookupDataset(spec);
    if (!dataset || row < 0 || row >= dataset->rowCount())
        return QVariant();
    const int index = fieldIndex(dataset, spec.writeKey ? spec.keyField : spec.displayField());
    return index < 0 ? QVariant() : dataset->valueAt(row, index);
}

} // namespace dw
