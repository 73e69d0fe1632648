#include "value.h"

#include <cmath>
#include <limits>
#include <optional>

namespace rpt {

namespace {

constexpr qint64 Scale = 10000;

// Parses decimal text such as "185.5", "-12", "1234,50" into ten-thousandths; nothing when the
// text is not such a number or has more than four decimals.
std::optional<qint64> parseDecimalText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 24)
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++wholeDigits) {
        if (wholeDigits >= 15)
            return std::nullopt;
        whole = whole * 10 + t[i].digitValue();
    }
    qint64 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i, ++fracDigits) {
            if (fracDigits >= 4)
                return std::nullopt;
            frac = frac * 10 + t[i].digitValue();
        }
    }
    if (i != t.size() || wholeDigits + fracDigits == 0)
        return std::nullopt;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    // Fifteen whole digits can still be beyond what ten-thousandths in 64 bits hold.
    if (whole > (std::numeric_limits<qint64>::max() - frac) / Scale)
        return std::nullopt;
    const qint64 raw = whole * Scale + frac;
    return negative ? -raw : raw;
}

const QDate ZeroDate(1899, 12, 30);
// Days from the zero date to 01.01.0001 and to 31.12.9999, the calendar dates can hold.
constexpr double FirstDay = -693593;
constexpr double LastDay = 2958465;

} // namespace

std::optional<qint64> truncatedInteger(double d)
{
    // 2^63 is exact as a double; every double below it in size truncates into range.
    constexpr double Limit = 9223372036854775808.0;
    if (!(d >= -Limit && d < Limit)) // also false for NaN
        return std::nullopt;
    return qint64(d);
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_type = Type::Bool;
    v.m_int = b ? 1 : 0;
    return v;
}
Value Value::integer(qint64 i)
{
    Value v;
    v.m_type = Type::Integer;
    v.m_int = i;
    return v;
}
Value Value::decimal(qint64 raw)
{
    Value v;
    v.m_type = Type::Decimal;
    v.m_int = raw;
    return v;
}
Value Value::real(double d)
{
    Value v;
    v.m_type = Type::Double;
    v.m_double = d;
    return v;
}
Value Value::text(QString s)
{
    Value v;
    v.m_type = Type::Text;
    v.m_text = std::move(s);
    return v;
}
Value Value::dateTime(const QDateTime& dt)
{
    Value v;
    v.m_type = Type::DateTime;
    v.m_dateTime = dt;
    return v;
}
Value Value::date(const QDate& d)
{
    Value v;
    v.m_type = Type::Date;
    v.m_dateTime = QDateTime(d, QTime(0, 0));
    return v;
}
Value Value::time(const QTime& t)
{
    Value v;
    v.m_type = Type::Time;
    v.m_dateTime = QDateTime(ZeroDate, t);
    return v;
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return boolean(v.toBool());
    // The common types are read as they are held, without the conversion machinery: this runs
    // for every field of every row printed.
    case QMetaType::Int: return integer(*static_cast<const int*>(v.constData()));
    case QMetaType::LongLong: return integer(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return integer(v.toLongLong());
    case QMetaType::Double: return real(*static_cast<const double*>(v.constData()));
    case QMetaType::Float:
        return real(v.toDouble());
    case QMetaType::QDateTime: return dateTime(v.toDateTime());
    case QMetaType::QDate: return date(v.toDate());
    case QMetaType::QTime: return time(v.toTime());
    case QMetaType::QString: return text(*static_cast<const QString*>(v.constData()));
    default:
        break;
    }
    // Any other type that converts to text (for instance a fixed-point money type with a
    // registered conversion) is taken as its text.
    if (v.canConvert<QString>())
        return text(v.toString());
    return {};
}

std::optional<qint64> Value::exactDecimal() const
{
    switch (m_type) {
    case Type::Null: return 0;
    case Type::Integer:
        if (m_int > 900000000000000LL || m_int < -900000000000000LL)
            return std::nullopt;
        return m_int * Scale;
    case Type::Decimal: return m_int;
    case Type::Text: return parseDecimalText(m_text);
    default: return std::nullopt;
    }
}

