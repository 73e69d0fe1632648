#pragma once

#include <dataset/connection.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A temporary directory laid out like the program's, with an empty database made from the
// schema (or no database at all), removed with the object. On SQLite the database is
// db/baza.sqlite; on PostgreSQL (see testbackend.h) it is a fresh database on the test server,
// named by db/conexiune.conf, dropped with the object. Statements run on a connection of their
// own; a failing statement throws std::runtime_error with the store's text.
class TestDatabase {
public:
    enum class Create { EmptyDatabase, NoFile };
    explicit TestDatabase(Create create = Create::EmptyDatabase);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The directory that stands for the executable's, ending in a separator.
    QString baseDirectory() const;
    QString path() const;   // baseDirectory() + "db/baza.sqlite"
    bool postgres() const { return !m_serverDatabase.isEmpty(); }
    // The database as odexctl --db takes it: the file, or the server's connection text.
    QString location() const;

    void exec(const QString& sql) const;
    QVariant scalar(const QString& sql) const;
    int count(const QString& table, const QString& where = QString()) const;
    // After rows were inserted with their keys: new rows get keys after the largest.
    void keysInserted() const;
    // The connection the statements run on (opened at first use).
    ds::Connection& connection() const;

private:
    QTemporaryDir m_dir;
    QString m_serverDatabase;   // PostgreSQL: the database's name
    mutable std::unique_ptr<ds::Connection> m_connection;
};
