#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace rpt {

// A value met while evaluating report expressions. Money arrives either as a double or as
// decimal text; decimal text and integers are added and subtracted exactly, as a count of
// ten-thousandths, so that totals of money columns do not pick up binary rounding.
class Value {
public:
    enum class Type { Null,
                      Bool,
                      Integer,
                      Decimal,
                      Double,
                      Text,
                      DateTime,
                      Date,
                      Time };

    Value() = default;
    static Value null() { return {}; }
    static Value boolean(bool b);
    static Value integer(qint64 i);
    static Value decimal(qint64 tenThousandths);
    static Value real(double d);
    static Value text(QString s);
    static Value dateTime(const QDateTime& dt);
    static Value date(const QDate& d);
    static Value time(const QTime& t);
    static Value fromVariant(const QVariant& v);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Decimal || m_type == Type::Double; }
    bool isTemporal() const { return m_type == Type::DateTime || m_type == Type::Date || m_type == Type::Time; }

    // Exact value in ten-thousandths when this is an integer, a decimal or decimal text with
    // at most four decimals; nothing otherwise.
    std::optional<qint64> exactDecimal() const;
    // Numeric reading: numbers as they are, numeric text parsed (point or comma), null as 0.
    std::optional<double> number() const;
    double toDouble() const { return number().value_or(0.0); }
    bool toBool() const;
    // Dates at midnight; times on the zero date 30.12.1899. A number counts days from that date
    // and is a date only from 01.01.0001 to 31.12.9999; beyond that the result is invalid.
    QDateTime toDateTime() const;
    QString textValue() const { return m_text; }
    qint64 rawInt() const { return m_int; }

    // The plain text form: dates dd.mm.yyyy (with hh:nn:ss unless midnight), numbers without
    // trailing zeros, booleans True/False, null as empty.
    QString toText() const;
    QVariant toVariant() const;

private:
    Type m_type = Type::Null;
    qint64 m_int = 0;
    double m_double = 0;
    QString m_text;
    QDateTime m_dateTime;
};

// The integer part of `d` when it fits a 64-bit integer; nothing for NaN, infinities and
// numbers beyond the integer range.
std::optional<qint64> truncatedInteger(double d);

// Plain text of a double: up to 15 significant digits, no trailing zeros, point as separator.
QString plainNumber(double d);
// Plain text of ten-thousandths: "185.5", "-0.0001", "12".
QString plainDecimal(qint64 tenThousandths);
// Plain text of a whole number: "-12", "0", "9223372036854775807".
QString plainInteger(qint64 i);

} // namespace rpt
