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
    // A refused text is not replaced by the value the field held before: saving the record
    // writes it again, and fails while it is still refused (told once, by the save's caller
    // unless leaving the edit told it).
    m_link->setPendingWriter([this] {
        if (m_error.isEmpty())
            return;
        const QString typed = QLineEdit::text();
        m_error = m_link->write([&](ds::Field& f) { f.setText(typed); });
        if (m_error.isEmpty())
            return;
        if (m_told.alreadyTold(typed, m_error))
            throw ds::ReportedError(m_error);
        throw ds::Error(m_error);
    });
    refresh();
}

void DbEdit::bind(ds::DataSource* source, const QString& fieldName) { m_link->bind(source, fieldName); }

void DbEdit::refresh()
{
    ds::Field* f = m_link->field();
    m_error.clear();
    m_told.forget();
    setEnabled(f != nullptr);
    setReadOnly(!m_link->canEdit());
    setMaxLength(32767); // a text longer than the field is refused by the field, not cut short
    const QString text = f ? f->displayText() : QString();
    if (text != QLineEdit::text())
        setText(text);
}

void DbEdit::onTextEdited(const QString& text)
{
    m_error = m_link->write([&](ds::Field& f) { f.setText(text); });
    if (m_error.isEmpty())
        m_told.forget();
}

void DbEdit::onEditingFinished()
{
    if (!m_error.isEmpty() && !m_told.alreadyTold(QLineEdit::text(), m_error))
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
    refresh(); // back to what the field holds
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
    // Typed text that was refused stays; saving the record tries it again and fails while it
    // is still refused.
    m_link->setPendingWriter([this] {
        if (!m_refused || isDialogOpen())
            return;
        const QString error = write();
        if (error.isEmpty())
            return;
        if (m_told.alreadyTold(text(), error))
            throw ds::ReportedError(error);
        throw ds::Error(error);
    });
    refresh();
}

void DbLookupComboDlg::bind(ds::DataSource* source, const QString& fieldName) { m_link->bind(source, fieldName); }

void DbLookupComboDlg::refresh()
{
    m_refused = false;
    m_told.forget();
    ds::Field* f = m_link->field();
    setEnabled(f != nullptr);
    button()->setEnabled(m_link->canEdit());
    setValue(f && !f->isNull() ? f->value() : QVariant());
}

QString DbLookupComboDlg::write()
{
    // Typed text that matches no row is refused like a value the field refuses: the record is
    // in edit, so that it is not saved with the value the field held before.
    const QString error = m_link->write([this](ds::Field& f) { f.setValue(value()); });
    m_refused = !error.isEmpty();
    if (!m_refused)
        m_told.forget();
    return error;
}

void DbLookupComboDlg::writeChosen()
{
    // A refused text stays in the edit to be corrected.
    const QString error = write();
    if (!error.isEmpty() && !m_told.alreadyTold(text(), error))
        MessageBox::warning(this, error);
}

} // namespace dw
