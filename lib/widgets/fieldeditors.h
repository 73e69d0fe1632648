#pragma once

#include <QVariant>

class QWidget;

namespace ds {
class Field;
}

namespace dw {

// Editors that fit a field's type: a date (with a time when the field holds one) with a calendar
// pop-up, integers within the 32- or 16-bit range, currency with at most four decimals, text no
// longer than the field's size, memo on several lines, a check box for booleans.
QWidget* createFieldEditor(const ds::Field& field, QWidget* parent);
// Shows `value` (the field's stored form) in an editor made by createFieldEditor.
void setFieldEditorValue(QWidget* editor, const ds::Field& field, const QVariant& value);
// What the editor holds: a QString to be parsed by the field, a QDateTime or a bool.
QVariant fieldEditorValue(QWidget* editor);
// True when the editor's value differs from the one last set with setFieldEditorValue.
bool fieldEditorChanged(QWidget* editor);

} // namespace dw
