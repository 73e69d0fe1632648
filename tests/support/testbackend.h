#pragma once

#include <QString>

// Which database the tests run on: ODEX_TEST_BACKEND=postgresql (set by CTest for the
// PostgreSQL runs of a suite) or SQLite. The PostgreSQL runs use the server named by
// ODEX_TEST_PG_URL (started by scripts/test.sh); without it they fail, never skip.
namespace testbackend {

bool postgres();
// The test server's connection text; throws std::runtime_error when it is not set.
QString serverUrl();
// The key=value connection text of database `name` on the test server.
QString databaseUrl(const QString& name);
// Makes / drops a database on the test server.
void createServerDatabase(const QString& name);
void dropServerDatabase(const QString& name);

} // namespace testbackend
