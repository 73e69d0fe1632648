/*
 * Dialog in which the user picks a field of a dataset and types a value, after which the dataset
 * is asked to make the first matching record current. The combo box holds each field's label with
 * the field's name as item data, so setField and locate both work by name through findField.
 * locate converts the text with the field and calls Dataset::locate. It closes the dialog only on
 * a hit, and reports misses and dataset errors in a message box.
 */
#include "locatedialog.h"

#include "messagebox.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dw {

LocateDialog::LocateDialog(ds::Dataset& dataset, QWidget* parent)
    : QDialog(parent), m_dataset(dataset), m_field(new QComboBox(this)), m_value(new QLineEdit(this))
{
    setObjectName(QStringLiteral("LocateDialog"));
    setWindowTitle(tr("Locate record"));
    setModal(true);
    m_field->setObjectName(QStringLiteral("locateField"));
    m_value->setObjectName(QStringLiteral("locateValue"));
    // Items follow orderedFields(), and the name stored as item data is what locate() reads back.
    for (ds::Field* f : dataset.orderedFields())
        m_field->addItem(f->displayLabel(), f->name());
    // Starts on the first visible field; when none is visible, the combo box keeps its default
    // current item.
    for (int i = 0; i < m_field->count(); ++i)
        if (dataset.field(i)->isVisible()) {
            m_field->setCurrentIndex(i);
            break;
        }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* find = buttons->addButton(tr("Find"), QDialogButtonBox::AcceptRole);
    find->setObjectName(QStringLiteral("locateButton"));
    find->setDefault(true);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    // Find calls locate() instead of accept(), so a miss leaves the dialog open.
    connect(find, &QPushButton::clicked, this, [this] { locate(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Field"), m_field);
    form->addRow(tr("Value"), m_value);
    form->addRow(buttons);
    resize(360, sizeHint().height());
}

void LocateDialog::setField(const QString& name)
{
    // An unknown name leaves the current choice as it is.
    if (ds::Field* f = m_dataset.findField(name))
        m_field->setCurrentIndex(m_field->findData(f->name()));
}

void LocateDialog::setValueText(const QString& text) { m_value->setText(text); }

bool LocateDialog::locate()
{
    ds::Field* field = m_dataset.findField(m_field->currentData().toString());
    if (!field)
        return false;
    const QString text = m_value->text();
    try {
        // The typed text in the field's own stored form, so that it compares as the field does.
        const QVariant value = text.isEmpty() ? QVariant() : field->convert(text);
        if (m_dataset.locate(field->name(), value)) {
            accept();
            return true;
        }
    } catch (const ds::ReportedError&) {
        return false; // told already
    } catch (const ds::Error& error) {
        MessageBox::warning(this, error.text());
        return false;
    }
    // Reached only when the dataset found no record; the message repeats the text as typed, not as
    // converted.
    MessageBox::information(this, tr("There is no record with %1 = %2.").arg(field->displayLabel(), text));
    return false;
}

} // namespace dw
