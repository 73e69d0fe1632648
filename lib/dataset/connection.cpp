#include "connection.h"

#include "error.h"
#include "sqlexec.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QCoreApplication>

namespace ds {

namespace {
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("odex-dataset-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString storeText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}
} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(QCoreApplication::translate("ds::Connection", "The database file \"%1\" does not exist").arg(path));
    if (!info.isReadable())
        throw Error(QCoreApplication::translate("ds::Connection", "The database file \"%1\" cannot be read").arg(path));

    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // A URI with mode=rw opens an existing file for reading and writing and never creates one.
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        bool ok = db.open();
        QString failure = ok ? QString() : storeText(db.lastError());
        if (ok) {
            // The file is only read at the first statement: this also tells a non-database apart.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA synchronous=FULL"))
                || !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                ok = false;
                failure = storeText(q.lastError());
            }
        }
        if (!ok) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw Error(QCoreApplication::translate("ds::Connection", "Cannot open the database file \"%1\": %2").arg(path, failure));
        }
    }
    m_name = name;
    m_path = path;
    m_transactionDepth = 0;
}

void Connection::close()
{
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_path.clear();
    m_transactionDepth = 0;
}

bool Connection::isOpen() const
{
    return !m_name.isEmpty();
}

QString Connection::path() const
{
    return m_path;
}

QSqlDatabase Connection::database() const
{
    if (m_name.isEmpty())
        throw Error(QCoreApplication::translate("ds::Connection", "The database is not open"));
    return QSqlDatabase::database(m_name, false);
}

void Connection::transaction(const std::function<void()>& work)
{
    const QString savepoint = QStringLiteral("odex_sp%1").arg(m_transactionDepth);
    execute(QStringLiteral("SAVEPOINT ") + savepoint);
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        --m_transactionDepth;
        // Undo everything since the savepoint; the original error is the one that matters.
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK TO ") + savepoint);
        q.exec(QStringLiteral("RELEASE ") + savepoint);
        throw;
    }
    --m_transactionDepth;
    execute(QStringLiteral("RELEASE ") + savepoint);
}

void Connection::execute(const QString& sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw Error(storeText(q.lastError()), sql::errorKind(q.lastError()));
}

} // namespace ds
