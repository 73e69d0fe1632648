/*
 * Helpers that resolve values against a LookupSpec's dataset by scanning its rows in order. Each
 * first asks lookupDataset and gives -1, an empty text or a null value when the source is missing
 * or closed. The field that stands for the stored value depends on writeKey: the key field, or
 * else the first column's field.
 */
#include "lookupspec.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"

#include <QVariant>

namespace dw {

ds::Dataset* lookupDataset(const LookupSpec& lookupSpec)
{
    if (!lookupSpec.source)
        return nullptr;
    ds::Dataset* dataset = lookupSpec.source->dataset();
    return dataset && dataset->isOpen() ? dataset : nullptr;
}

static int fieldIndex(ds::Dataset* dataset, const QString& name)
{
    ds::Field* field = dataset->findField(name);
    // -1 for an unknown name lets callers treat a misnamed field like no match.
    return field ? field->index() : -1;
}

int lookupRowForKey(const LookupSpec& lookupSpec, const QVariant& value)
{
    ds::Dataset* dataset = lookupDataset(lookupSpec);
    if (!dataset || value.isNull())
        return -1;
    // Without writeKey the stored value is the shown value, so it is searched for in the first
    // column.
    const int key = fieldIndex(dataset, lookupSpec.writeKey ? lookupSpec.keyField : lookupSpec.displayField());
    if (key < 0)
        return -1;
    // Compared as text, so an integer key 7 matches a stored string "7"; null cells never match,
    // and the first match wins.
    const QString wanted = value.toString();
    for (int row = 0; row < dataset->rowCount(); ++row) {
        const QVariant v = dataset->valueAt(row, key);
        if (!v.isNull() && v.toString() == wanted)
            return row;
    }
    return -1;
}

int lookupRowForText(const LookupSpec& lookupSpec, const QString& text)
{
    ds::Dataset* dataset = lookupDataset(lookupSpec);
    if (!dataset)
        return -1;
    const int shown = fieldIndex(dataset, lookupSpec.displayField());
    if (shown < 0)
        return -1;
    for (int row = 0; row < dataset->rowCount(); ++row)
        if (dataset->displayTextAt(row, shown).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

QString lookupDisplayText(const LookupSpec& lookupSpec, const QVariant& value, const QString& storedText)
{
    // Without writeKey nothing is looked up, and the text passed in is shown.
    if (!lookupSpec.writeKey)
        return storedText;
    const int row = lookupRowForKey(lookupSpec, value);
    if (row < 0)
        return QString();
    ds::Dataset* dataset = lookupDataset(lookupSpec);
    return dataset->displayTextAt(row, fieldIndex(dataset, lookupSpec.displayField()));
}

QVariant lookupValueOfRow(const LookupSpec& lookupSpec, int row)
{
    ds::Dataset* dataset = lookupDataset(lookupSpec);
    if (!dataset || row < 0 || row >= dataset->rowCount())
        return QVariant();
    const int index = fieldIndex(dataset, lookupSpec.writeKey ? lookupSpec.keyField : lookupSpec.displayField());
    return index < 0 ? QVariant() : dataset->valueAt(row, index);
}

} // namespace dw
