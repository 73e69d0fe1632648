/*
 * Provides an incremental search over a dataset. The combo lists the ordered fields by label, with
 * each field's name as item data, and every edit of the text or change of field reruns searchFor.
 * searchFor scans the rows from the top, compares display text by prefix, and makes the first hit
 * the current record. It reports a miss in the status label and a data error in a message box.
 */
#include "searchdialog.h"

#include "messagebox.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dw {

SearchDialog::SearchDialog(ds::Dataset& dataset, QWidget* parent)
    : QDialog(parent), m_dataset(dataset), m_field(new QComboBox(this)), m_text(new QLineEdit(this)),
      m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("SearchDialog"));
    setWindowTitle(tr("Search"));
    setModal(true);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_text->setObjectName(QStringLiteral("searchText"));
    m_text->setClearButtonEnabled(true);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    for (ds::Field* f : dataset.orderedFields())
        m_field->addItem(f->displayLabel(), f->name());
    // Starts on entry i for the first i whose dataset field i is visible. With none visible, the
    // combo keeps its default entry.
    for (int i = 0; i < m_field->count(); ++i)
        if (dataset.field(i)->isVisible()) {
            m_field->setCurrentIndex(i);
            break;
        }
    // textEdited fires only for user edits, not for setText, so setting the text from code starts
    // no search.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) { searchFor(text); });
    // Changing the field repeats the search with the text already typed.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { searchFor(m_text->text()); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Field"), m_field);
    form->addRow(tr("Text"), m_text);
    form->addRow(QString(), m_status);
    form->addRow(buttons);
    resize(360, sizeHint().height());
}

void SearchDialog::setField(const QString& name)
{
    // An unknown name leaves the selection unchanged.
    if (ds::Field* f = m_dataset.findField(name))
        m_field->setCurrentIndex(m_field->findData(f->name()));
}

bool SearchDialog::searchFor(const QString& text)
{
    // The status is cleared first, so an old "not found" disappears even when the new search does
    // not run.
    m_status->clear();
    ds::Field* field = m_dataset.findField(m_field->currentData().toString());
    // With no field, empty text or a closed dataset, nothing is searched and no message is shown.
    if (!field || text.isEmpty() || !m_dataset.isOpen())
        return false;
    for (int row = 0; row < m_dataset.rowCount(); ++row) {
        // Typing "ab" matches the display texts "Abc" and "ABX" alike. The first such row in row
        // order wins.
        if (!m_dataset.displayTextAt(row, field->index()).startsWith(text, Qt::CaseInsensitive))
            continue;
        try {
            // The cursor is moved only when the hit is not already the current row.
            if (row != m_dataset.currentRow())
                m_dataset.moveTo(row);
        } catch (const ds::ReportedError&) {
            return false; // told already
        } catch (const ds::Error& error) {
            // Other errors are shown with their text, and the search counts as failed.
            MessageBox::warning(this, error.text());
            return false;
        }
        return true;
    }
    // Reached only when no row's text starts with the typed text.
    m_status->setText(tr("No record was found."));
    return false;
}

} // namespace dw
