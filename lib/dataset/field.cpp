/*
 * Field answers reads and writes for one column of its dataset's current record, keeping no value
 * of its own. Every reader starts from Dataset::currentValue(index): value() turns it into its
 * public form, and the as...() readers map a null to an empty value and convert any other type by
 * calling storage::toStored with a copy of the definition retyped by asType. Writes go through
 * Dataset::setFieldValue. The label, width and visibility setters change only the definition, then
 * call the dataset's layoutChanged.
 */
#include "field.h"

#include "dataset.h"
#include "error.h"
#include "shortdate.h"
#include "storage.h"

#include <QCoreApplication>

namespace ds {

Field::Field(Dataset& dataset, int index, FieldDef def)
    : m_dataset(dataset), m_index(index), m_def(std::move(def))
{
    // The flag is forced in the definition itself, so def().readOnly also reports it, not only
    // isReadOnly().
    if (m_def.type == FieldType::AutoInc)
        m_def.readOnly = true;
}

int Field::size() const
{
    return m_def.type == FieldType::Text ? storage::textSize(m_def) : 0;
}

bool Field::isReadOnly() const
{
    return m_def.readOnly || m_def.type == FieldType::AutoInc;
}

QString Field::displayLabel() const
{
    return m_def.label.isEmpty() ? m_def.name : m_def.label;
}

void Field::setDisplayLabel(const QString& label)
{
    m_def.label = label;
    // Each display setter ends with this call so the owning dataset learns its layout changed.
    m_dataset.layoutChanged();
}

int Field::displayWidth() const
{
    // An explicit width wins; otherwise a Text field is as wide as its size and a Boolean 5
    // characters, a DateTime 18, a SmallInt 6, anything else 10.
    if (m_def.displayWidth > 0)
        return m_def.displayWidth;
    switch (m_def.type) {
    case FieldType::Text: return storage::textSize(m_def);
    case FieldType::Boolean: return 5;
    case FieldType::DateTime: return 18;
    case FieldType::SmallInt: return 6;
    default: return 10;
    }
}

void Field::setDisplayWidth(int chars)
{
    m_def.displayWidth = chars;
    m_dataset.layoutChanged();
}

void Field::setVisible(bool visible)
{
    m_def.visible = visible;
    m_dataset.layoutChanged();
}

// This field's definition with another type: converts its value for the as...() readers.
FieldDef Field::asType(FieldType type) const
{
    // The copy keeps size and every other attribute and changes only the type, so
    // storage::toStored converts the value as a field of that type would: a Text field holding
    // "12.5" read by asFloat is parsed by the Float rules.
    FieldDef def = m_def;
    def.type = type;
    return def;
}

bool Field::isNull() const
{
    return m_dataset.currentValue(m_index).isNull();
}

QVariant Field::value() const
{
    return storage::toPublic(m_def.type, m_dataset.currentValue(m_index));
}

qint32 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (m_def.type) {
    // Integer division of the raw amount by Currency::Scale drops the fraction instead of
    // rounding.
    case FieldType::Currency: return qint32(v.value<Currency>().raw() / Currency::Scale);
    case FieldType::Float: return qint32(v.toDouble());
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    case FieldType::AutoInc: case FieldType::Integer: case FieldType::SmallInt: return v.toInt();
    default: {
        bool ok = false;
        // Text, Memo and DateTime land here: the text form is trimmed and must be a whole number,
        // so " 42 " gives 42 while "4.2" throws.
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw Error(QCoreApplication::translate("ds::Field", "Field '%1': \"%2\" is not a whole number").arg(name(), v.toString()));
        return n;
    }
    }
}

QString Field::asString() const
{
    return storage::plainText(m_def.type, m_dataset.currentValue(m_index));
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (m_def.type) {
    case FieldType::Currency: return v.value<Currency>().toDouble();
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    case FieldType::Text: case FieldType::Memo: case FieldType::DateTime:
        // Text-like values go through the Float conversion of storage::toStored, which throws when
        // the text is not a number.
        return storage::toStored(asType(FieldType::Float), v.toString()).toDouble();
    default: return v.toDouble();
    }
}

Currency Field::asCurrency() const
{
    const QVariant v = value();
    if (v.isNull())
        return Currency();
    if (m_def.type == FieldType::Currency)
        return v.value<Currency>();
    return storage::toStored(asType(FieldType::Currency), v).value<Currency>();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    // An empty field reads as the zero date-time of shortdate, not as an invalid QDateTime.
    if (v.isNull())
        return shortdate::zeroDateTime();
    if (m_def.type == FieldType::DateTime)
        return v.toDateTime();
    return storage::toStored(asType(FieldType::DateTime), v).toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (m_def.type == FieldType::Boolean)
        return v.toBool();
    return storage::toStored(asType(FieldType::Boolean), v).toBool();
}

QString Field::displayText() const
{
    return storage::displayText(m_def.type, m_dataset.currentValue(m_index));
}

void Field::setValue(const QVariant& value)
{
    m_dataset.setFieldValue(*this, value);
}

void Field::setText(const QString& text)
{
    // An empty text becomes a null, so the field is emptied rather than holding "".
    setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

QVariant Field::convert(const QVariant& value) const
{
    // The full definition is used, so a Text field's size limit applies here as it does in
    // setValue.
    return storage::toStored(m_def, value);
}

} // namespace ds
