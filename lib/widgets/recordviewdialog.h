#pragma once

#include <QDialog>

namespace ds {
class DataSource;
}

namespace dw {

class RecordViewPanel;

// "Inregistrare": every field of the current record in a form, editable. OK saves the changes
// (the dialog stays open when saving fails), Cancel drops them.
class RecordViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit RecordViewDialog(ds::DataSource& source, QWidget* parent = nullptr);

    RecordViewPanel* panel() const { return m_panel; }

    void accept() override;
    void reject() override;

private:
    ds::DataSource& m_source;
    RecordViewPanel* m_panel;
};

} // namespace dw
