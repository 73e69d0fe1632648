#pragma once

#include "dataset.h"
#include "tablerows.h"

class QSqlRecord;

namespace ds {

// The rows of an SQL query with named parameters (":idm"), run as written. Parameters are set by
// position before the query is opened, as an integer or a text; a text in the short date format,
// with or without a time ("dd.mm.yyyy 00:00"), is read as a date-time, as the store keeps them.
// Each field reads the result column named by its `column` (else its name), in any letter case,
// taking the `occurrence`-th column of that name; a qualified name ("M.serialnumber") also finds
// the column named without its table.
// Read-only unless an update table is set: edits are then written to that one table only (fields
// marked `joined` are never written), its rows identified by the row identity of that table
// (Connection::rowIdColumn), which the dataset adds to the select list qualified by the name or
// alias the query gives the table ("IC" for "IstoricCurse IC").
class QueryDataset : public Dataset {
    Q_OBJECT
public:
    QueryDataset(Connection& connection, const QString& name, const QString& sql,
                 const QList<FieldDef>& fields, QObject* parent = nullptr);
    ~QueryDataset() override;

    const QString& sql() const { return m_sql; }
    void setUpdateTable(const QString& table, const QString& qualifier);

    int paramCount() const;
    QString paramName(int index) const;
    QVariant param(int index) const;
    void setParam(int index, const QVariant& value);
    void setParam(const QString& name, const QVariant& value);

protected:
    std::vector<Row> fetchRows() override;
    Row fetchRow(qint64 rowId) override;
    qint64 insertRow(const QList<QVariant>& values) override;
    void updateRow(qint64 rowId, const QList<QVariant>& values, const QList<bool>& changed) override;
    void deleteRow(qint64 rowId) override;
    void lockUnchanged(qint64 rowId, const QList<QVariant>& readValues) override;
    bool isWritable() const override;

private:
    QString executedSql();
    const TableRows& rows();
    std::vector<int> columnIndexes(const QSqlRecord& record, int firstColumn) const;
    QVariant boundValue(const QVariant& param) const;
    QString baseColumn(const Field& field) const;

    QString m_sql;
    QString m_positionalSql;          // m_sql with each :name replaced by ?
    QList<int> m_placeholderParams;   // for each ? in order, the index of its parameter
    QString m_updateTable;
    QString m_qualifier;
    std::unique_ptr<TableRows> m_rows;
    QList<QString> m_paramNames;
    QList<QVariant> m_params;
};

} // namespace ds
