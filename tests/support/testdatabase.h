#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A temporary directory laid out like the program's: db/baza.sqlite made from the schema
// script (or no database file at all), removed with the object. Statements run on a connection
// of its own; a failing statement throws std::runtime_error with the store's text.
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

    void exec(const QString& sql) const;
    QVariant scalar(const QString& sql) const;
    int count(const QString& table, const QString& where = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
};
