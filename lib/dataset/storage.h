#pragma once

#include "dialect.h"
#include "field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// How field values move between the program, the store and text.
// - Public form (Field::value, Dataset::valueAt): null or int (AutoInc, Integer, SmallInt),
//   QString (Text, Memo), bool, QDateTime, ds::Currency, double.
// - Held form (rows and edit buffers): the same, except that a date-time is a "moment", the
//   qlonglong count of seconds since the start of the Julian day count. Building a local-time
//   QDateTime costs microseconds, so rows are read, compared, filtered and shown as moments and
//   turned into QDateTime only when the program asks for a value.
// - In the file: date-times TEXT "yyyy-MM-dd HH:mm:ss", booleans 0/1, currency a number when a
//   double holds it exactly (15 digits at most), else its exact decimal text. On PostgreSQL:
//   timestamp, boolean and numeric(19,4) columns; money is written and read as exact text.
namespace ds::storage {

// Maximum characters of a Text field (20 when declared without a size).
int textSize(const FieldDef& def);

// Converts a value given by the program to the field's public form; throws ds::Error naming
// the field when it does not convert or does not fit.
QVariant toStored(const FieldDef& def, const QVariant& value);
// The same, to the held form.
QVariant toHeld(const FieldDef& def, const QVariant& value);
// Held form to public form.
QVariant toPublic(FieldType type, const QVariant& held);

// Moments: seconds since the start of the Julian day count; date and time of day, no zone.
qint64 moment(const QDate& date, const QTime& time);
qint64 moment(const QDateTime& value);
QDateTime momentToDateTime(qint64 moment);

// Converts what the store returned for a column to the held form.
QVariant fromSql(FieldType type, const QVariant& sqlValue);

// Converts a held value to what is written to the store (see dialect.h for the differences).
QVariant toSql(FieldType type, const QVariant& held, Dialect dialect = Dialect::SQLite);

// Equality of two held values of one type (nulls are equal to each other only).
bool equal(FieldType type, const QVariant& a, const QVariant& b);

// "yyyy-MM-dd HH:mm:ss", the form date-times are kept in.
QString dateTimeText(const QDateTime& value);
// Reads the stored form (also "yyyy-MM-dd", "yyyy-MM-dd HH:mm", a 'T' separator); invalid when not.
QDateTime parseStoredDateTime(QStringView text);
// Reads a date in the short date format with an optional " hh:mm[:ss]"; invalid when not.
QDateTime parseShortDateTime(const QString& text);

// Plain text of a held value (Field::asString) and the text a view shows (Field::displayText).
QString plainText(FieldType type, const QVariant& held);
QString displayText(FieldType type, const QVariant& held);

} // namespace ds::storage
