/*
 * Keeps a table view over a DatasetTableModel in step with the dataset's cursor. currentChanged
 * moves the dataset to the clicked row, and followCursor moves the view back when the data source
 * scrolls or the model resets; m_syncing stops each side from feeding the other. The delegate
 * writes cell editor values and answers through acceptValue or refuseValue. A refused editor stays
 * open, and queued calls bring the focus back to its cell. The data source's pending-writer hook
 * lets a save started elsewhere first write the open editor without a message. Column widths start
 * from character widths, survive resets of the same column list, and can be scaled to the viewport
 * in proportion.
 */
#include "datagrid.h"
#include "errortext.h"

#include "datagriddelegate.h"
#include "fieldeditors.h"
#include "gridmetrics.h"
#include "indicatorheader.h"
#include "lookupcombodlg.h"
#include "messagebox.h"

#include "dataset/dataset.h"
#include "dataset/datasource.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace dw {

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), m_model(new DatasetTableModel(this)), m_delegate(new DataGridDelegate(this))
{
    setVerticalHeader(new IndicatorHeader(this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* titles = horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionsClickable(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setTextElideMode(Qt::ElideRight);
    // Using the same height as default and minimum keeps rows from being made shorter than one
    // line of the font.
    verticalHeader()->setDefaultSectionSize(gridRowHeight(fontMetrics()));
    verticalHeader()->setMinimumSectionSize(gridRowHeight(fontMetrics()));

    // The title row forgets its section sizes on a reset: keep ours out of that.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_resizingColumns = true; });
    // Clears m_resizingColumns again after the widths are restored, so the header's resizes during
    // a reset are not taken as the user's.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    connect(titles, &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(ds::DataSource* source)
{
    // The old source must stop signalling this grid and stop calling its pending writer, or a save
    // there would write into a grid now bound elsewhere.
    if (ds::DataSource* old = m_model->dataSource()) {
        disconnect(old, nullptr, this, nullptr);
        old->removePendingWriter(this);
    }
    if (source) {
        // A cursor moved by anyone leaves the open editor on a record that is no longer current,
        // so its text is dropped rather than written.
        connect(source, &ds::DataSource::scrolled, this, [this] {
            discardPendingEdit();
            followCursor();
        });
        // A record saved or dropped by anyone ends the typing in its cells.
        connect(source, &ds::DataSource::stateChanged, this, [this] {
            ds::Dataset* d = dataset();
            if (!d || !d->isEditing())
                discardPendingEdit();
        });
        // A record saved by anyone first takes the value still in a cell editor. A refusal the
        // user was told of when leaving the cell is not told again: the save stops at its cell.
        source->setPendingWriter(this, [this] {
            const QString refusal = writePendingEdit();
            if (refusal.isEmpty())
                return;
            // A refusal not shown yet goes out as a plain error for the saving code to report. A
            // told one is thrown as ReportedError, which tryRun treats as already shown.
            if (!m_refusalTold)
                throw ds::Error(refusal);
            // Queued because this runs inside the save; the editor is focused once control returns
            // to the event loop.
            QMetaObject::invokeMethod(this, &DataGrid::focusRefusedEditor, Qt::QueuedConnection);
            throw ds::ReportedError(refusal);
        });
    }
    // The model takes the source first, because writeColumnsToFields reads the source back from
    // the model.
    m_model->setDataSource(source);
    writeColumnsToFields();
}

ds::DataSource* DataGrid::dataSource() const { return m_model->dataSource(); }

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model->setColumns(columns);
    writeColumnsToFields();
}

void DataGrid::applyColumnsToFields(bool on)
{
    m_applyColumns = on;
    writeColumnsToFields();
}

void DataGrid::writeColumnsToFields()
{
    ds::DataSource* source = m_model->dataSource();
    ds::Dataset* d = source ? source->dataset() : nullptr;
    // An empty column list means the dataset's own visible fields; hiding every field then would
    // leave none.
    if (!m_applyColumns || !d || m_model->columns().isEmpty())
        return;
    for (ds::Field* f : d->fields())
        f->setVisible(false);
    int position = 0;
    for (const GridColumn& c : m_model->columns()) {
        ds::Field* f = d->findField(c.field);
        // Unknown names are skipped and take no position. Columns A, X (missing), B put A at 0 and
        // B at 1.
        if (!f)
            continue;
        f->setVisible(true);
        if (c.widthChars > 0)
            f->setDisplayWidth(c.widthChars);
        if (!c.title.isEmpty())
            f->setDisplayLabel(c.title);
        d->moveField(f, position++);
    }
}

void DataGrid::setColumnLookup(const QString& field, const LookupSpec& lookupSpec)
{
    m_model->setColumnLookup(field, lookupSpec);
}

void DataGrid::setEditable(bool editable)
{
    m_model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
}

bool DataGrid::isEditable() const { return m_model->isEditable(); }

void DataGrid::setAlternateRowColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, color);
    setPalette(pal);
    setAlternatingRowColors(true);
}

void DataGrid::setTitleAlignment(Qt::Alignment alignment)
{
    // Vertical centring is always added, whatever alignment is passed.
    horizontalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
}

void DataGrid::setIndicatorVisible(bool visible) { verticalHeader()->setVisible(visible); }

void DataGrid::setProportionalResize(bool on)
{
    m_proportional = on;
    resetColumnWidths();
}

void DataGrid::resetColumnWidths()
{
    QList<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c)
        widths.append(charsToPixels(fontMetrics(), m_model->widthCharsAt(c)));
    // The proportions start as the pixel widths themselves; fitting then scales them to the
    // viewport.
    m_proportions.clear();
    for (int w : widths)
        m_proportions.append(w);
    applyWidths(widths);
    fitColumnsProportionally();
}

