#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

// Rows read straight from the connection, for the read-only summaries (charts, deadlines): a
// statement of data/statements.h or data/chartstatements.h, no dataset in between.
namespace storedrows {

// Runs `statement` with `parameters` bound in order, forward only; throws ds::Error on failure.
QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& parameters = {});

// The date of a stored date-time: "yyyy-MM-dd HH:mm:ss" text on SQLite, a timestamp on
// PostgreSQL. Invalid when the value is empty or not a date.
QDate dateOf(const QVariant& value);

} // namespace storedrows
