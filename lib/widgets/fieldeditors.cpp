#include "fieldeditors.h"

#include "dateedit.h"

#include "dataset/field.h"
#include "dataset/storage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dw {
namespace {

const char* const InitialProperty = "dwInitialValue";

} // namespace

QWidget* createFieldEditor(const ds::Field& field, QWidget* parent)
{
    switch (field.type()) {
    case ds::FieldType::DateTime:
        return new DateEdit(parent);
    case ds::FieldType::Boolean:
        return new QCheckBox(parent);
    case ds::FieldType::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);   // Tab goes on to the next cell
        return memo;
    }
    default:
        // No validator and no length limit: both would silently drop what the user typed or
        // pasted. The field refuses a text that does not suit it, naming the reason.
        return new QLineEdit(parent);
    }
}

void setFieldEditorValue(QWidget* editor, const ds::Field& field, const QVariant& value)
{
    if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        check->setChecked(value.toBool());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(ds::storage::displayText(field.type(), ds::storage::toHeld(field.def(), value)));
    }
    editor->setProperty(InitialProperty, fieldEditorValue(editor));
}

QVariant fieldEditorValue(QWidget* editor)
{
    if (auto* check = qobject_cast<QCheckBox*>(editor))
        return check->isChecked();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        return edit->text();
    return QVariant();
}

bool fieldEditorChanged(QWidget* editor)
{
    return fieldEditorValue(editor) != editor->property(InitialProperty);
}

} // namespace dw
