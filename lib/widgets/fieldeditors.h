#pragma once

#include <QVariant>

class QWidget;

namespace ds {
class Field;
}

namespace dw {

// Editors that fit a field's type: a date edit with a calendar pop-up for dates, memo on several
// lines, a check box for booleans, a one-line edit for the rest. What is typed stays exactly as
// typed: no editor drops, adds or corrects a character; the field takes the text or refuses it
// with a message (see ds::Field::setText).
QWidget* createFieldEditor(const ds::Field& field, QWidget* parent);
// Shows `value` (the field's stored form) in an editor made by createFieldEditor, as the field
// writes it (Field::displayText).
void setFieldEditorValue(QWidget* editor, const ds::Field& field, const QVariant& value);
// What the editor holds: a QString to be parsed by the field, or a bool.
QVariant fieldEditorValue(QWidget* editor);
// True when the editor's value differs from the one last set with setFieldEditorValue.
bool fieldEditorChanged(QWidget* editor);

} // namespace dw