void DataGrid::applyWidths(const QList<int>& widths)
{
    // Raised so onSectionResized ignores the header's signals for these programmatic resizes.
    m_resizingColumns = true;
    for (int c = 0; c < widths.size() && c < m_model->columnCount(); ++c)
        setColumnWidth(c, widths.at(c));
    m_resizingColumns = false;
    m_widths = widths;
}

void DataGrid::fitColumnsProportionally()
{
    // Does nothing unless there is one proportion per column; a changed column count waits for the
    // next reset.
    if (!m_proportional || m_proportions.size() != m_model->columnCount() || m_proportions.isEmpty())
        return;
    double total = 0;
    for (double p : m_proportions)
        total += p;
    const int available = viewport()->width();
    if (total <= 0 || available <= 0)
        return;
    QList<int> widths;
    int used = 0;
    for (int c = 0; c < m_proportions.size(); ++c) {
        const bool last = c == m_proportions.size() - 1;
        // Proportions 100, 200, 100 (total 400) in 810 px give 202 and 405. The last column takes
        // the remaining 203, so rounding leaves no gap. Each column gets at least 8 px, so narrow
        // viewports can overflow.
        const int width = last ? qMax(8, available - used) : qMax(8, int(available * m_proportions[c] / total));
        widths.append(width);
        used += width;
    }
    applyWidths(widths);
}

// A column resized by the user keeps its width, and its new share of the width when the
// columns keep their proportions.
void DataGrid::onSectionResized(int section, int oldSize, int newSize)
{
    Q_UNUSED(oldSize);
    // Skips our own resizes and sections that have no stored width.
    if (m_resizingColumns || section >= m_widths.size())
        return;
    m_widths[section] = newSize;
    // After a drag, every column's current pixel width becomes its new proportion, not just the
    // dragged one.
    if (m_proportional && m_proportions.size() == m_widths.size())
        for (int c = 0; c < m_widths.size(); ++c)
            m_proportions[c] = m_widths.at(c);
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumnsProportionally();
}

// Re-read rows keep the widths the columns had; another column list starts from its own widths.
void DataGrid::onModelReset()
{
    // The signature is each column's field name and character width, such as "name:20"; a change
    // in either counts as another column list.
    QStringList signature;
    for (int c = 0; c < m_model->columnCount(); ++c)
        signature << m_model->fieldAt(c)->name() + QLatin1Char(':') + QString::number(m_model->widthCharsAt(c));
    // The header forgot its sizes on reset, so the same list gets its stored widths reapplied.
    if (signature != m_columnSignature || m_widths.size() != m_model->columnCount()) {
        m_columnSignature = signature;
        resetColumnWidths();
    } else {
        applyWidths(m_widths);
    }
    m_resizingColumns = false;
    followCursor();
}

