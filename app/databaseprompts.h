#pragma once

#include <dataset/error.h>

#include <QString>
#include <optional>

// What the program asks the user while it opens the database (the data module's hooks).

// The password that the server wants and libpq has not got; kept in memory only. No value when
// the user cancels.
std::optional<QString> askDatabasePassword(const ds::ServerAddress& server);

// Whether to upgrade a database of an older schema version now.
bool confirmDatabaseUpgrade(int databaseVersion, int programVersion);
