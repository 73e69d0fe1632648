#pragma once

#include <csv/textencoding.h>

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace ds {
class Connection;
}

// Reads the tables back from CSV files named after them (Masini.csv, ...), as the export
// writes them or as mdbtools' mdb-export writes the tables of an Access database: header names
// in any letter case, values in double quotes with doubled quotes inside, dates as
// yyyy-MM-dd HH:mm:ss or MM/DD/YY HH:MM:SS, booleans as 0/1 or true/false, an empty field as an
// empty value; UTF-8 (with or without a byte-order mark) or Windows-1250, lines ending in LF or
// CRLF. Files are read a piece at a time.
//
// Every value is checked as the program's editors check it (type, length, range); each bad value
// is one problem. Nothing is stored unless there is no problem at all, and then everything is
// stored in one transaction. Keys are kept, so every link between the tables holds; when rows are
// added to a database that has rows already, every key gets the table's largest key added to it,
// and so does every link to it (0, "none", stays 0).
namespace fleetimport {

struct Options {
    bool dryRun = false;                  // check everything, store nothing
    bool append = false;                  // add to a database that has rows
    std::optional<csv::Encoding> encoding;   // empty: found for each file
};

// A bad value or file: `line` and `column` (from 1) are 0 when the problem is the whole file.
struct Problem {
    QString file;
    qint64 line = 0;
    int column = 0;
    QString reason;
    // "file:line:column: reason", or "file: reason".
    QString text() const;
};

struct Result {
    QList<Problem> problems;
    QList<QPair<QString, qint64>> rows;   // rows read per table, in the order of the tables
    bool stored = false;
};

// Reads the files of `directory` into the open connection. Throws ds::Error when the database
// cannot be read or written (nothing is stored then either).
Result read(ds::Connection& connection, const QString& directory, const Options& options);

} // namespace fleetimport
