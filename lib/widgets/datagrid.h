#pragma once

#include "datasettablemodel.h"
#include "toldrefusal.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace ds {
class DataSource;
class Dataset;
} // namespace ds

namespace dw {

class DataGridDelegate;

// A grid over the dataset behind a data source. Its current row is the dataset's cursor and the
// other way round. When editable it edits in place with editors fitting each field: Insert
// inserts a row before the current one, Ctrl+Delete deletes the current row after "Delete
// record?", Down on the last row appends, Escape drops the changes of the row, and moving to
// another row saves them (an untouched new row is dropped instead).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const;
    DatasetTableModel* datasetModel() const { return m_model; }

    // Own column list (field, width in characters, title); empty: the dataset's visible fields.
    void setColumns(const QList<GridColumn>& columns);
    // When on, binding also writes the column list into the dataset's fields: every field is
    // hidden, then each listed field made visible with the listed width and title and moved to
    // the listed position of the dataset's display order.
    void applyColumnsToFields(bool on);
    void setColumnLookup(const QString& field, const LookupSpec& lookupSpec);

    void setEditable(bool editable);
    bool isEditable() const;
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // Whether Ctrl+Delete deletes rows at all (a window may offer its own way of deleting).
    void setDeleteAllowed(bool on) { m_deleteAllowed = on; }
    // Leaving the grid drops a new row that received no value.
    void setCancelUnchangedNewRowOnLeave(bool on) { m_cancelNewRowOnLeave = on; }

    void setAlternateRowColor(const QColor& color);
    void setTitleAlignment(Qt::Alignment alignment);
    void setIndicatorVisible(bool visible);
    // Columns keep their proportions when the grid changes width.
    void setProportionalResize(bool on);

    // Column widths as the column list gives them, in pixels.
    void resetColumnWidths();

    using QTableView::edit;
    // Writes what an open cell editor holds into its field and closes the editor; false when
    // the field refused it (the refusal has been reported, the editor stays open with the text).
    bool commitPendingEdit();
    // Closes an open cell editor, dropping what it holds.
    void discardPendingEdit();
    // True while a cell editor is open.
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }

    // Shows an error of the dataset layer (a refused value, a failed save).
    void reportError(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DataGridDelegate;
    ds::Dataset* dataset() const { return m_model->dataset(); }
    void followCursor();
    void onModelReset();
    void writeColumnsToFields();
    void fitColumnsProportionally();
    void applyWidths(const QList<int>& widths);
    void onSectionResized(int section, int oldSize, int newSize);
    // Runs a dataset operation, showing its error; false when it failed.
    bool tryRun(const std::function<void()>& operation);
    // What the delegate tells of a cell editor's value: taken, or refused with a message.
    void acceptValue(QWidget* editor);
    void refuseValue(QWidget* editor, const QModelIndex& cell, const QString& text);
    // The value still in a cell editor, for the dataset saving the record: written without a
    // message; the refusal's text when refused (empty when taken or no editor is open).
    QString writePendingEdit();
    // What a cell editor holds now, to tell a refusal told before from a new one.
    static QVariant editorText(QWidget* editor);
    // A refused editor stays open: the grid goes back to its cell.
    void returnToRefusedCell();
    void focusRefusedEditor();

    DatasetTableModel* m_model;
    DataGridDelegate* m_delegate;
    bool m_syncing = false;
    bool m_applyColumns = false;
    bool m_confirmDelete = true;
    bool m_deleteAllowed = true;
    bool m_cancelNewRowOnLeave = true;
    bool m_proportional = false;
    bool m_resizingColumns = false;
    bool m_valueRefused = false;
    bool m_quietRefusals = false;   // the refusal goes to the caller instead of a message
    QString m_refusal;              // text of the last refusal
    bool m_refusalTold = false;     // the last refusal had been told before, unchanged
    QPointer<QWidget> m_toldEditor; // the editor whose refusal was told last
    ToldRefusal m_told;
    QPointer<QWidget> m_refusedEditor; // holds a text its field refused, until corrected
    QPersistentModelIndex m_refusedCell;
    int m_lastColumn = 0; // the column to come back to after the rows were re-read
    QList<double> m_proportions;
    QList<int> m_widths;           // pixels of each column now
    QStringList m_columnSignature; // the column list the widths belong to
};

} // namespace dw
