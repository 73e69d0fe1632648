#include "testdatabase.h"

#include <data/exedir.h>
#include <data/schema.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

TestDatabase::TestDatabase(Create create)
    : m_connectionName(QStringLiteral("odex-test-") + QUuid::createUuid().toString())
{
    if (!m_dir.isValid())
        throw std::runtime_error("temporary directory not created");
    if (create == Create::EmptyDatabase)
        createDatabase(path());
}

TestDatabase::~TestDatabase()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString TestDatabase::baseDirectory() const { return m_dir.path() + QLatin1Char('/'); }

QString TestDatabase::path() const { return databasePath(baseDirectory()); }

namespace {
QSqlQuery run(const QString& connectionName, const QString& dbPath, const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (!db.isOpen()) {
        db.setDatabaseName(dbPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw std::runtime_error((query.lastError().text() + QStringLiteral(" in: ") + sql).toStdString());
    return query;
}
} // namespace

void TestDatabase::exec(const QString& sql) const { run(m_connectionName, path(), sql); }

QVariant TestDatabase::scalar(const QString& sql) const
{
    QSqlQuery query = run(m_connectionName, path(), sql);
    return query.next() ? query.value(0) : QVariant();
}

int TestDatabase::count(const QString& table, const QString& where) const
{
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return scalar(sql).toInt();
}
