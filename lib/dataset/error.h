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
    enum class Kind { Other,
                      Busy,
                      Full };

    explicit Error(const QString& text, Kind kind = Kind::Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind) { }
    const QString& text() const noexcept { return m_text; }
    Kind kind() const noexcept { return m_kind; }

private:
    QString m_text;
    Kind m_kind;
};

// An error the user has already been shown: a value still in an editor that its field refused,
// told when the editor was left, stops a save again while the editor holds the same text. The
// operation stops; whoever catches it shows nothing more.
class ReportedError : public Error {
public:
    using Error::Error;
};

// A value that a field refuses (it does not convert to the field's type or does not fit). The
// text names the field by its display label; a control that shows the field under a caption of
// its own (a grid's column title, a record view's row label) names it by that caption instead.
class FieldError : public Error {
public:
    FieldError(const QString& caption, const QString& reason) : Error(compose(caption, reason)), m_reason(reason) { }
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
    enum class Reason { NotWholeNumber,
                        OutOfRange,
                        TooLong,
                        NotBoolean,
                        NotDate,
                        NotAmount,
                        NotNumber };
    FieldValueError(const QString& text, Reason reason, qint64 low = 0, qint64 high = 0)
        : Error(text), m_reason(reason), m_low(low), m_high(high) { }
    Reason reason() const noexcept { return m_reason; }
    // OutOfRange: the smallest and largest value allowed; TooLong: high is the most characters.
    qint64 low() const noexcept { return m_low; }
    qint64 high() const noexcept { return m_high; }

private:
    Reason m_reason;
    qint64 m_low, m_high;
};

// A save or delete refused because the row no longer holds the values it was read with: another
// user changed or deleted it in the meantime. The row stays as it was in the program.
class RecordConflict : public Error {
public:
    enum class Kind { Changed,
                      Deleted };
    explicit RecordConflict(Kind kind)
        : Error(kind == Kind::Changed
                    ? QCoreApplication::translate("ds", "The record was changed by another user")
                    : QCoreApplication::translate("ds", "The record was deleted by another user")),
          m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Where a connection to a database server went, as the client library resolved it (its
// defaults, service file and environment included).
struct ServerAddress {
    QString host;
    QString port;
    QString database;
    QString user;
};

// A database server that could not be reached or refused the login.
class ServerConnectionError : public Error {
public:
    ServerConnectionError(const ServerAddress& address, const QString& serverText, bool passwordNeeded)
        : Error(QCoreApplication::translate("ds", "Cannot connect to the database server (host %1, port %2, database %3): %4")
                    .arg(address.host, address.port, address.database, serverText)),
          m_address(address), m_serverText(serverText), m_passwordNeeded(passwordNeeded)
    {
    }
    const ServerAddress& address() const { return m_address; }
    const QString& serverText() const { return m_serverText; }
    // The server asked for a password that the client had not got.
    bool passwordNeeded() const { return m_passwordNeeded; }

private:
    ServerAddress m_address;
    QString m_serverText;
    bool m_passwordNeeded;
};

} // namespace ds
