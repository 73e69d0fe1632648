/*
 * Owns one named Qt SQL connection at a time, to an SQLite file or a PostgreSQL server, and runs
 * statements and nested transactions on it. open() and openServer() first close what is open,
 * register a new uniquely named driver connection, and record its name, path and dialect only once
 * it works, so a throw leaves nothing open. database() looks the handle up by that name;
 * transaction() keeps a depth count that turns nested calls into savepoints; rowIdColumn() caches
 * each PostgreSQL table's key column until close().
 */
#include "connection.h"

#include "error.h"
#include "pgserver.h"
#include "sqlexec.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace ds {

namespace {
QString nextConnectionName()
{
    // Shared by every Connection in the process; the atomic increment keeps names distinct across
    // threads, the first ending in 1.
    static QAtomicInt counter;
    return QStringLiteral("odex-dataset-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString storeText(const QSqlError& error)
{
    // The driver's own message is preferred; Qt's combined text is the fallback when the driver
    // gave none.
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
        // The handle lives only in this block, so no copy of it remains when the connection is
        // later removed by name, which Qt requires.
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
        // On any failure the registration is undone before throwing, so the name does not stay in
        // Qt's list of connections.
        if (!ok) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw Error(QCoreApplication::translate("ds::Connection", "Cannot open the database file \"%1\": %2").arg(path, failure));
        }
    }
    m_name = name;
    m_path = path;
    m_dialect = Dialect::SQLite;
    m_address = {};
    m_transactionDepth = 0;
}

void Connection::openServer(const QString& conninfo, const PasswordPrompt& askPassword)
{
    close();
    const pg::Options options = pg::parseOptions(conninfo);
    QString password;
    ServerAddress address;
    try {
        address = pg::tryLogin(options, password);
    } catch (const ServerConnectionError& error) {
        // Only a password refusal is retried, and only once: a second refusal from tryLogin
        // propagates, and a missing or cancelled prompt rethrows the first error.
        if (!error.passwordNeeded() || !askPassword)
            throw;
        const std::optional<QString> given = askPassword(error.address());
        if (!given)
            throw;
        password = *given;
        address = pg::tryLogin(options, password);
    }

    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(pg::driverOptions(options));
        db.setPassword(password);
        // Money is numeric(19,4): read as exact text, never through a double.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            const QString failure = storeText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw ServerConnectionError(address, failure, false);
        }
    }
    m_name = name;
    m_path = conninfo;
    m_dialect = Dialect::PostgreSQL;
    m_address = address;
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
    m_address = {};
    m_transactionDepth = 0;
    m_rowIdColumns.clear();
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

QString Connection::rowIdColumn(const QString& table)
{
    if (m_dialect == Dialect::SQLite)
        return QStringLiteral("rowid");
    // Cached under the lower-cased table name, so spellings differing only in case share one
    // lookup.
    const QString key = table.toLower();
    const auto known = m_rowIdColumns.constFind(key);
    if (known != m_rowIdColumns.constEnd())
        return *known;
    QSqlQuery q(database());
    sql::prepare(q, QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a "
                                   "ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                   "WHERE i.indrelid = to_regclass(?) AND i.indisprimary"));
    // to_regclass gives NULL for an unknown table, so such a table yields no rows and ends in the
    // error below.
    q.addBindValue(quoted(table));
    sql::exec(q);
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    // Both no primary key (zero columns) and a composite key (several) are refused.
    if (columns.size() != 1)
        throw Error(QCoreApplication::translate("ds", "Table %1 has no one-column primary key").arg(table));
    const QString column = dialect::quoted(Dialect::SQLite, columns.first());   // the exact name
    m_rowIdColumns.insert(key, column);
    return column;
}

void Connection::transaction(const std::function<void()>& work)
{
    // Example: the first call begins a transaction at depth 0, a call inside its work uses
    // savepoint odex_sp1, one inside that odex_sp2. The depth rises only after BEGIN or SAVEPOINT
    // succeeded, so a failure there leaves it unchanged.
    const bool outermost = m_transactionDepth == 0;
    const QString savepoint = QStringLiteral("odex_sp%1").arg(m_transactionDepth);
    execute(outermost ? dialect::beginTransaction(m_dialect) : QStringLiteral("SAVEPOINT ") + savepoint);
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        --m_transactionDepth;
        // Set even for a savepoint; it is acted on only when the outermost call ends.
        m_statementLeft = true;
        // Undo everything since the start; the original error is the one that matters.
        QSqlQuery q(database());
        // The rollback statements are not checked: their own failure must not replace the
        // exception rethrown below.
        if (outermost) {
            q.exec(QStringLiteral("ROLLBACK"));
            freeStatementsLeft();
        } else {
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
            q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        }
        throw;
    }
    // A nested call that succeeds only releases its savepoint; the commit is left to the outermost
    // call.
    --m_transactionDepth;
    if (!outermost) {
        execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        return;
    }
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
        m_statementLeft = true;
        freeStatementsLeft();
        throw;
    }
    freeStatementsLeft();
}

void Connection::freeStatementsLeft()
{
    if (!m_statementLeft)
        return;
    m_statementLeft = false;
    // Every statement of the transaction is gone by now: the queries are local to the work.
    if (m_dialect == Dialect::PostgreSQL) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("DEALLOCATE ALL"));
    }
}

void Connection::execute(const QString& sql)
{
    QSqlQuery q(database());
    // The kind from sql::errorKind travels with the text, so callers can tell failures apart.
    if (!q.exec(sql))
        throw Error(storeText(q.lastError()), sql::errorKind(q.lastError()));
}

} // namespace ds
