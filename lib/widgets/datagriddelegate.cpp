#include "datagriddelegate.h"
#include "errortext.h"

#include "datagrid.h"
#include "fieldeditors.h"
#include "lookupcombodlg.h"

#include "dataset/error.h"
#include "dataset/field.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dw {

DataGridDelegate::DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    Q_UNUSED(option);
    DatasetTableModel* model = m_grid->datasetModel();
    ds::Field* field = model->fieldAt(index.column());
    if (!field)
        return nullptr;
    QWidget* editor;
    if (const LookupSpec* lookupSpec = model->lookupForColumn(index.column())) {
        auto* combo = new LookupComboDlg(parent);
        combo->setLookup(*lookupSpec);
        if (!lookupSpec->editorName.isEmpty())
            combo->setObjectName(lookupSpec->editorName);
        // The combo hands its focus to its line edit, so the focus leaving the editor is seen there.
        combo->lineEdit()->installEventFilter(const_cast<DataGridDelegate*>(this));
        // A row chosen in the dialog lands in the field at once.
        connect(combo, &LookupComboDlg::rowChosen, this, [this, combo] {
            emit const_cast<DataGridDelegate*>(this)->commitData(combo);
        });
        editor = combo;
    } else {
        editor = createFieldEditor(*field, parent);
    }
    editor->setAutoFillBackground(true);
    m_openEditor = editor;
    return editor;
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    ds::Field* field = m_grid->datasetModel()->fieldAt(index.column());
    if (!field)
        return;
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<LookupComboDlg*>(editor))
        combo->setValue(value);
    else
        setFieldEditorValue(editor, *field, value);
}

void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    try {
        QVariant value;
        if (auto* combo = qobject_cast<LookupComboDlg*>(editor)) {
            if (!combo->isChanged())
                return;
            value = combo->value();
        } else {
            if (!fieldEditorChanged(editor))
                return;
            value = fieldEditorValue(editor);
        }
        m_grid->datasetModel()->writeValue(index, value);
        m_grid->acceptValue(editor);
        if (auto* combo = qobject_cast<LookupComboDlg*>(editor))
            combo->setValue(index.data(Qt::EditRole));
        else
            setEditorData(editor, index);
    } catch (const ds::FieldError& error) {
        // Named as the user sees the field: by the column's title.
        m_grid->refuseValue(editor, index, error.textFor(model->headerData(index.column(), Qt::Horizontal).toString()));
    } catch (const ds::Error& error) {
        m_grid->refuseValue(editor, index, errorText(error));
    }
}

void DataGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // A memo gets room for a few lines below its cell.
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        QRect r = option.rect;
        r.setHeight(qMax(r.height(), option.fontMetrics.height() * 4 + 8));
        editor->setGeometry(r);
    }
}

void DataGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool DataGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // A lookup combo's line edit losing the focus is the combo losing it: the typed value is
    // written and the editor closes, as with any other cell editor.
    // Its other events reach the combo itself in the usual way.
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        auto* combo = qobject_cast<LookupComboDlg*>(edit->parentWidget());
        if (combo && combo->lineEdit() == edit) {
            if (event->type() != QEvent::FocusOut)
                return false;
            object = combo;
        }
    }
    // While a lookup combo's dialog is open the editor loses focus to the dialog; it must stay.
    if (auto* combo = qobject_cast<LookupComboDlg*>(object)) {
        if (combo->isDialogOpen() && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace dw
