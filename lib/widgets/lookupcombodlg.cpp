/*
 * Editor that pairs a line edit with a button opening a LookupDialog over the LookupSpec's
 * dataset. It keeps the last stored or chosen value in m_value, and m_typed records whether the
 * edit's text has since been typed over. value() returns the kept value unless there was typing;
 * in that case it resolves the text through the lookup helpers. m_changed records any choice or
 * typing since setValue, and m_dialogOpen stops the dialog from being opened twice.
 */
#include "lookupcombodlg.h"

#include "lookupdialog.h"

#include "dataset/error.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace dw {

LookupComboDlg::LookupComboDlg(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("LookupEdit"));
    m_edit->setFrame(true);
    m_button->setObjectName(QStringLiteral("LookupButton"));
    m_button->setText(QStringLiteral("\u2026"));
    // The button never takes focus, so clicking it does not take the focus from the edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    // The filter sees F4 and Alt+Down on the edit before the edit handles them; see eventFilter.
    m_edit->installEventFilter(this);

    connect(m_button, &QToolButton::clicked, this, [this] { openDialog(); });
    // textEdited fires only for user typing, not for setText, so setValue and chooseRow do not
    // mark the value as typed.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_typed = true;
        m_changed = true;
        emit textTyped(text);
    });
    connect(m_edit, &QLineEdit::editingFinished, this, &LookupComboDlg::editingFinished);
}

void LookupComboDlg::setLookup(const LookupSpec& lookupSpec)
{
    m_spec = lookupSpec;
    // Without typed text the edit is read-only, so the value can change only through the dialog.
    m_edit->setReadOnly(!lookupSpec.allowTypedText);
}

void LookupComboDlg::setValue(const QVariant& value)
{
    m_value = value;
    m_typed = false;
    m_changed = false;
    m_edit->setText(lookupDisplayText(m_spec, value, value.isNull() ? QString() : value.toString()));
}

QString LookupComboDlg::text() const { return m_edit->text(); }

QVariant LookupComboDlg::value() const
{
    // Example: after setValue(5) with no typing, 5 comes back unchanged, even when no lookup row
    // has that key.
    if (!m_typed)
        return m_value;
    const QString typed = m_edit->text();
    if (typed.isEmpty())
        return QVariant();
    if (!m_spec.allowTypedText)
        throw ds::Error(tr("Choose a value from the list."));
    // Without writeKey the typed text itself is the value to store.
    if (!m_spec.writeKey)
        return typed;
    const int row = lookupRowForText(m_spec, typed);
    if (row < 0)
        throw ds::Error(tr("'%1' is not in the list.").arg(typed));
    return lookupValueOfRow(m_spec, row);
}

bool LookupComboDlg::openDialog()
{
    if (m_dialogOpen)
        return false;
    LookupDialog dialog(m_spec, this);
    // After typing, the text is not a stored key, so the dialog is passed no row and keeps its own
    // first-row preselection.
    dialog.selectRow(lookupRowForKey(m_spec, m_typed ? QVariant() : m_value));
    // Set before exec() so that a call made while the modal dialog runs returns false at once.
    m_dialogOpen = true;
    const bool accepted = dialog.exec() == QDialog::Accepted && dialog.selectedRow() >= 0;
    const int row = dialog.selectedRow();
    m_dialogOpen = false;
    if (accepted)
        chooseRow(row);
    // Focus goes back to the edit whether or not a row was chosen.
    m_edit->setFocus();
    return accepted;
}

void LookupComboDlg::chooseRow(int row)
{
    const QVariant chosen = lookupValueOfRow(m_spec, row);
    m_value = chosen;
    m_typed = false;
    // Choosing counts as a change even when the chosen value equals the one already shown.
    m_changed = true;
    m_edit->setText(lookupDisplayText(m_spec, chosen, chosen.toString()));
    emit rowChosen(row);
}

bool LookupComboDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Down matches whenever Alt is among the modifiers, so Alt+Shift+Down opens the dialog
        // too.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            openDialog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dw
