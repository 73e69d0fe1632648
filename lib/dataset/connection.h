#pragma once

#include "dialect.h"
#include "error.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace ds {

// The one connection to the database: an SQLite file or a PostgreSQL server.
// SQLite: opening never creates the file; writes are on disk when a call returns (full
// synchronous writes); a second program on the same file waits a few seconds for its locks
// instead of failing at once.
class Connection {
public:
    // Asked for the password when the server wants one that the client library has not got;
    // no value: the user gave none.
    using PasswordPrompt = std::function<std::optional<QString>(const ServerAddress&)>;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the SQLite file `path` for reading and writing; throws ds::Error naming the path
    // when the file is missing, unreadable or not a database.
    void open(const QString& path);
    // Opens a PostgreSQL database named by a libpq URI or key=value string. The password, if
    // the prompt gives one, is kept by the open connection only. Throws ServerConnectionError
    // when the server cannot be reached or refuses the login.
    void openServer(const QString& conninfo, const PasswordPrompt& askPassword = {});
    void close();
    bool isOpen() const;
    QString path() const;                 // the file, or the connection text of a server
    Dialect dialect() const { return m_dialect; }
    const ServerAddress& serverAddress() const { return m_address; }

    QSqlDatabase database() const;

    // A table or column name ready for a statement (see dialect.h).
    QString quoted(const QString& identifier) const { return dialect::quoted(m_dialect, identifier); }
    // The expression that identifies a row of `table`: "rowid" on SQLite, the quoted primary key
    // column on PostgreSQL. Throws ds::Error when the table has no one-column key.
    QString rowIdColumn(const QString& table);

    // Runs `work` atomically: everything it stores happens, or (when it throws) nothing does
    // and the exception goes on. Nested calls join the outer one as savepoints.
    void transaction(const std::function<void()>& work);
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Runs one SQL statement that returns no rows; throws ds::Error with the store's text.
    void execute(const QString& sql);

private:
    void openDriver(QSqlDatabase& db, const QString& name, const QString& shownName);

    QString m_name;
    QString m_path;
    Dialect m_dialect = Dialect::SQLite;
    ServerAddress m_address;
    int m_transactionDepth = 0;
    // A statement failed inside the transaction now open: on PostgreSQL its prepared form could
    // not be freed (the server refuses everything until the rollback), so it is freed at the end.
    bool m_statementLeft = false;

    void freeStatementsLeft();
    QHash<QString, QString> m_rowIdColumns;
};

// A single SQL statement set before each use and executed on the connection.
class Command {
public:
    explicit Command(Connection& connection) : m_connection(connection) {}
    void setText(const QString& sql) { m_text = sql; }
    const QString& text() const { return m_text; }
    void execute() { m_connection.execute(m_text); }

private:
    Connection& m_connection;
    QString m_text;
};

} // namespace ds
