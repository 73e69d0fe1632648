#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace dw {

class DataGrid;

// Cell editors of a DataGrid: a lookup combo for lookup columns, else an editor fitting the
// field. A changed value is written into the field; a refused one is reported by the grid (named
// by the column's title), stays in its editor and the record stays in edit.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataGridDelegate(DataGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    QWidget* openEditor() const { return m_openEditor; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DataGrid* m_grid;
    mutable QPointer<QWidget> m_openEditor;
};

} // namespace dw
