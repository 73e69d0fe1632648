/*
 * Picks the backend from the environment and builds connection texts for the PostgreSQL test
 * server, where databases are created and dropped over a fresh server connection for each
 * statement.
 */
#include "testbackend.h"

#include <dataset/connection.h>
#include <dataset/pgserver.h>

#include <stdexcept>

namespace testbackend {

bool postgres()
{
    return qEnvironmentVariable("ODEX_TEST_BACKEND") == QLatin1String("postgresql");
}

QString serverUrl()
{
    const QString url = qEnvironmentVariable("ODEX_TEST_PG_URL");
    if (url.isEmpty())
        throw std::runtime_error("ODEX_TEST_PG_URL is not set: run the tests through scripts/test.sh, "
                                 "which starts their PostgreSQL server");
    return url;
}

QString databaseUrl(const QString& name)
{
    QStringList parts;
    bool named = false;
    // Each option is copied with dbname's value swapped for name, or dbname is appended when
    // absent: host=localhost with dbname=postgres and name x gives host='localhost' dbname='x'.
    for (auto option : ds::pg::parseOptions(serverUrl())) {
        if (option.first == QLatin1String("dbname")) {
            option.second = name;
            named = true;
        }
        parts << option.first + QStringLiteral("='") + option.second + QLatin1Char('\'');
    }
    if (!named)
        parts << QStringLiteral("dbname='%1'").arg(name);
    return parts.join(QLatin1Char(' '));
}

namespace {
void runOnServer(const QString& sql)
{
    ds::Connection admin;
    admin.openServer(serverUrl());
    admin.execute(sql);
}
} // namespace

void createServerDatabase(const QString& name)
{
    runOnServer(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
}

void dropServerDatabase(const QString& name)
{
    // IF EXISTS keeps an absent name from failing; FORCE ends sessions still on the database.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

} // namespace testbackend
