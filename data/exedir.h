#pragma once

#include <QString>

// The directory of the running executable, always ending in a path separator. The database
// (db/baza.sqlite) and the report templates (Rapoarte/) are found by appending a relative path.
QString executableDirectory();

// The database file below a base directory that ends in a separator.
QString databasePath(const QString& baseDirectory);
