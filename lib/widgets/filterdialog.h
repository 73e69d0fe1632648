#pragma once

#include "filterexpression.h"

#include <QDialog>

class QGridLayout;
class QLabel;

namespace ds {
class Dataset;
}

namespace dw {

// "Filtru": the user composes conditions (field, comparison, value), each joined to the ones
// before it by "si" (and) or "sau" (or). Apply sets the dataset's filter to them and switches it
// on, so that the dataset keeps only the matching records; "Sterge filtrul" shows all records.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilterDialog(ds::Dataset& dataset, QWidget* parent = nullptr);

    // Adds a row of the composer (the user's "Adauga conditie").
    void addCondition(const FilterCondition& condition = FilterCondition());
    // The rows that have a value, in order.
    QList<FilterCondition> conditions() const;
    int conditionCount() const { return int(m_rows.size()); }

    // Filters the dataset by the conditions and closes; on an error it says why and stays open.
    bool apply();
    // Switches the dataset's filter off and clears it, and closes.
    void clearFilter();

private:
    struct Row;
    void removeRow(Row* row);
    void relayout();

    ds::Dataset& m_dataset;
    QWidget* m_rowsHost;
    QGridLayout* m_rowsLayout;
    QLabel* m_current;
    QList<Row*> m_rows;
};

} // namespace dw
