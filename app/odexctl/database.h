#pragma once

#include <data/database.h>

// The database an odexctl command works on: the one given with --db (a file, or a PostgreSQL
// URI or key=value string), else the program's own (db/conexiune.conf or db/baza.sqlite beside
// odexctl). Every subcommand goes through here.
DatabaseLocation odexctlDatabase(const QString& argument);
