#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ds {
class Dataset;
}

namespace dw {

// "Cautare": the user picks a field and types; while typing, the first record whose field text
// starts with the typed text (any letter case) becomes current.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SearchDialog(ds::Dataset& dataset, QWidget* parent = nullptr);

    void setField(const QString& name);
    QLineEdit* searchEdit() const { return m_text; }
    // Moves to the first record matching `text`; false (cursor unmoved) when none does.
    bool searchFor(const QString& text);

private:
    ds::Dataset& m_dataset;
    QComboBox* m_field;
    QLineEdit* m_text;
    QLabel* m_status;
};

} // namespace dw
