/*
 * Modal chooser that shows the rows of a LookupSpec's data source in a read-only table, through a
 * DatasetTableModel built from the spec's columns. The constructor sets up the model, view, column
 * widths and buttons, and preselects the first row. selectRow and selectedRow let the caller set
 * the starting row and read the choice after exec(). showEvent sizes the dialog from the row count
 * just before it appears.
 */
#include "lookupdialog.h"

#include "datasettablemodel.h"
#include "gridmetrics.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace dw {

LookupDialog::LookupDialog(const LookupSpec& lookupSpec, QWidget* parent)
    : QDialog(parent), m_spec(lookupSpec), m_model(new DatasetTableModel(this)), m_view(new QTableView(this))
{
    setObjectName(QStringLiteral("LookupDialog"));
    setWindowTitle(tr("Lookup"));
    setModal(true);

    QList<GridColumn> columns;
    for (const LookupColumn& c : lookupSpec.columns)
        columns.append({c.field, c.widthChars, c.title});
    m_model->setColumns(columns);
    m_model->setCursorMarked(false);
    m_model->setDataSource(lookupSpec.source);

    m_view->setObjectName(QStringLiteral("LookupGrid"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height matches the other grids through gridRowHeight, and fixed sections keep it;
    // fitRows reads this default section size to compute the list's height.
    m_view->verticalHeader()->setDefaultSectionSize(gridRowHeight(m_view->fontMetrics()));
    m_view->verticalHeader()->setFixedWidth(12);
    m_view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->setAlternatingRowColors(true);
    // The selection shows as clearly when the list does not have the focus.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_view->setPalette(pal);
    m_view->setShowGrid(false);
    // Widths come from the model in characters and are turned into pixels with the view's font;
    // for example, 10 characters at an average of 7 pixels give 10 * 7 + 8 = 78 pixels.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnWidth(c, charsToPixels(m_view->fontMetrics(), m_model->widthCharsAt(c)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click accepts with the row that the click has just selected.
    connect(m_view, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    // Preselecting the first row lets OK choose it at once; an empty list leaves selectedRow() at
    // -1.
    if (m_model->rowCount() > 0)
        selectRow(0);
}

int LookupDialog::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void LookupDialog::selectRow(int row)
{
    // Out-of-range rows, including the -1 that the lookup helpers return for no match, leave the
    // current selection as it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_view->selectRow(row);
    // The current index is set as well as the selection, so that keyboard moves start from this
    // row.
    m_view->setCurrentIndex(m_model->index(row, 0));
    m_view->scrollTo(m_model->index(row, 0));
}

void LookupDialog::showEvent(QShowEvent* event)
{
    // Sized before the base class shows the dialog, so the dialog appears at its fitted size.
    fitRows();
    QDialog::showEvent(event);
}

// The list is exactly as high as its rows, within the maximum height of the dialog.
void LookupDialog::fitRows()
{
    // Width is the row header, both frames, 20 spare pixels and the width of each column.
    int width = m_view->verticalHeader()->width() + 2 * m_view->frameWidth() + 20;
    for (int c = 0; c < m_model->columnCount(); ++c)
        width += m_view->columnWidth(c);
    // An empty list is sized as if it had one row. Example: a header of 24, 3 rows of 22 and a
    // frame of 1 give 24 + 66 + 2 = 92 pixels.
    const int rows = qMax(1, m_model->rowCount());
    const int listHeight = m_view->horizontalHeader()->sizeHint().height()
        + rows * m_view->verticalHeader()->defaultSectionSize() + 2 * m_view->frameWidth();
    m_view->setMinimumWidth(qMax(160, width));
    // The difference between the dialog's height hint and the table's height hint is the margins
    // and button box around the list.
    const int chrome = sizeHint().height() - m_view->sizeHint().height();
    int height = listHeight + chrome;
    // The cap is the spec's limit, or three quarters of the screen's available height when that is
    // lower; a 1000-pixel screen caps it at 750 even with no spec limit.
    int maxHeight = m_spec.maxDialogHeight > 0 ? m_spec.maxDialogHeight : QWIDGETSIZE_MAX;
    if (screen())
        maxHeight = qMin(maxHeight, screen()->availableGeometry().height() * 3 / 4);
    height = qMin(height, maxHeight);
    setMaximumHeight(maxHeight);
    // The dialog is 16 pixels wider than the list's content, and never narrower than 220.
    resize(qMax(width + 16, 220), height);
}

} // namespace dw
