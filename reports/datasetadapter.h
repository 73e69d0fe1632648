#pragma once

#include <report/datainterface.h>

#include <QStringList>

namespace ds {
class Dataset;
class Field;
}

namespace reports {

// Shows a dataset of the data module to the report engine: the engine moves the dataset's own
// cursor, so a report reads the rows exactly as the windows show them (master link, filter and
// order included). While the engine walks the rows the dataset's bound controls are disabled,
// so the windows do not follow every move.
//
// With a field list, only those fields are visible to templates (the FastReport wrappers
// publish a chosen set); without one, every field of the dataset is.
class DatasetAdapter : public rpt::DataSet {
public:
    explicit DatasetAdapter(ds::Dataset& dataset, QStringList fields = {});

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& fieldName) const override;
    bool hasField(const QString& fieldName) const override;
    QStringList fieldNames() const override;
    void disableDisplay() override;
    void enableDisplay() override;

    ds::Dataset& dataset() const { return m_dataset; }

private:
    ds::Field* publishedField(const QString& fieldName) const;

    ds::Dataset& m_dataset;
    QStringList m_fields;
};

} // namespace reports
