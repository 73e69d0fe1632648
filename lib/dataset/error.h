#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

namespace ds {

// An error of the data layer. Its text is meant for the user: the application's
// error handler shows it as it is.
class Error : public std::runtime_error {
public:
    // What went wrong, where the program words some failures itself: the database held by another
    // program (busy), and no room left to write (full disk or the file's size limit).
    enum class Kind { Other, Busy, Full };

    explicit Error(const QString& text, Kind kind = Kind::Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind) {}
    const QString& text() const noexcept { return m_text; }
    Kind kind() const noexcept { return m_kind; }

private:
    QString m_text;
    Kind m_kind;
};

// A value that a field refuses (it does not convert to the field's type or does not fit). The
// text names the field by its display label; a control that shows the field under a caption of
// its own (a grid's column title, a record view's row label) names it by that caption instead.
class FieldError : public Error {
public:
    FieldError(const QString& caption, const QString& reason) : Error(compose(caption, reason)), m_reason(reason) {}
    const QString& reason() const noexcept { return m_reason; }
    QString textFor(const QString& caption) const { return compose(caption, m_reason); }

    static QString compose(const QString& caption, const QString& reason)
    {
        return QCoreApplication::translate("ds::FieldError", "Field \"%1\": %2").arg(caption.trimmed(), reason);
    }

private:
    QString m_reason;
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
