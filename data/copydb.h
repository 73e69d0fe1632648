#pragma once

#include <dataset/connection.h>

#include <QList>
#include <QString>
#include <functional>

// Copies the six tables from one database to another (SQLite file or PostgreSQL, any way round)
// with their keys, so every link between rows holds.
namespace copydb {

// One figure compared on both sides after the copy.
struct Check {
    QString what;        // "Istoric: randuri", "Istoric.Prettotal: suma"
    QString source;
    QString target;
    bool same() const { return source == target; }
};

// Copies everything in one transaction on `target`, which must have the six tables at the
// program's schema version and no rows in any of them (else ds::Error, nothing written). Then
// reads both sides again and compares the row counts and the sums of the money and odometer
// columns. `progress` hears one line per table.
QList<Check> copy(ds::Connection& source, ds::Connection& target,
                  const std::function<void(const QString&)>& progress = {});

} // namespace copydb
