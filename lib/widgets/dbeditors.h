#pragma once

#include "lookupcombodlg.h"
#include "toldrefusal.h"

#include <QLineEdit>
#include <QTextEdit>

namespace ds {
class DataSource;
}

namespace dw {

class FieldLink;

// One-line edit of a field of the current record. Typing starts editing the record and writes
// the text into the field as it is typed; a text the field refuses is reported when the edit is
// left, and stays in the edit until corrected: saving the record fails meanwhile.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    void bind(ds::DataSource* source, const QString& fieldName);
    FieldLink* link() const { return m_link; }
    // Error text of the last refused text, empty when the field holds what is shown.
    const QString& pendingError() const { return m_error; }

private:
    void refresh();
    void onTextEdited(const QString& text);
    void onEditingFinished();

    FieldLink* m_link;
    QString m_error;
    ToldRefusal m_told;
};

// Multi-line plain text edit of a text or memo field (web addresses stay plain text). A text
// longer than the field holds is refused with a message, and the edit keeps the field's text.
class DbRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DbRichEdit(QWidget* parent = nullptr);
    void bind(ds::DataSource* source, const QString& fieldName);
    FieldLink* link() const { return m_link; }

private:
    void refresh();
    void onTextChanged();

    FieldLink* m_link;
    bool m_refreshing = false;
};

// Lookup edit of a field: the button opens the lookup dialog; choosing a row writes the value
// the lookup settings stores into the field. Typed text is written on leaving the edit when the
// lookup settings allows typing; a refused text is reported and stays in the edit until corrected.
class DbLookupComboDlg : public LookupComboDlg {
    Q_OBJECT
public:
    explicit DbLookupComboDlg(QWidget* parent = nullptr);
    void bind(ds::DataSource* source, const QString& fieldName);
    FieldLink* link() const { return m_link; }

private:
    void refresh();
    void writeChosen();
    QString write(); // the error text, empty when the field took the value

    FieldLink* m_link;
    bool m_refused = false;
    ToldRefusal m_told;
};

} // namespace dw
