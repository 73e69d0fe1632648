/*
 * Gives each test a throw-away SQLite file in a temporary directory, holding a parent table, a
 * child table whose qty must be null or non-negative, and a trigger that aborts deleting a parent
 * whose code is LOCKED. The schema is written first, and only then is the public connection opened
 * on the file for the datasets under test. runRaw and column reach the same file through a fresh,
 * uniquely named connection on each call, so tests can seed or check data behind the datasets'
 * backs. recordEvents points a dataset's event callbacks at one shared log.
 */
#pragma once

#include <dataset/connection.h>
#include <dataset/dataset.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <memory>
#include <stdexcept>

// A throw-away database file with a small generic schema, and an open ds::Connection on it.
class ScratchDb {
public:
    ScratchDb()
    {
        // Without a valid temporary directory there is no file path to use, so construction fails
        // at once.
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary directory");
        m_path = m_dir.filePath(QStringLiteral("scratch.sqlite"));
        runRaw({
            "CREATE TABLE parent (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(10), name VARCHAR(50),"
            " amount DECIMAL BLOB(19,4), born DATETIME, active BOOLEAN, ratio DOUBLE, note TEXT, small SMALLINT)",
            "CREATE TABLE child (id INTEGER PRIMARY KEY AUTOINCREMENT, parent_id INTEGER, label VARCHAR(20),"
            " qty INTEGER CHECK (qty IS NULL OR qty >= 0), at DATETIME)",
            "CREATE TRIGGER parent_locked BEFORE DELETE ON parent WHEN old.code = 'LOCKED'"
            " BEGIN SELECT RAISE(ABORT, 'row is locked'); END",
        });
        // Opened only after the tables and trigger exist.
        connection.open(m_path);
    }

    const QString& path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

    // Runs statements on a connection of its own (not the one under test).
    void runRaw(const QStringList& statements) const
    {
        // A random UUID as the connection name keeps this connection apart from any other named
        // connection.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            for (const QString& s : statements) {
                QSqlQuery q(db);
                // Statements run one by one in list order; the first failure throws with the
                // driver's message and the statement, leaving earlier ones applied.
                if (!q.exec(s))
                    throw std::runtime_error((q.lastError().text() + " in " + s).toStdString());
            }
        }
        // The inner scope has already destroyed db and the queries, so no handle still uses the
        // connection when it is removed.
        QSqlDatabase::removeDatabase(name);
    }

    // First column of every row of a query, read on a connection of its own.
    QVariantList column(const QString& sql) const
    {
        QVariantList out;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            db.open();
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw std::runtime_error(q.lastError().text().toStdString());
            // Only the first column of each row is kept.
            while (q.next())
                out << q.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    ds::Connection connection;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Records the events of datasets as "name:event" in one list.
inline void recordEvents(ds::Dataset& ds, QStringList& log)
{
    const QString n = ds.name() + QLatin1Char(':');
    // Each assignment replaces whatever handler the event had; log is captured by reference and
    // must outlive the dataset's use of these handlers.
    auto& e = ds.events();
    e.beforeInsert = [&log, n](ds::Dataset&) { log << n + "beforeInsert"; };
    e.newRecord = [&log, n](ds::Dataset&) { log << n + "newRecord"; };
    e.beforePost = [&log, n](ds::Dataset&) { log << n + "beforePost"; };
    e.afterPost = [&log, n](ds::Dataset&) { log << n + "afterPost"; };
    e.beforeDelete = [&log, n](ds::Dataset&) { log << n + "beforeDelete"; };
    e.afterDelete = [&log, n](ds::Dataset&) { log << n + "afterDelete"; };
    e.afterScroll = [&log, n](ds::Dataset&) { log << n + "afterScroll"; };
}
