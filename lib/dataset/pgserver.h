#pragma once

#include "error.h"

#include <QList>
#include <QString>
#include <utility>

// Logging in to a PostgreSQL server through libpq, before Qt's driver opens the connection:
// libpq resolves the options (URI or key=value, service file, ~/.pgpass, environment) and says
// whether the server wants a password it has not got.
namespace ds::pg {

using Options = QList<std::pair<QString, QString>>;

// The options of a connection URI ("postgresql://host/db?sslmode=require") or key=value string
// ("service=odex"); throws ds::Error when libpq cannot read it.
Options parseOptions(const QString& conninfo);

// Logs in once with `password` (empty: libpq's own sources only) and logs out; returns where
// it went. Throws ServerConnectionError.
ServerAddress tryLogin(const Options& options, const QString& password);

// The options as connect options for Qt's driver.
QString driverOptions(const Options& options);

} // namespace ds::pg
