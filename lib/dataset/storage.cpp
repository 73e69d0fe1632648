/*
 * Converts field values between the forms the dataset layer uses. toStored checks and normalizes
 * what the program or a user supplies against the FieldType and throws a FieldError named by the
 * field's label. toHeld produces the same value, except that a DateTime is held as a moment
 * (Julian day × 86400 + seconds of the day), and toPublic turns that moment back into a QDateTime.
 * fromSql and toSql carry values to and from the database, with Boolean and Currency depending on
 * the dialect. displayText and plainText give text for views and for reading back. A null value
 * stays null through every conversion.
 */
#include "storage.h"

#include "error.h"
#include "shortdate.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace ds::storage {

namespace {

// What a view shows for a boolean, in the program's language; typing it back is understood too.
QString yesText() { return QCoreApplication::translate("ds::Storage", "True"); }
QString noText() { return QCoreApplication::translate("ds::Storage", "False"); }

// Bool is not counted here; each caller that accepts Bool tests for it separately.
bool isIntegral(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isText(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isCurrency(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

// A refusal naming the field as the user sees it: by its display label.
FieldError fieldError(const FieldDef& def, const QString& what)
{
    return FieldError(def.label.isEmpty() ? def.name : def.label, what);
}

// Bools and integers are taken as they are. A double must be finite, whole and within ±9e18, so
// the qint64 cast stays in range. A Currency must have no fractional part. Text is trimmed and
// parsed, and empty text gives null. Any other type throws. The range check then applies: 40000
// for a SmallInt fails with "outside the range -32768 to 32767".
QVariant toInteger(const FieldDef& def, const QVariant& value, qint64 min, qint64 max)
{
    qint64 n = 0;
    if (isIntegral(value) || value.metaType().id() == QMetaType::Bool) {
        n = value.toLongLong();
    } else if (isFloating(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e18)
            throw fieldError(def, QCoreApplication::translate("ds::Storage", "%1 is not a whole number").arg(d));
        n = qint64(d);
    } else if (isCurrency(value)) {
        const Currency c = value.value<Currency>();
        if (c.raw() % Currency::Scale != 0)
            throw fieldError(def, QCoreApplication::translate("ds::Storage", "%1 is not a whole number").arg(c.toString()));
        n = c.raw() / Currency::Scale;
    } else if (isText(value)) {
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        n = t.toLongLong(&ok);
        if (!ok)
            throw fieldError(def, QCoreApplication::translate("ds::Storage", "\"%1\" is not a whole number").arg(t));
    } else {
        throw fieldError(def, QCoreApplication::translate("ds::Storage", "a value of type %1 is not a whole number").arg(QString::fromLatin1(value.typeName())));
    }
    if (n < min || n > max)
        throw fieldError(def, QCoreApplication::translate("ds::Storage", "%1 is outside the range %2 to %3").arg(n).arg(min).arg(max));
    return QVariant(int(n));
}

// Writes d in fixed notation with about 15 significant digits, then strips trailing zeros and the
// point. For 1234.5, intDigits is 4 and decimals is 11, so "1234.50000000000" becomes "1234.5".
// Very small values round to "0", and 1e20 gets 0 decimals.
QString noExponent(double d)
{
    if (!std::isfinite(d))
        return QString::number(d);
    if (d == 0)
        return QStringLiteral("0");
    const int intDigits = std::max(1, int(std::floor(std::log10(std::fabs(d)))) + 1);
    const int decimals = std::clamp(15 - intDigits, 0, 15);
    QString s = QString::number(d, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// The Julian day is the moment divided by 86400; the remainder is the second of the day, which
// momentTime converts to milliseconds.
QDate momentDate(qint64 m)
{
    return QDate::fromJulianDay(m / 86400);
}

QTime momentTime(qint64 m)
{
    return QTime::fromMSecsSinceStartOfDay(int(m % 86400) * 1000);
}

// A held date-time (a moment, or a QDateTime given by the program) as a moment.
qint64 asMoment(const QVariant& v)
{
    // Accepts both held forms: a QDateTime or an integer moment.
    return v.metaType().id() == QMetaType::QDateTime ? moment(v.toDateTime()) : v.toLongLong();
}

QString dateTimeDisplay(qint64 m)
{
    QString s = shortdate::toText(momentDate(m));
    const QTime t = momentTime(m);
    // Midnight shows the date alone, and seconds appear only when they are nonzero: 14:05:00 shows
    // " 14:05", and 14:05:07 shows " 14:05:07".
    if (t != QTime(0, 0))
        s += t.second() ? t.toString(QStringLiteral(" HH:mm:ss")) : t.toString(QStringLiteral(" HH:mm"));
    return s;
}

// A non-digit or the end of the text clears ok and returns 0. ok is never set back to true, so a
// caller can read several fields and check ok once.
int digits(QStringView s, int from, int count, bool& ok)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        if (i >= s.size() || !s[i].isDigit()) {
            ok = false;
            return 0;
        }
        n = n * 10 + s[i].digitValue();
    }
    return n;
}

} // namespace

int textSize(const FieldDef& def)
{
    // A size of 0 or less means 20 characters.
    return def.size > 0 ? def.size : 20;
}

QString dateTimeText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

qint64 moment(const QDate& date, const QTime& time)
{
    // Milliseconds are truncated. Julian day 2451545 at 12:00:00 gives 2451545 × 86400 + 43200 =
    // 211813531200.
    return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
}

qint64 moment(const QDateTime& value)
{
    return moment(value.date(), value.time());
}

QDateTime momentToDateTime(qint64 m)
{
    return QDateTime(momentDate(m), momentTime(m));
}

namespace {
// Reads the stored text form into a moment; -1 when it is not one.
qint64 parseStoredMoment(QStringView text)
{
    // Hand-written: rows are read in bulk and QDateTime::fromString is slow.
    bool ok = true;
    // Accepted shapes are yyyy-MM-dd, optionally followed by " HH:mm" or "THH:mm", then ":ss",
    // then a fraction starting with '.', which is ignored.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return -1;
    const int y = digits(text, 0, 4, ok), mo = digits(text, 5, 2, ok), d = digits(text, 8, 2, ok);
    int h = 0, mi = 0, s = 0;
    if (text.size() > 10) {
        if ((text[10] != u' ' && text[10] != u'T') || text.size() < 16 || text[13] != u':')
            return -1;
        h = digits(text, 11, 2, ok);
        mi = digits(text, 14, 2, ok);
        if (text.size() > 16) {
            if (text[16] != u':' || text.size() < 19)
                return -1;
            s = digits(text, 17, 2, ok);
            // Fractions of a second are not kept.
            if (text.size() > 19 && text[19] != u'.')
                return -1;
        }
    }
    // One check covers every digits() call above.
    if (!ok)
        return -1;
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // QDate and QTime refuse month 13, day 31 of a 30-day month, hour 24 and similar values, which
    // become -1.
    if (!date.isValid() || !time.isValid())
        return -1;
    return moment(date, time);
}
} // namespace

QDateTime parseStoredDateTime(QStringView text)
{
    const qint64 m = parseStoredMoment(text);
    return m < 0 ? QDateTime() : momentToDateTime(m);
}

// Splits at the first space: the date part is read by shortdate::fromText, and the time part as
// "H:mm:ss" or else "H:mm". No time means midnight. A time that cannot be read makes the whole
// result invalid rather than returning the date alone.
QDateTime parseShortDateTime(const QString& text)
{
    const QString t = text.trimmed();
    const int space = t.indexOf(u' ');
    const QDate date = shortdate::fromText(space < 0 ? t : t.left(space));
    if (!date.isValid())
        return {};
    if (space < 0)
        return QDateTime(date, QTime(0, 0));
    const QString timeText = t.mid(space + 1).trimmed();
    QTime time = QTime::fromString(timeText, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timeText, QStringLiteral("H:mm"));
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

QVariant toStored(const FieldDef& def, const QVariant& value)
{
    // Null and invalid input become null before any type check, so no type can refuse them.
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (def.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        // AutoInc and Integer are held to the 32-bit range, SmallInt to the 16-bit range; both
        // results come back as int.
        return toInteger(def, value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::SmallInt:
        return toInteger(def, value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case FieldType::Text: {
        const QString s = value.toString();
        const int max = textSize(def);
        // The length is counted in QString characters. With size 0 the limit is 20, so a
        // 21-character text is refused.
        if (s.size() > max)
            throw fieldError(def, QCoreApplication::translate("ds::Storage", "the text is %1 characters long; at most %2 fit").arg(s.size()).arg(max));
        return s;
    }
    case FieldType::Memo:
        return value.toString();
    case FieldType::Boolean: {
        // A Bool or any integer is true when nonzero. Text is compared trimmed and in lower case
        // against "true", "1", "false", "0" and the translated True and False. Empty text is null.
        if (value.metaType().id() == QMetaType::Bool || isIntegral(value))
            return value.toLongLong() != 0;
        const QString t = value.toString().trimmed().toLower();
        if (t.isEmpty())
            return QVariant();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == yesText().toLower())
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == noText().toLower())
            return false;
        throw fieldError(def, QCoreApplication::translate("ds::Storage", "\"%1\" is not a boolean").arg(value.toString()));
    }
    case FieldType::DateTime: {
        QDateTime dt;
        // A QDate is taken at midnight. Text is tried in the short date format first and then in
        // the stored form.
        if (value.metaType().id() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.metaType().id() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (isText(value)) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            dt = parseShortDateTime(t);
            if (!dt.isValid())
                dt = parseStoredDateTime(t);
            if (!dt.isValid())
                throw fieldError(def, QCoreApplication::translate("ds::Storage", "\"%1\" is not a date").arg(t));
        } else
            throw fieldError(def, QCoreApplication::translate("ds::Storage", "a value of type %1 is not a date").arg(QString::fromLatin1(value.typeName())));
        // An invalid QDateTime passed in becomes null instead of an error.
        if (!dt.isValid())
            return QVariant();
        // Seconds are the finest unit kept in the file; the buffer holds what will be stored.
        const QTime t = dt.time();
        return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
    }
    case FieldType::Currency: {
        // The try block also catches the "too large" Error and Currency's own conversion errors,
        // and rethrows them named by the field. The check |n| ≤ max / Scale keeps n × Scale from
        // overflowing. A type not handled here leaves the block and reaches the throw after it.
        try {
            if (isCurrency(value))
                return value;
            if (isIntegral(value)) {
                const qint64 n = value.toLongLong();
                if (std::llabs(n) > std::numeric_limits<qint64>::max() / Currency::Scale)
                    throw Error(QCoreApplication::translate("ds::Storage", "%1 is too large").arg(n));
                return QVariant::fromValue(Currency::fromRaw(n * Currency::Scale));
            }
            if (isFloating(value))
                return QVariant::fromValue(Currency::fromDouble(value.toDouble()));
            if (isText(value)) {
                const QString t = value.toString().trimmed();
                if (t.isEmpty())
                    return QVariant();
                return QVariant::fromValue(Currency::fromString(t));
            }
        } catch (const Error& e) {
            throw fieldError(def, e.text());
        }
        throw fieldError(def, QCoreApplication::translate("ds::Storage", "a value of type %1 is not an amount").arg(QString::fromLatin1(value.typeName())));
    }
    case FieldType::Float: {
        if (isFloating(value) || isIntegral(value))
            return value.toDouble();
        if (isCurrency(value))
            return value.value<Currency>().toDouble();
        if (isText(value)) {
            QString t = value.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            // A decimal comma is accepted: "3,5" reads as 3.5.
            t.replace(u',', u'.');
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (!ok)
                throw fieldError(def, QCoreApplication::translate("ds::Storage", "\"%1\" is not a number").arg(value.toString()));
            return d;
        }
        throw fieldError(def, QCoreApplication::translate("ds::Storage", "a value of type %1 is not a number").arg(QString::fromLatin1(value.typeName())));
    }
    }
    return QVariant();
}

QVariant toHeld(const FieldDef& def, const QVariant& value)
{
    // Validates as toStored does; only a DateTime changes form, to a moment.
    const QVariant v = toStored(def, value);
    if (def.type == FieldType::DateTime && !v.isNull())
        return QVariant(moment(v.toDateTime()));
    return v;
}

QVariant toPublic(FieldType type, const QVariant& held)
{
    if (type == FieldType::DateTime && !held.isNull())
        return momentToDateTime(asMoment(held));
    return held;
}

QVariant fromSql(FieldType type, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        // A double is rounded to the nearest integer, and text is parsed after trimming; text that
        // is not a number becomes null.
        if (isIntegral(v))
            return QVariant(int(v.toLongLong()));
        if (isFloating(v))
            return QVariant(int(std::llround(v.toDouble())));
        {
            bool ok = false;
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(int(n)) : QVariant();
        }
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Boolean:
        // Only "true" or "1" (any case) count as true in text; any other text is false. A number
        // is true when nonzero.
        if (isText(v)) {
            const QString t = v.toString().trimmed().toLower();
            return t == QLatin1String("true") || t == QLatin1String("1");
        }
        return v.toLongLong() != 0;
    case FieldType::DateTime:
        // Stored text that parseStoredMoment refuses, and any type other than text, QDateTime or
        // QDate, becomes null.
        if (isText(v)) {
            const qint64 m = parseStoredMoment(v.toString());
            return m < 0 ? QVariant() : QVariant(m);
        }
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(moment(v.toDateTime())) : QVariant();
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(moment(v.toDate(), QTime(0, 0))) : QVariant();
        return QVariant();
    case FieldType::Currency:
        // An integer counts whole units and is scaled by Currency::Scale. Anything else that is
        // not a double is parsed as text, and a failure gives null rather than an error, so one
        // bad cell does not stop a read.
        if (isIntegral(v))
            return QVariant::fromValue(Currency::fromRaw(v.toLongLong() * Currency::Scale));
        if (isFloating(v))
            return QVariant::fromValue(Currency::fromDouble(v.toDouble()));
        try {
            return QVariant::fromValue(Currency::fromString(v.toString()));
        } catch (const Error&) {
            return QVariant();
        }
    case FieldType::Float:
        return v.toDouble();
    }
    return QVariant();
}

QVariant toSql(FieldType type, const QVariant& stored, Dialect dialect)
{
    if (stored.isNull())
        return QVariant();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return qlonglong(stored.toInt());
    case FieldType::Text:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Boolean:
        // PostgreSQL gets a real bool; other dialects get 1 or 0.
        if (dialect == Dialect::PostgreSQL)
            return stored.toBool();
        return qlonglong(stored.toBool() ? 1 : 0);
    case FieldType::DateTime: {
        // Written in the "yyyy-MM-dd HH:mm:ss" form that parseStoredMoment reads back; asMoment
        // accepts a moment or a QDateTime.
        const qint64 m = asMoment(stored);
        const QDate d = momentDate(m);
        const QTime t = momentTime(m);
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    }
    case FieldType::Currency: {
        const Currency c = stored.value<Currency>();
        // PostgreSQL gets the exact decimal text from Currency::toString.
        if (dialect == Dialect::PostgreSQL)
            return c.toString();
        const qint64 raw = c.raw();
        // Numbers keep SQL's numeric order and arithmetic; a double holds any 15 digits exactly.
        // Longer values are written as their exact decimal text.
        if (raw % Currency::Scale == 0)
            return qlonglong(raw / Currency::Scale);
        if (std::llabs(raw) < 1000000000000000LL)
            return double(raw) / double(Currency::Scale);
        return c.toString();
    }
    case FieldType::Float:
        return stored.toDouble();
    }
    return QVariant();
}

bool equal(FieldType type, const QVariant& a, const QVariant& b)
{
    // Two nulls are equal, and a null never equals a value. Date-times are compared as moments, so
    // a QDateTime and the moment of the same second are equal.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return a.toInt() == b.toInt();
    case FieldType::Text:
    case FieldType::Memo:
        return a.toString() == b.toString();
    case FieldType::Boolean:
        return a.toBool() == b.toBool();
    case FieldType::DateTime:
        return asMoment(a) == asMoment(b);
    case FieldType::Currency:
        return a.value<Currency>() == b.value<Currency>();
    case FieldType::Float:
        return a.toDouble() == b.toDouble();
    }
    return false;
}

QString plainText(FieldType type, const QVariant& stored)
{
    // Differs from displayText only for Currency (the full toString) and Boolean (untranslated
    // "True" and "False").
    if (stored.isNull())
        return QString();
    switch (type) {
    case FieldType::Currency:
        return stored.value<Currency>().toString();
    case FieldType::Boolean:
        // The plain form is the one expressions, filters and files read back.
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return displayText(type, stored);
    }
}

QString displayText(FieldType type, const QVariant& stored)
{
    if (stored.isNull())
        return QString();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
        return QString::number(stored.toInt());
    case FieldType::Text:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Boolean:
        return stored.toBool() ? yesText() : noText();
    case FieldType::DateTime:
        // Shows the date in the short date format, with the time added as dateTimeDisplay decides.
        return dateTimeDisplay(asMoment(stored));
    case FieldType::Currency:
        return stored.value<Currency>().toString(2);
    case FieldType::Float:
        // Floats are written without an exponent.
        return noExponent(stored.toDouble());
    }
    return QString();
}

} // namespace ds::storage
