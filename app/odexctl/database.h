#pragma once

#include <data/database.h>

#include <memory>

class Tdm;

// The database an odexctl command works on: the one given with --db (a file, or a PostgreSQL
// URI or key=value string), else the program's own (db/conexiune.conf or db/baza.sqlite beside
// odexctl). Every subcommand goes through here.
DatabaseLocation odexctlDatabase(const QString& argument);

enum class Datasets { Open, Closed };

// The data module on `database` with its connection open, and with Datasets::Open also its
// datasets, as the program opens them at start-up. Throws ds::Error (naming the database as the
// user gave it) when it cannot be opened.
std::unique_ptr<Tdm> openDataModule(const DatabaseLocation& database, Datasets datasets);
