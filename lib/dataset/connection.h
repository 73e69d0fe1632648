#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace ds {

// The one connection to the database file. Opening never creates the file; writes are
// on disk when a call returns (full synchronous writes); a second program on the same file
// waits a few seconds for its locks instead of failing at once.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `path` for reading and writing; throws ds::Error naming the path when the file is
    // missing, unreadable or not a database.
    void open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const;

    QSqlDatabase database() const;

    // Runs `work` atomically: everything it stores happens, or (when it throws) nothing does
    // and the exception goes on. Nested calls join the outer one as savepoints.
    void transaction(const std::function<void()>& work);

    // Runs one SQL statement that returns no rows; throws ds::Error with the store's text.
    void execute(const QString& sql);

private:
    QString m_name;
    QString m_path;
    int m_transactionDepth = 0;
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
