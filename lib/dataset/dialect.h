#pragma once

#include <QString>

// The two SQL dialects the data layer speaks, and every place where they differ. Statements
// written once (the program's queries, identifiers in any letter case, named parameters) run on
// both; what cannot be written once is asked of this file.
//
//                      SQLite                          PostgreSQL
//  row identity        the row id ("rowid")            the table's one-column primary key
//  identifiers         any case, quoted as written     unquoted names fold to lower case, so
//                                                      quoted names are folded first
//  new row's key       last insert id                  INSERT ... RETURNING key
//  write transaction   BEGIN IMMEDIATE (takes the      BEGIN; the row about to be written is
//                      file's write lock at once)      locked by SELECT ... FOR UPDATE
//  booleans            0 / 1                           true / false
//  date-times          TEXT 'yyyy-MM-dd HH:mm:ss'      timestamp (read back as a date-time)
//  money               number, or exact text past      numeric(19,4), written as exact text and
//                      15 digits                       read as text (high precision)
namespace ds {

enum class Dialect { SQLite, PostgreSQL };

namespace dialect {

// A table or column name ready for a statement.
QString quoted(Dialect dialect, const QString& identifier);

// The statement that opens the outermost transaction.
QString beginTransaction(Dialect dialect);

// Appended to a one-row SELECT that precedes a write of that row.
QString lockRowSuffix(Dialect dialect);

// Appended to an INSERT so that it returns the new row's key in its first column ("" when the
// dialect reports it otherwise).
QString returningKey(Dialect dialect, const QString& quotedKeyColumn);

// The driver name of Qt SQL.
QString driverName(Dialect dialect);

} // namespace dialect
} // namespace ds
