#include "dbeditors.h"
#include "errortext.h"

#include "fieldlink.h"
#include "messagebox.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QToolButton>

namespace dw {

// --- DbEdit

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshNeeded, this, &DbEdit::refresh);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &DbEdit::onEditingFinished);
    refresh();
}

void DbEdit::bind(ds::DataSource* source, const QString& fieldName) { m_link->bind(source, fieldName); }

void DbEdit::refresh()
{
    ds::Field* f = m_link->field();
    m_error.clear();
    setEnabled(f != nullptr);
    setReadOnly(!m_link->canEdit());
    setMaxLength(f && f->type() == ds::FieldType::Text ? f->size() : 32767);
    const QString text = f ? f->displayText() : QString();
    if (text != QLineEdit::text())
        setText(text);
}

void DbEdit::onTextEdited(const QString& text)
{
    m_error = m_link->write([&](ds::Field& f) { f.setText(text); });
}

void DbEdit::onEditingFinished()
{
    if (!m_error.isEmpty())
        MessageBox::warning(this, m_error);
}

// --- DbRichEdit

DbRichEdit::DbRichEdit(QWidget* parent) : QTextEdit(parent), m_link(new FieldLink(this))
{
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    connect(m_link, &FieldLink::refreshNeeded, this, &DbRichEdit::refresh);
    connect(this, &QTextEdit::textChanged, this, &DbRichEdit::onTextChanged);
    refresh();
}

void DbRichEdit::bind(ds::DataSource* source, const QString& fieldName) { m_link->bind(source, fieldName); }

void DbRichEdit::refresh()
{
    ds::Field* f = m_link->field();
    setEnabled(f != nullptr);
    setReadOnly(!m_link->canEdit());
    const QString text = f ? f->asString() : QString();
    if (text == toPlainText())
        return;
    m_refreshing = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    m_refreshing = false;
}

void DbRichEdit::onTextChanged()
{
    if (m_refreshing)
        return;
    const QString text = toPlainText();
    const QString error = m_link->write([&](ds::Field& f) { f.setValue(text); });
    if (error.isEmpty())
        return;
    refresh();   // back to what the field holds
    MessageBox::warning(this, error);
}

// --- DbLookupComboDlg

DbLookupComboDlg::DbLookupComboDlg(QWidget* parent) : LookupComboDlg(parent), m_link(new FieldLink(this))
{
    connect(m_link, &FieldLink::refreshNeeded, this, &DbLookupComboDlg::refresh);
    connect(this, &LookupComboDlg::rowChosen, this, &DbLookupComboDlg::writeChosen);
    connect(this, &LookupComboDlg::editingFinished, this, [this] {
        if (isChanged() && !isDialogOpen())
            writeChosen();
    });
    refresh();
}

void DbLookupComboDlg::bind(ds::DataSource* source, const QString& fieldName) { m_link->bind(source, fieldName); }

void DbLookupComboDlg::refresh()
{
    ds::Field* f = m_link->field();
    setEnabled(f != nullptr);
    button()->setEnabled(m_link->canEdit());
    setValue(f && !f->isNull() ? f->value() : QVariant());
}

void DbLookupComboDlg::writeChosen()
{
    QString error;
    try {
        const QVariant chosen = value();
        error = m_link->write([&](ds::Field& f) { f.setValue(chosen); });
    } catch (const ds::Error& e) {
        error = errorText(e);
    }
    if (!error.isEmpty()) {
        refresh();
        MessageBox::warning(this, error);
    }
}

} // namespace dw
