#pragma once

#include <QString>
#include <QStringList>

// The schema script of an empty database (the six tables), compiled into the program.
QString schemaScript();

// The script's statements, one per entry, comments removed.
QStringList schemaStatements();

// Makes a new database file at `path` from the schema script, creating its directory.
// Throws ds::Error when the file already exists (it is never touched) or cannot be made;
// a half-made file is removed.
void createDatabase(const QString& path);
