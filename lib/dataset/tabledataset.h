#pragma once

#include "dataset.h"
#include "tablerows.h"

#include <optional>

class QSqlQuery;

namespace ds {

// All rows and columns of one table in ascending order of row identity (Connection::rowIdColumn); optionally the detail of a
// master data source: it then reads only the rows whose detail field equals the master field of
// the master's current record, and follows the master's cursor.
class TableDataset : public Dataset {
    Q_OBJECT
public:
    TableDataset(Connection& connection, const QString& name, const QString& table,
                 const QList<FieldDef>& fields, QObject* parent = nullptr);
    ~TableDataset() override;

    const QString& table() const { return m_table; }
    void setMaster(DataSource* master, const QString& detailField, const QString& masterField);

protected:
    std::vector<Row> fetchRows() override;
    Row fetchRow(qint64 rowId) override;
    qint64 insertRow(const QList<QVariant>& values) override;
    void updateRow(qint64 rowId, const QList<QVariant>& values, const QList<bool>& changed) override;
    void deleteRow(qint64 rowId) override;
    void lockUnchanged(qint64 rowId, const QList<QVariant>& readValues) override;
    bool isWritable() const override { return true; }
    void initNewRow(QList<QVariant>& values) override;

private:
    void masterSavePending() override;
    void masterChanged() override;
    std::optional<QVariant> masterKey() const;
    QString selectSql() const;
    Row readRow(QSqlQuery& query) const;
    const TableRows& rows();

    QString m_table;
    struct Master;
    std::unique_ptr<Master> m_master;
    std::vector<FieldType> m_types;   // field types, resolved once per read
    std::unique_ptr<TableRows> m_rows;
};

} // namespace ds
