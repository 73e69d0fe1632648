#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace rpt {

// Rows as the report engine reads them. The application implements this over its own
// datasets; the engine moves through the rows with first/next and reads fields by name.
class DataSet {
public:
    virtual ~DataSet() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value of a field of the current row; the name is matched without regard to case.
    // Throws rpt::DataError naming the field when the dataset has no such field.
    virtual QVariant value(const QString& fieldName) const = 0;
    virtual bool hasField(const QString& fieldName) const = 0;
    virtual QStringList fieldNames() const = 0;

    // Called around a pass of the engine over the rows, so that the application can stop
    // bound controls from following the moves. Default: nothing.
    virtual void disableDisplay() {}
    virtual void enableDisplay() {}

    // Number of the current row within the band's pass over this dataset (1 for the first row
    // printed); kept by the engine while it prepares a report.
    int lineNo() const { return m_lineNo; }
    void setLineNo(int n) { m_lineNo = n; }

private:
    int m_lineNo = 0;
};

// Raised for an unknown field or dataset; the text names it.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Names under which templates reach data sets: "dm.adoCar", "Curse". Names are matched without
// regard to case. The registry does not own the data sets added with add(); those handed over
// with adopt() live as long as the registry.
class DataRegistry {
public:
    void add(const QString& name, DataSet* dataSet);
    void adopt(const QString& name, std::unique_ptr<DataSet> dataSet);
    DataSet* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    QStringList names() const { return m_names; }

private:
    QHash<QString, DataSet*> m_byName; // keyed by lower-case name
    QStringList m_names;
    std::vector<std::unique_ptr<DataSet>> m_owned;
};

// Rows held in memory, for tests and tools. With acceptAnyField, an unknown field reads as
// null instead of failing (used to stand in for data sets a tool does not have).
class MemoryDataSet : public DataSet {
public:
    MemoryDataSet(const QStringList& fieldNames, QList<QVariantList> rows = {});

    void append(const QVariantList& row) { m_rows.append(row); }
    int rowCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    void setAcceptAnyField(bool on) { m_acceptAnyField = on; }

    void first() override { m_current = 0; }
    void next() override { if (m_current < m_rows.size()) ++m_current; }
    bool eof() const override { return m_current >= m_rows.size(); }
    QVariant value(const QString& fieldName) const override;
    bool hasField(const QString& fieldName) const override;
    QStringList fieldNames() const override { return m_fields; }

private:
    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    QList<QVariantList> m_rows;
    int m_current = 0;
    bool m_acceptAnyField = false;
};

} // namespace rpt