void DataGrid::followCursor()
{
    ds::Dataset* d = dataset();
    const int row = d ? d->currentRow() : -1;
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    // Stays in the current column, or the one remembered before the reset, bounded to the columns
    // that now exist.
    const int column = qBound(0, currentIndex().isValid() ? currentIndex().column() : m_lastColumn,
                              m_model->columnCount() - 1);
    const QModelIndex target = m_model->index(row, column);
    // Marks the change as ours so currentChanged does not move the dataset back.
    m_syncing = true;
    if (currentIndex() != target)
        setCurrentIndex(target);
    scrollTo(target);
    m_syncing = false;
}

void DataGrid::reportError(const QString& text)
{
    MessageBox::warning(this, text);
}

bool DataGrid::tryRun(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (const ds::ReportedError&) {
        return false; // told already
    } catch (const ds::Error& error) {
        reportError(errorText(error));
        return false;
    }
}

bool DataGrid::commitPendingEdit()
{
    // commitData runs the delegate's setModelData, which calls acceptValue or refuseValue;
    // m_valueRefused is how the outcome comes back here.
    QWidget* editor = m_delegate->openEditor();
    if (!editor)
        return true;
    m_valueRefused = false;
    commitData(editor);
    const bool accepted = !m_valueRefused;
    m_valueRefused = false;
    if (accepted)
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    else if (m_refusalTold && !m_quietRefusals)
        focusRefusedEditor(); // told before: the cell to correct is shown instead
    return accepted;
}

QString DataGrid::writePendingEdit()
{
    // A quiet write already under way is not re-entered; it reports empty here and its own result
    // decides.
    if (!m_delegate->openEditor() || m_quietRefusals)
        return QString();
    m_quietRefusals = true;
    m_refusal.clear();
    const bool accepted = commitPendingEdit();
    m_quietRefusals = false;
    // m_refusal is filled by refuseValue during the commit above.
    return accepted ? QString() : m_refusal;
}

void DataGrid::acceptValue(QWidget* editor)
{
    if (editor == m_refusedEditor)
        m_refusedEditor = nullptr;
    // An accepted value ends the told refusal, so a later refusal of this editor is shown again.
    if (editor == m_toldEditor)
        m_told.forget();
}

void DataGrid::refuseValue(QWidget* editor, const QModelIndex& cell, const QString& text)
{
    m_valueRefused = true;
    m_refusal = text;
    m_refusedEditor = editor;
    m_refusedCell = cell;
    // Told once: the same editor refused again for the same text says nothing more. Otherwise
    // it is told now, here or by the caller of a quiet write.
    if (editor != m_toldEditor)
        m_told.forget();
    m_toldEditor = editor;
    // m_told decides from the editor's current text and the message whether this exact refusal was
    // shown before.
    m_refusalTold = m_told.alreadyTold(editorText(editor), text);
    if (!m_refusalTold && !m_quietRefusals)
        reportError(text);
}

QVariant DataGrid::editorText(QWidget* editor)
{
    if (auto* combo = qobject_cast<LookupComboDlg*>(editor))
        return combo->text();
    return fieldEditorValue(editor);
}

void DataGrid::focusRefusedEditor()
{
    if (m_refusedEditor)
        m_refusedEditor->setFocus();
}

void DataGrid::returnToRefusedCell()
{
    if (!m_refusedEditor || !m_refusedCell.isValid())
        return;
    if (currentIndex() != m_refusedCell) {
        m_syncing = true;
        setCurrentIndex(m_refusedCell);
        m_syncing = false;
    }
    // The focus comes back when it is still in the grid; a click elsewhere keeps it there.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == this) {
            m_refusedEditor->setFocus();
            break;
        }
}

