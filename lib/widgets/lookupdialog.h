#pragma once

#include "lookupspec.h"

#include <QDialog>

class QTableView;

namespace dw {

class DatasetTableModel;

// Modal list of a lookup dataset's rows, captioned "Lookup": the lookup settings' columns with their
// widths and titles (left-justified), whole rows selected. OK or a double click chooses the
// selected row. It reads the lookup rows without moving the lookup dataset's cursor.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(const LookupSpec& lookupSpec, QWidget* parent = nullptr);

    int selectedRow() const;   // -1 when none
    void selectRow(int row);
    QTableView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitRows();

    LookupSpec m_spec;
    DatasetTableModel* m_model;
    QTableView* m_view;
};

} // namespace dw
