/*
 * Lays out a scrollable grid of caption and editor rows, one per field. addRow creates the caption
 * and a data-aware editor of the requested kind, puts them in columns 0 and 1, and binds the
 * editor to the current data source. setDataSource rebinds every row, so rows can be added before
 * or after a source is set. The m_rows list matches the grid rows by index, and labelAt and
 * editorAt rely on that.
 */
#include "recordviewpanel.h"

#include "dbeditors.h"
#include "fieldlink.h"
#include "gridmetrics.h"

#include <QGridLayout>
#include <QLabel>

namespace dw {

RecordViewPanel::RecordViewPanel(QWidget* parent)
    : QScrollArea(parent), m_body(new QWidget), m_grid(new QGridLayout(m_body))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_grid->setContentsMargins(LeftMargin, 8, 8, 8);
    m_grid->setVerticalSpacing(RowSpacing);
    m_grid->setHorizontalSpacing(8);
    // Column 2 holds nothing and takes all spare width, which keeps captions and editors at their
    // own widths on the left.
    m_grid->setColumnStretch(2, 1);
    // Row 0 stretches while no rows exist, and addRow moves the stretch below each new row.
    m_grid->setRowStretch(0, 1);
    setWidget(m_body);
}

void RecordViewPanel::setDataSource(ds::DataSource* source)
{
    // m_source is a QPointer, so a source destroyed later reads back as null.
    m_source = source;
    for (const Row& row : m_rows)
        bindRow(row);
}

void RecordViewPanel::bindRow(const Row& row)
{
    // Each editor class has its own bind, so the editor is tried as each kind in turn. A widget of
    // any other kind stays unbound.
    if (auto* edit = qobject_cast<DbEdit*>(row.editor))
        edit->bind(m_source, row.field);
    else if (auto* lookup = qobject_cast<DbLookupComboDlg*>(row.editor))
        lookup->bind(m_source, row.field);
    else if (auto* rich = qobject_cast<DbRichEdit*>(row.editor))
        rich->bind(m_source, row.field);
}

QWidget* RecordViewPanel::addRow(const QString& field, const QString& label, int widthChars, EditorKind kind,
                                 const QString& editorName, const LookupSpec& lookup)
{
    auto* caption = new QLabel(label, m_body);
    caption->setObjectName(QStringLiteral("label_") + field);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QWidget* editor = nullptr;
    // Characters are turned into pixels with this panel's font metrics.
    const int width = charsToPixels(fontMetrics(), widthChars);
    switch (kind) {
    case Edit:
        editor = new DbEdit(m_body);
        editor->setFixedWidth(width);
        break;
    case LookupDialog: {
        auto* combo = new DbLookupComboDlg(m_body);
        combo->setLookup(lookup);
        // The lookup combo is made 24 pixels wider than the plain text width.
        combo->setFixedWidth(width + 24);
        editor = combo;
        break;
    }
    case RichEdit:
        editor = new DbRichEdit(m_body);
        editor->setFixedWidth(width);
        // Rich editors have a fixed height of 89 pixels, and their caption is top-aligned so it
        // stays beside the first line.
        editor->setFixedHeight(89);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    // Without a name, the editor keeps its default object name.
    if (!editorName.isEmpty())
        editor->setObjectName(editorName);
    // A refused value is named by the row's label, as the user sees the field.
    if (auto* edit = qobject_cast<DbEdit*>(editor))
        edit->link()->setCaption(label);
    else if (auto* lookupEdit = qobject_cast<DbLookupComboDlg*>(editor))
        lookupEdit->link()->setCaption(label);
    else if (auto* rich = qobject_cast<DbRichEdit*>(editor))
        rich->link()->setCaption(label);
    // The stretch row stays below the last row.
    const int row = int(m_rows.size());
    // With two rows present, the new row is 2: row 2 loses the stretch it held, and row 3 takes
    // it.
    m_grid->setRowStretch(row, 0);
    m_grid->addWidget(caption, row, 0, kind == RichEdit ? Qt::AlignTop : Qt::Alignment());
    m_grid->addWidget(editor, row, 1, Qt::AlignLeft);
    m_grid->setRowStretch(row + 1, 1);
    m_rows.append({field, caption, editor});
    // Binding uses the current source, which is still null if setDataSource has not been called
    // yet.
    bindRow(m_rows.last());
    return editor;
}

QLabel* RecordViewPanel::labelAt(int row) const
{
    // Any index outside 0..rowCount()-1, including a negative one, gives null.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).label : nullptr;
}

QWidget* RecordViewPanel::editorAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).editor : nullptr;
}

} // namespace dw