void DataGrid::discardPendingEdit()
{
    if (QWidget* editor = m_delegate->openEditor()) {
        // Cleared first so a later queued returnToRefusedCell finds nothing to go back to.
        m_refusedEditor = nullptr;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous); // commits an open editor into its row
    if (current.isValid())
        m_lastColumn = current.column();
    // Index changes made by followCursor or returnToRefusedCell do not move the dataset.
    if (m_syncing || !current.isValid())
        return;
    ds::Dataset* d = dataset();
    if (!d)
        return;
    if (m_valueRefused) {
        // The refused text stays in its editor: back to its cell.
        m_valueRefused = false;
        QMetaObject::invokeMethod(this, &DataGrid::returnToRefusedCell, Qt::QueuedConnection);
        return;
    }
    // Same row means only the column changed; the dataset cursor stays.
    if (current.row() == d->currentRow())
        return;
    int target = current.row();
    m_syncing = true;
    tryRun([&] {
        // An untouched new row is dropped first; the rows below it move up by one.
        if (d->state() == ds::State::Insert && !d->isModified()) {
            const int inserted = d->currentRow();
            d->cancel();
            if (target > inserted)
                --target;
        }
        // Checked after the cancel, since the row count may have dropped.
        if (target >= 0 && target < d->rowCount() && target != d->currentRow())
            d->moveTo(target);
    });
    m_syncing = false;
    // Changing the current index inside its own change notification is not safe: follow later.
    QMetaObject::invokeMethod(this, &DataGrid::followCursor, Qt::QueuedConnection);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened) {
        m_valueRefused = false; // a refusal concerns the editor it came from
        ds::Dataset* d = dataset();
        // Typing into a cell starts editing its record.
        if (d && d->state() == ds::State::Browse && !d->isEmpty() && index.row() == d->currentRow())
            tryRun([d] { d->edit(); });
    }
    return opened;
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A text its field refused stays in the editor to be corrected; only Escape drops it.
    if (editor == m_refusedEditor && hint != QAbstractItemDelegate::RevertModelCache) {
        QMetaObject::invokeMethod(this, &DataGrid::returnToRefusedCell, Qt::QueuedConnection);
        return;
    }
    // Escape (RevertModelCache) is the one hint that lets a refused editor close, dropping its
    // text.
    if (editor == m_refusedEditor)
        m_refusedEditor = nullptr;
    QTableView::closeEditor(editor, hint);
    ds::Dataset* d = dataset();
    // Escape in a cell of a record that nothing was written into drops the edit (or the new row).
    if (hint == QAbstractItemDelegate::RevertModelCache && d && d->isEditing() && !d->isModified())
        tryRun([d] { d->cancel(); });
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    ds::Dataset* d = dataset();
    const bool canChange = d && isEditable() && d->canModify();
    // The keypad flag is removed so keypad Insert, Delete and Down act like the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (d && event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        // Inserts only if the open editor's value was accepted; a refusal leaves the editor open
        // instead.
        if (canChange && commitPendingEdit())
            tryRun([d] { d->insert(); });
        return;
    }
    if (d && event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        // An empty dataset can still delete, when it holds a new row in Insert state.
        if (canChange && m_deleteAllowed && (!d->isEmpty() || d->state() == ds::State::Insert)) {
            discardPendingEdit();
            if (!m_confirmDelete || MessageBox::confirm(this, tr("Delete record?")))
                tryRun([d] { d->deleteRecord(); });
        }
        return;
    }
    if (d && event->key() == Qt::Key_Down && mods == Qt::NoModifier && d->currentRow() == d->rowCount() - 1) {
        if (canChange && commitPendingEdit()) {
            // A new row that received no value gets no second row appended below it.
            const bool untouchedNewRow = d->state() == ds::State::Insert && !d->isModified();
            if (!untouchedNewRow)
                tryRun([d] { d->append(); });
        }
        return;
    }
    // Outside a cell editor, Escape cancels the record's edit. Inside one, the editor's own close
    // handles it.
    if (d && event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        if (d->isEditing())
            tryRun([d] { d->cancel(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Losing focus to another window or a popup is not leaving the grid.
    if (!m_cancelNewRowOnLeave || event->reason() == Qt::ActiveWindowFocusReason
        || event->reason() == Qt::PopupFocusReason)
        return;
    // Focus that goes into one of our own cell editors has not left the grid.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == this)
            return;
    ds::Dataset* d = dataset();
    // Only an untouched new row is dropped; a modified one stays for the user to save or cancel.
    if (d && d->state() == ds::State::Insert && !d->isModified())
        tryRun([d] { d->cancel(); });
}

} // namespace dw
