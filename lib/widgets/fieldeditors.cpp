#include "fieldeditors.h"

#include "dataset/field.h"
#include "dataset/shortdate.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace dw {
namespace {

const char* const InitialProperty = "dwInitialValue";

bool hasTimeOfDay(const QVariant& value)
{
    return value.canConvert<QDateTime>() && !value.isNull() && value.toDateTime().time() != QTime(0, 0);
}

QDateTimeEdit* makeDateEditor(QWidget* parent, bool withTime)
{
    auto* editor = withTime ? new QDateTimeEdit(parent) : new QDateEdit(parent);
    editor->setCalendarPopup(true);
    editor->setDisplayFormat(withTime ? ds::shortdate::format() + QStringLiteral(" HH:mm")
                                      : ds::shortdate::format());
    return editor;
}

} // namespace

QWidget* createFieldEditor(const ds::Field& field, QWidget* parent)
{
    switch (field.type()) {
    case ds::FieldType::DateTime:
        return makeDateEditor(parent, false);
    case ds::FieldType::Boolean:
        return new QCheckBox(parent);
    case ds::FieldType::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);   // Tab goes on to the next cell
        return memo;
    }
    default:
        break;
    }
    auto* edit = new QLineEdit(parent);
    switch (field.type()) {
    case ds::FieldType::AutoInc:
    case ds::FieldType::Integer:
        edit->setValidator(new QIntValidator(std::numeric_limits<qint32>::min(),
                                             std::numeric_limits<qint32>::max(), edit));
        break;
    case ds::FieldType::SmallInt:
        edit->setValidator(new QIntValidator(-32768, 32767, edit));
        break;
    case ds::FieldType::Currency:
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d{0,15}([.,]\\d{0,4})?")), edit));
        break;
    case ds::FieldType::Float:
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d{0,15}([.,]\\d{0,15})?")), edit));
        break;
    case ds::FieldType::Text:
        edit->setMaxLength(field.size() > 0 ? field.size() : 32767);
        break;
    default:
        break;
    }
    return edit;
}

void setFieldEditorValue(QWidget* editor, const ds::Field& field, const QVariant& value)
{
    Q_UNUSED(field);
    if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        if (hasTimeOfDay(value) && !qobject_cast<QDateEdit*>(editor)->displayFormat().contains(QLatin1Char('H')))
            date->setDisplayFormat(ds::shortdate::format() + QStringLiteral(" HH:mm"));
        const QDateTime dt = value.isNull() ? QDateTime(QDate::currentDate(), QTime(0, 0)) : value.toDateTime();
        date->setDateTime(dt);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        check->setChecked(value.toBool());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        QString text;
        if (!value.isNull()) {
            if (value.canConvert<ds::Currency>() && value.userType() == qMetaTypeId<ds::Currency>())
                text = value.value<ds::Currency>().toString(2);
            else
                text = value.toString();
        }
        edit->setText(text);
    }
    editor->setProperty(InitialProperty, fieldEditorValue(editor));
}

QVariant fieldEditorValue(QWidget* editor)
{
    if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        QDateTime dt = date->dateTime();
        if (!date->displayFormat().contains(QLatin1Char('H')))
            dt.setTime(QTime(0, 0));
        return dt;
    }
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
