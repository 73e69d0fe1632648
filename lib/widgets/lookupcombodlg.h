#pragma once

#include "lookupspec.h"

#include <QVariant>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace dw {

// An edit with a button at its right end; the button (or F4 / Alt+Down) opens the lookup dialog
// over the lookup settings' dataset. Choosing a row sets the value to store (see LookupSpec) and shows the
// row's text; typing never opens the dialog by itself.
class LookupComboDlg : public QWidget {
    Q_OBJECT
public:
    explicit LookupComboDlg(QWidget* parent = nullptr);

    void setLookup(const LookupSpec& lookupSpec);
    const LookupSpec& lookup() const { return m_spec; }

    // Shows a stored value: its looked-up text (or the value itself when the value is stored as
    // shown), and forgets any typing.
    void setValue(const QVariant& value);
    // Value to store: the chosen row's, or the typed text resolved through the lookup settings.
    // Throws ds::Error when typed text is not allowed or matches no row.
    QVariant value() const;
    // True when the user chose a row or typed since the last setValue().
    bool isChanged() const { return m_changed; }

    QString text() const;
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* button() const { return m_button; }

    // Opens the modal lookup dialog; true when a row was chosen.
    bool openDialog();
    // What choosing `row` of the lookup dataset in the dialog does.
    void chooseRow(int row);
    bool isDialogOpen() const { return m_dialogOpen; }

signals:
    void rowChosen(int row);
    void textTyped(const QString& text);
    void editingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LookupSpec m_spec;
    QLineEdit* m_edit;
    QToolButton* m_button;
    QVariant m_value;
    bool m_typed = false;
    bool m_changed = false;
    bool m_dialogOpen = false;
};

} // namespace dw
