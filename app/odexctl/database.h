#pragma once

#include <QString>

#include <memory>

class Tdm;

// Where every odexctl command finds its database, in one place: the file given with --db, or
// db/baza.sqlite beside odexctl. Errors name the database as the user gave it.

// The database as the user gave it, or the default file when nothing was given.
QString databaseLocation(const QString& given);

enum class Datasets { Open, Closed };

// The data module on that database with its connection open, and with Datasets::Open also its
// datasets, as the program opens them at start-up. Throws ds::Error when it cannot be opened.
std::unique_ptr<Tdm> openDatabase(const QString& given, Datasets datasets);
