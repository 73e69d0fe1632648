#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// The tables (the six and Termene) written as CSV files named after them (Masini.csv, ...): UTF-8, a header row
// with the column names, RFC 4180 quoting, dates as yyyy-MM-dd HH:mm:ss, numbers with a decimal
// point, money with its four decimals; an empty value is an empty field, an empty text "".
namespace fleetexport {

// Told now and then how many rows are written of how many; false stops the export.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes the files into `directory` (made when missing). The files appear together when all are
// written; a failure or a stop leaves the directory as it was. Returns the rows per table.
// Throws ds::Error naming the file that cannot be written; a stop throws ds::Error too.
QList<QPair<QString, qint64>> write(const QSqlDatabase& db, const QString& directory, const Progress& progress = {});

} // namespace fleetexport
