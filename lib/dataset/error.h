#pragma once

#include <QString>
#include <stdexcept>

namespace ds {

// An error of the data layer. Its text is meant for the user: the application's
// error handler shows it as it is.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

// A value that does not fit a field: the text names the field; the reason and the limits let a
// caller say the same in its own words.
class FieldValueError : public Error {
public:
    enum class Reason { NotWholeNumber, OutOfRange, TooLong, NotBoolean, NotDate, NotAmount, NotNumber };
    FieldValueError(const QString& text, Reason reason, qint64 low = 0, qint64 high = 0)
        : Error(text), m_reason(reason), m_low(low), m_high(high) {}
    Reason reason() const noexcept { return m_reason; }
    // OutOfRange: the smallest and largest value allowed; TooLong: high is the most characters.
    qint64 low() const noexcept { return m_low; }
    qint64 high() const noexcept { return m_high; }

private:
    Reason m_reason;
    qint64 m_low, m_high;
};

} // namespace ds
