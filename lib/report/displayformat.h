#pragma once

#include "value.h"

#include <QString>

namespace rpt {

// How an object's display format reads its format string.
enum class FormatKind { Text, Numeric, DateTime, Boolean };

// Date-time mask as report masks write it: d dd ddd dddd ddddd dddddd, m mm mmm mmmm,
// yy yyyy, h hh, n nn, s ss, z zzz, am/pm, quoted literals, "/" and ":" as the date and time
// separators ("." and ":"); "m" right after an hour means minutes. Case does not matter.
// Month and day names are Romanian without diacritics.
QString formatDateTime(const QString& mask, const QDateTime& value);

// Number mask with the placeholders 0 and #, "." for the decimal point, "," for thousands
// grouping, "%" for per cent, quoted literals and up to three sections "pos;neg;zero".
QString formatNumber(const QString& mask, const Value& value, QChar decimalSeparator = u'.',
                     QChar thousandSeparator = u',');

// printf-like number format with the kinds d, f, n (thousands grouping), m (money, grouped),
// e, g, s and x, for instance "%2.2n".
QString formatPrintf(const QString& format, const Value& value, QChar decimalSeparator = u'.');

// The "[:<mask>expr]" form: a date or time value takes a date-time mask; a number or numeric
// text takes a number mask; anything else prints in its plain form.
QString applyMask(const QString& mask, const Value& value);

// A display format of an object; an empty format string prints the plain form.
QString applyDisplayFormat(FormatKind kind, const QString& formatStr, QChar decimalSeparator,
                           const Value& value);

} // namespace rpt
