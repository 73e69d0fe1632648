/*
 * Builds a modal form over a data source's current record: the constructor adds one panel row per
 * ordered field of the source's dataset, binds the panel to the source and sizes the dialog from
 * the panel's content. OK and Cancel close the dialog only after they post or cancel any pending
 * edit, so closing ends the edit the record was in. When posting fails, OK leaves the dialog open.
 */
#include "recordviewdialog.h"
#include "errortext.h"

#include "messagebox.h"
#include "recordviewpanel.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace dw {

RecordViewDialog::RecordViewDialog(ds::DataSource& source, QWidget* parent)
    : QDialog(parent), m_source(source), m_panel(new RecordViewPanel(this))
{
    setObjectName(QStringLiteral("RecordViewDialog"));
    setWindowTitle(tr("Record"));
    setModal(true);
    if (ds::Dataset* d = source.dataset()) {
        for (ds::Field* f : d->orderedFields()) {
            // Widths are clamped to 8..50 characters: a field with display width 120 gets 50, and
            // one with width 3 gets 8.
            const int width = qBound(8, f->displayWidth(), 50);
            // Memo fields get a multi-line rich editor at the full 50 characters.
            const bool multiLine = f->type() == ds::FieldType::Memo;
            m_panel->addRow(f->name(), f->displayLabel(), multiLine ? 50 : width,
                            multiLine ? RecordViewPanel::RichEdit : RecordViewPanel::Edit);
        }
    }
    // setDataSource binds every row already added. Rows added later bind themselves to the source
    // set at that time.
    m_panel->setDataSource(&source);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordViewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecordViewDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel, 1);
    layout->addWidget(buttons);
    // The height is the panel's content plus 80 pixels for the buttons and margins, capped at 640.
    // Beyond that, the panel scrolls.
    resize(560, qMin(640, m_panel->widget()->sizeHint().height() + 80));
}

void RecordViewDialog::accept()
{
    ds::Dataset* d = m_source.dataset();
    try {
        // Only a dataset in edit state has anything to post. Otherwise OK just closes.
        if (d && d->isOpen() && d->isEditing())
            d->post();
    } catch (const ds::ReportedError&) {
        return; // told already
    } catch (const ds::Error& error) {
        // Any other data error is shown, and returning before QDialog::accept keeps the dialog
        // open so the value can be corrected.
        MessageBox::warning(this, errorText(error));
        return;
    }
    QDialog::accept();
}

void RecordViewDialog::reject()
{
    ds::Dataset* d = m_source.dataset();
    // Pending changes are dropped before closing, so Cancel, Esc and the close button all discard
    // them.
    if (d && d->isOpen() && d->isEditing())
        d->cancel();
    QDialog::reject();
}

} // namespace dw
