#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace ds {
class Dataset;
}

namespace dw {

// "Cauta inregistrare": the user picks a field and types a value; the first record whose field
// equals it becomes current. When none does, a message says so and the dialog stays open.
class LocateDialog : public QDialog {
    Q_OBJECT
public:
    explicit LocateDialog(ds::Dataset& dataset, QWidget* parent = nullptr);

    void setField(const QString& name);
    void setValueText(const QString& text);
    // Locates the record; closes the dialog when found.
    bool locate();

private:
    ds::Dataset& m_dataset;
    QComboBox* m_field;
    QLineEdit* m_value;
};

} // namespace dw
