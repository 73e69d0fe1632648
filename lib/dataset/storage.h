#pragma once

#include "field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// How field values move between the program, the store and text. A field's stored form in
// memory is null or one of: int (AutoInc, Integer, SmallInt), QString (Text, Memo), bool,
// QDateTime, ds::Currency, double. In the file, date-times are TEXT "yyyy-MM-dd HH:mm:ss",
// booleans 0/1, currency a number when a double holds it exactly (15 digits at most), else its
// exact decimal text.
namespace ds::storage {

// Maximum characters of a Text field (20 when declared without a size).
int textSize(const FieldDef& def);

// Converts a value given by the program to the field's stored form; throws ds::Error naming
// the field when it does not convert or does not fit.
QVariant toStored(const FieldDef& def, const QVariant& value);

// Converts what the store returned for a column to the field's stored form.
QVariant fromSql(FieldType type, const QVariant& sqlValue);

// Converts a stored-form value to what is written to the store.
QVariant toSql(FieldType type, const QVariant& stored);

// Equality of two stored-form values of one type (nulls are equal to each other only).
bool equal(FieldType type, const QVariant& a, const QVariant& b);

// "yyyy-MM-dd HH:mm:ss", the form date-times are kept in.
QString dateTimeText(const QDateTime& value);
// Reads the stored form (also "yyyy-MM-dd", "yyyy-MM-dd HH:mm", a 'T' separator); invalid when not.
QDateTime parseStoredDateTime(QStringView text);
// Reads a date in the short date format with an optional " hh:mm[:ss]"; invalid when not.
QDateTime parseShortDateTime(const QString& text);

// Plain text of a stored value (Field::asString) and the text a view shows (Field::displayText).
QString plainText(FieldType type, const QVariant& stored);
QString displayText(FieldType type, const QVariant& stored);

} // namespace ds::storage