std::optional<double> Value::number() const
{
    switch (m_type) {
    case Type::Null: return 0.0;
    case Type::Bool: return double(m_int);
    case Type::Integer: return double(m_int);
    case Type::Decimal: return double(m_int) / Scale;
    case Type::Double: return m_double;
    case Type::Text: {
        if (auto raw = parseDecimalText(m_text))
            return double(*raw) / Scale;
        QString t = m_text.trimmed();
        t.replace(u',', u'.');
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    case Type::DateTime:
    case Type::Date:
    case Type::Time: {
        // Days since 30.12.1899 with the time as the fraction, as date-time values count.
        const qint64 days = ZeroDate.daysTo(m_dateTime.date());
        return double(days) + m_dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    }
    }
    return std::nullopt;
}

bool Value::toBool() const
{
    switch (m_type) {
    case Type::Null: return false;
    case Type::Bool:
    case Type::Integer:
    case Type::Decimal: return m_int != 0;
    case Type::Double: return m_double != 0;
    case Type::Text: return m_text.compare(u"true", Qt::CaseInsensitive) == 0;
    default: return true;
    }
}

QDateTime Value::toDateTime() const
{
    if (isTemporal())
        return m_dateTime;
    if (m_type == Type::Text) {
        for (const char* f : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(m_text.trimmed(), QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        return {};
    }
    if (isNumber() || m_type == Type::Null) {
        const double d = toDouble();
        const double days = std::floor(d);
        if (!(days >= FirstDay && days <= LastDay))
            return {};
        const qint64 ms = qint64(std::llround((d - days) * 86400000.0));
        return QDateTime(ZeroDate.addDays(qint64(days)), QTime(0, 0).addMSecs(int(ms)));
    }
    return {};
}

QString plainNumber(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return QString::number(d);
    if (d == 0)
        return QStringLiteral("0");
    const double a = std::fabs(d);
    if (a >= 1e15 || a < 1e-4)
        return QString::number(d, 'g', 15);
    // Most numbers of a report have at most four decimals (money, quantities, kilometres): such
    // a number is the double nearest to n / 10000 and prints as that decimal, which is what the
    // fifteen significant digits below give, without their costly conversion.
    const double scaled = d * 10000;
    if (std::fabs(scaled) < 1e15 && scaled == std::floor(scaled) && double(qint64(scaled)) / 10000 == d)
        return plainDecimal(qint64(scaled));
    const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    QString s = QString::number(d, 'f', std::max(0, 15 - intDigits));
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

namespace {

// The digits of `a` written backwards, ending before `p`; answers where they begin.
char16_t* writeDigits(quint64 a, char16_t* p)
{
    do {
        *--p = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a);
    return p;
}

} // namespace

QString plainInteger(qint64 i)
{
    // Written from the last digit backwards into a buffer, as plainDecimal does.
    const bool negative = i < 0;
    char16_t digits[24];
    char16_t* end = digits + 24;
    char16_t* p = writeDigits(negative ? quint64(0) - quint64(i) : quint64(i), end);
    if (negative)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

QString plainDecimal(qint64 raw)
{
    // Written from the last digit backwards into a buffer: this runs for every number printed.
    const bool negative = raw < 0;
    quint64 a = negative ? quint64(0) - quint64(raw) : quint64(raw);
    char16_t digits[32];
    char16_t* end = digits + 32;
    char16_t* p = end;
    quint64 frac = a % Scale;
    a /= Scale;
    if (frac) {
        int places = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        for (int i = 0; i < places; ++i, frac /= 10)
            *--p = char16_t(u'0' + frac % 10);
        *--p = u'.';
    }
    p = writeDigits(a, p);
    if (negative && raw != 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Null: return {};
    case Type::Bool: return m_int ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer: return plainInteger(m_int);
    case Type::Decimal: return plainDecimal(m_int);
    case Type::Double: return plainNumber(m_double);
    case Type::Text: return m_text;
    default: break;
    }
    // A date-time outside the calendar prints as nothing.
    if (!m_dateTime.isValid())
        return {};
    switch (m_type) {
    case Type::Date: return m_dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
    case Type::Time: return m_dateTime.time().toString(QStringLiteral("HH:mm:ss"));
    case Type::DateTime: {
        const QString d = m_dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
        const QTime t = m_dateTime.time();
        if (t == QTime(0, 0))
            return d;
        return d + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
    }
    default: break;
    }
    return {};
}

QVariant Value::toVariant() const
{
    switch (m_type) {
    case Type::Null: return {};
    case Type::Bool: return bool(m_int);
    case Type::Integer: return m_int;
    case Type::Decimal: return plainDecimal(m_int);
    case Type::Double: return m_double;
    case Type::Text: return m_text;
    case Type::Date: return m_dateTime.date();
    case Type::Time: return m_dateTime.time();
    case Type::DateTime: return m_dateTime;
    }
    return {};
}

} // namespace rpt
