#pragma once

#include "field.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace ds {

class Connection;

// Reads and writes rows of one table by their identity (Connection::rowIdColumn) for a dataset.
// Values come in lists indexed by the dataset's field index, in the held form of storage.h; only
// the fields given as columns belong to the table.
//
// No lost update: a row is changed or deleted only while it still holds the values the dataset
// read. lockUnchanged() locks the row for the rest of the transaction it runs in (the file's
// write lock on SQLite, a row lock on PostgreSQL), reads it again and compares every column with
// the values read before; a difference or a missing row throws RecordConflict.
class TableRows {
public:
    struct Column {
        int fieldIndex;
        FieldType type;
        QString name;      // the column's name in the table, any letter case
        bool writable;     // false: read and compared, never written (keys the store assigns)
    };

    TableRows(Connection& connection, const QString& table, const QList<Column>& columns);

    const QString& table() const { return m_table; }
    QString rowIdColumn() const;

    // The row's values (fields not of this table stay empty); throws ds::Error when it is gone.
    QList<QVariant> read(qint64 rowId, int fieldCount) const;
    // Inserts the non-empty writable values; returns the new row's identity.
    qint64 insert(const QList<QVariant>& values) const;
    // Call inside Connection::transaction, before update() or remove().
    void lockUnchanged(qint64 rowId, const QList<QVariant>& readValues) const;
    void update(qint64 rowId, const QList<QVariant>& values, const QList<bool>& changed) const;
    void remove(qint64 rowId) const;

private:
    Connection& m_connection;
    QString m_table;
    QList<Column> m_columns;
};

} // namespace ds
