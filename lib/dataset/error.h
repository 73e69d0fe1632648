#pragma once

#include <QCoreApplication>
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

// A save or delete refused because the row no longer holds the values it was read with: another
// user changed or deleted it in the meantime. The row stays as it was in the program.
class RecordConflict : public Error {
public:
    enum class Kind { Changed, Deleted };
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
