/*
 * Builds new databases from the schema scripts compiled into the program and keeps PostgreSQL key
 * sequences in step with stored keys. schemaStatements strips comments and splits a script into
 * statements; createTables runs them, then every upgrade step of schemaversion, then stamps the
 * version. createDatabase makes an SQLite file, initDatabase either delegates to it or fills an
 * empty PostgreSQL database after checking that none of the program's tables exist there.
 */
#include "schema.h"

#include "schemaversion.h"

#include <dataset/error.h>
#include <dataset/sqlexec.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

QString schemaScript(ds::Dialect dialect)
{
    // Any dialect other than SQLite gets the PostgreSQL script.
    QFile file(dialect == ds::Dialect::SQLite ? QStringLiteral(":/odex/schema.sql") : QStringLiteral(":/odex/schema_pg.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw ds::Error(QStringLiteral("Scriptul de creare a bazei de date lipseste din program."));
    return QString::fromUtf8(file.readAll());
}

QStringList schemaStatements(ds::Dialect dialect)
{
    QString withoutComments;
    const QStringList lines = schemaScript(dialect).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const int comment = line.indexOf(QStringLiteral("--"));
        // Everything from the first "--" of a line to its end is dropped.
        withoutComments += (comment >= 0 ? line.left(comment) : line) + QLatin1Char('\n');
    }
    // Statements end at a semicolon outside a $$-quoted function body.
    QStringList statements;
    QString current;
    bool inBody = false;
    for (int i = 0; i < withoutComments.size(); ++i) {
        // Each "$$" toggles the function-body state; both characters are kept and the second is
        // skipped.
        if (withoutComments.mid(i, 2) == QLatin1String("$$")) {
            inBody = !inBody;
            current += QStringLiteral("$$");
            ++i;
            continue;
        }
        if (withoutComments[i] == QLatin1Char(';') && !inBody) {
            // Empty pieces, as between ";;", are not statements.
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += withoutComments[i];
    }
    // A last statement without a closing semicolon is still kept.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QStringList tableNames()
{
    return {QStringLiteral("Firme"), QStringLiteral("Soferi"), QStringLiteral("Masini"),
            QStringLiteral("Istoric"), QStringLiteral("FisaMasina"), QStringLiteral("IstoricCurse")};
}

namespace {

// The base schema, then every upgrade step, then the version: a new database is always made
// the way an old one is upgraded.
void createTables(ds::Connection& connection)
{
    connection.transaction([&] {
        for (const QString& statement : schemaStatements(connection.dialect()))
            connection.execute(statement);
        const QList<schemaversion::Step>& path = schemaversion::steps();
        for (const schemaversion::Step& step : path)
            for (const QString& statement : connection.dialect() == ds::Dialect::SQLite ? step.sqlite : step.postgresql)
                connection.execute(statement);
        schemaversion::stamp(connection, schemaversion::programVersion());
    });
}

} // namespace

void createDatabase(const QString& path)
{
    const QFileInfo info(path);
    // An existing file is refused before anything is written.
    if (info.exists())
        throw ds::Error(QStringLiteral("Fisierul %1 exista deja; nu a fost modificat.").arg(path));
    if (!QDir().mkpath(info.absolutePath()))
        throw ds::Error(QStringLiteral("Directorul %1 nu poate fi creat.").arg(info.absolutePath()));
    {
        QFile file(path);
        // NewOnly fails if the file appeared since the check; the empty file is closed at the end
        // of the block, before the connection opens it.
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            throw ds::Error(QStringLiteral("Baza de date %1 nu poate fi creata: %2").arg(path, file.errorString()));
    }
    try {
        ds::Connection connection;
        connection.open(path);
        createTables(connection);
    } catch (const ds::Error& error) {
        // The file made above is removed so that a failed attempt leaves nothing behind.
        QFile::remove(path);
        throw ds::Error(QStringLiteral("Baza de date %1 nu poate fi creata: %2").arg(path, error.text()));
    }
}

void initDatabase(const DatabaseLocation& location)
{
    if (!location.isServer()) {
        createDatabase(location.where);
        return;
    }
    ds::Connection connection;
    openDatabase(connection, location);
    QStringList present;
    const QStringList ours = tableNames() << QStringLiteral("odex_versiune");
    for (const QString& table : ours) {
        QSqlQuery q(connection.database());
        // The name is lowercased because PostgreSQL folds unquoted names to lowercase; to_regclass
        // gives null for a table that does not exist.
        ds::sql::prepare(q, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
        q.addBindValue(table.toLower());
        ds::sql::exec(q);
        if (q.next() && q.value(0).toBool())
            present << table;
    }
    // Any table already present, the version table included, stops the creation and is listed in
    // the message.
    if (!present.isEmpty())
        throw ds::Error(QStringLiteral("Baza de date are deja tabelele %1; nu a fost modificata.")
                            .arg(present.join(QStringLiteral(", "))));
    try {
        createTables(connection);
    } catch (const ds::Error& error) {
        throw ds::Error(QStringLiteral("Tabelele nu pot fi create: %1").arg(error.text()));
    }
}

void resetKeySequences(ds::Connection& connection)
{
    if (connection.dialect() != ds::Dialect::PostgreSQL)
        return;
    // The deadlines' table as well: it came with a later schema version and is not one of the six.
    const QStringList tables = tableNames() << QStringLiteral("Termene");
    for (const QString& table : tables) {
        const QString key = connection.rowIdColumn(table);
        // With false as the third argument the next key is exactly the largest plus one, and 1 on
        // an empty table. The key's quotes are removed for the sequence lookup but kept in max().
        connection.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                          "coalesce(max(%3), 0) + 1, false) FROM %1")
                               .arg(table.toLower(), QString(key).remove(QLatin1Char('"')), key));
    }
}
