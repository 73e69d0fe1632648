#pragma once

// The questions and file dialogs of the template designer. The designer asks through this
// interface so that the program can route them through its own answerable dialogs and tests can
// answer them in advance; the default implementation shows Qt's own dialogs.

#include <QString>

class QWidget;

namespace rpt {

class DesignerPrompts {
public:
    enum class SaveAnswer { Save, Discard, Cancel };

    virtual ~DesignerPrompts() = default;

    // Unsaved changes when the designer closes or opens another template.
    virtual SaveAnswer askSaveChanges(QWidget* parent, const QString& text);
    // A template to open / a name to save under; `filter` is in Qt's form ("A (*.a);;B (*)").
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& directory, const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& directory, const QString& fileName,
                                 const QString& filter);
    // A picture for a picture object. Empty when cancelled.
    virtual QString pictureFileName(QWidget* parent, const QString& directory);
    virtual void showError(QWidget* parent, const QString& text);
};

} // namespace rpt
