/*
 * Gives a test a database, either as an SQLite file in a temporary directory or as a freshly
 * created PostgreSQL database named by a connection file in that directory. Statements run on one
 * connection that is opened lazily from that directory, and store errors surface as
 * std::runtime_error with their text.
 */
#include "testdatabase.h"

#include "testbackend.h"

#include <data/database.h>
#include <data/exedir.h>
#include <data/schema.h>

#include <QFile>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

TestDatabase::TestDatabase(Create create)
{
    if (!m_dir.isValid())
        throw std::runtime_error("temporary directory not created");
    if (create == Create::NoFile)
        return;
    try {
        if (testbackend::postgres()) {
            // A UUID in its 32-digit form keeps the names of concurrent runs apart.
            const QString name = QStringLiteral("odex_test_") + QUuid::createUuid().toString(QUuid::Id128);
            testbackend::createServerDatabase(name);
            m_serverDatabase = name;
            initDatabase({DatabaseLocation::Kind::Server, testbackend::databaseUrl(name)});
            // The db directory is made first so the connection file, which names the server
            // database, can be written in it.
            QDir(m_dir.path()).mkpath(QStringLiteral("db"));
            QFile file(connectionFilePath(baseDirectory()));
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("connection file not written");
            file.write("# test database\n" + testbackend::databaseUrl(name).toUtf8() + "\n");
        } else {
            createDatabase(path());
        }
    } catch (const ds::Error& error) {
        throw std::runtime_error(error.text().toStdString());
    }
}

TestDatabase::~TestDatabase()
{
    // The connection is closed before its database is dropped; drop errors are swallowed because a
    // destructor must not throw.
    m_connection.reset();
    if (!m_serverDatabase.isEmpty()) {
        try {
            testbackend::dropServerDatabase(m_serverDatabase);
        } catch (...) {
            // A database left behind goes with the test server.
        }
    }
}

QString TestDatabase::baseDirectory() const { return m_dir.path() + QLatin1Char('/'); }

QString TestDatabase::path() const { return databasePath(baseDirectory()); }

QString TestDatabase::location() const
{
    return postgres() ? testbackend::databaseUrl(m_serverDatabase) : path();
}

ds::Connection& TestDatabase::connection() const
{
    // m_connection is set only after the open succeeds, so a failed open leaves it empty and the
    // next call tries again.
    if (!m_connection) {
        auto connection = std::make_unique<ds::Connection>();
        try {
            openDatabase(*connection, programDatabase(baseDirectory()));
        } catch (const ds::Error& error) {
            throw std::runtime_error(error.text().toStdString());
        }
        m_connection = std::move(connection);
    }
    return *m_connection;
}

namespace {
QSqlQuery run(ds::Connection& connection, const QString& sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw std::runtime_error((query.lastError().text() + QStringLiteral(" in: ") + sql).toStdString());
    return query;
}
} // namespace

void TestDatabase::exec(const QString& sql) const { run(connection(), sql); }

QVariant TestDatabase::scalar(const QString& sql) const
{
    QSqlQuery query = run(connection(), sql);
    // Returns the first column of the first row, or an invalid QVariant when there are no rows.
    return query.next() ? query.value(0) : QVariant();
}

int TestDatabase::count(const QString& table, const QString& where) const
{
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    // count("Istoric", "nrauto = 1") runs select count(*) from Istoric where nrauto = 1; an
    // invalid result converts to 0.
    return scalar(sql).toInt();
}

void TestDatabase::keysInserted() const
{
    try {
        resetKeySequences(connection());
    } catch (const ds::Error& error) {
        throw std::runtime_error(error.text().toStdString());
    }
}
