#pragma once

#include <QList>
#include <QString>

namespace ds {
class DataSource;
class Dataset;
}

namespace dw {

// One column that a lookup list shows.
struct LookupColumn {
    QString field;       // field of the lookup dataset
    int widthChars = 0;  // 0: the field's display width
    QString title;       // empty: the field's display label
};

// How an editor looks a value up in another dataset.
//  - writeKey: choosing a row stores the row's keyField value (an id), and the value is shown as
//    the first column's text of the row whose key equals it (a name for an id);
//  - otherwise choosing a row stores the first column's value itself, shown as stored.
//  - allowTypedText: text typed into the editor is accepted; with writeKey it must match the
//    first column of a row (case-insensitive), and that row's key is stored.
struct LookupSpec {
    ds::DataSource* source = nullptr;
    QString keyField;
    QList<LookupColumn> columns;
    bool writeKey = true;
    bool allowTypedText = false;
    int maxDialogHeight = 0;   // 0: no limit beyond the screen
    QString editorName;        // objectName of the editor a grid opens for it; empty: none

    bool isValid() const { return source != nullptr && !columns.isEmpty(); }
    QString displayField() const { return columns.isEmpty() ? QString() : columns.first().field; }
};

// The lookup dataset, or nullptr when the lookup settings have none or it is closed.
ds::Dataset* lookupDataset(const LookupSpec& lookupSpec);
// Row of the lookup dataset whose key equals `value` (compared as text), -1 when none.
int lookupRowForKey(const LookupSpec& lookupSpec, const QVariant& value);
// Row whose shown (first column) text equals `text`, ignoring letter case; -1 when none.
int lookupRowForText(const LookupSpec& lookupSpec, const QString& text);
// The text shown for a stored value: the looked-up name with writeKey, else the value's text.
QString lookupDisplayText(const LookupSpec& lookupSpec, const QVariant& value, const QString& storedText);
// The value choosing `row` stores.
QVariant lookupValueOfRow(const LookupSpec& lookupSpec, int row);

} // namespace dw
