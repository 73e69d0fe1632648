#pragma once

#include "currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace ds {

class Dataset;

enum class FieldType {
    AutoInc,   // 32-bit key assigned by the store, read-only
    Integer,   // 32-bit signed
    SmallInt,  // 16-bit signed
    Text,      // at most size() characters (20 when declared without a size)
    Boolean,
    DateTime,  // a date with an optional time of day
    Currency,  // ds::Currency
    Float,     // double
    Memo,      // text of unbounded length
};

// How a dataset declares one of its fields.
struct FieldDef {
    QString name;              // the name the field is exposed under ("Expr1003", "MAsini.KmParcursi")
    FieldType type = FieldType::Text;
    int size = 0;              // maximum characters of a Text field; 0 means 20
    QString label;             // display label; empty: the name
    int displayWidth = 0;      // display width in characters; 0: a width that suits the type
    bool visible = true;       // shown in grids that take the dataset's own fields
    bool readOnly = false;     // AutoInc fields are always read-only
    QString column;            // result column it reads, any letter case; empty: the name
    int occurrence = 0;        // which result column of that name, when several share it (0 = first)
    bool joined = false;       // comes from a joined table: read, never written back
};

// One field of a dataset. Values are those of the current record (the edit buffer while the
// record is being edited or inserted). An empty value reads as 0, "" or the zero date-time.
class Field {
public:
    Field(Dataset& dataset, int index, FieldDef def);

    Dataset& dataset() const { return m_dataset; }
    int index() const { return m_index; }
    const FieldDef& def() const { return m_def; }
    const QString& name() const { return m_def.name; }
    FieldType type() const { return m_def.type; }
    int size() const;                 // maximum characters of a Text field, else 0
    bool isReadOnly() const;

    QString displayLabel() const;
    void setDisplayLabel(const QString& label);
    int displayWidth() const;
    void setDisplayWidth(int chars);
    bool isVisible() const { return m_def.visible; }
    void setVisible(bool visible);

    bool isNull() const;
    // The stored value: null when empty; int, QString, bool, QDateTime, double, or ds::Currency.
    QVariant value() const;
    qint32 asInteger() const;
    QString asString() const;         // plain text form of any type
    double asFloat() const;
    Currency asCurrency() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    // Text a grid or editor shows: dates in the short date format (with the time when it is not
    // midnight), currency with two decimals at least, floats without exponent.
    QString displayText() const;

    // Writes the current record. Throws ds::Error (the text names the field) when the dataset is
    // not editing or inserting, the field is read-only, a text is longer than size(), or the value
    // does not convert to the field's type. A null QVariant empties the field.
    void setValue(const QVariant& value);
    // Parses text the way displayText() writes it; an empty text empties the field.
    void setText(const QString& text);
    void clear() { setValue(QVariant()); }

    // Converts `value` to this field's stored form without writing it; throws like setValue.
    QVariant convert(const QVariant& value) const;

private:
    FieldDef asType(FieldType type) const;

    Dataset& m_dataset;
    int m_index;
    FieldDef m_def;
};

} // namespace ds
