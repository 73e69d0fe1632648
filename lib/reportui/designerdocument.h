#pragma once

// The template the designer edits: the report, the file it came from and the undo history of
// the changes. Every change goes through change(), which records the report before and after it
// as one undoable step; the document is modified while the history is away from the point of
// the last save.

#include "report/model.h"

#include <QObject>
#include <QUndoStack>

namespace rpt {

class DesignerDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignerDocument(QObject* parent = nullptr);

    const Report& report() const { return m_report; }
    const QString& filePath() const { return m_path; }
    QUndoStack& undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // Starts a new template with the designer's defaults (one A4 portrait page with 10 mm
    // margins); no file yet.
    void newReport(TemplateFormat format);
    // Edits `report`, already loaded from `path` (empty path: a template not saved yet).
    void setReport(const Report& report, const QString& path);
    // Reads a template file. Throws TemplateError; the document is unchanged then.
    void open(const QString& path);
    // Writes the template to its file / to `path` (which becomes its file), replacing it
    // atomically: a failed save leaves the old file as it was. Throws TemplateError.
    void save();
    void saveAs(const QString& path);

    // Replaces the report by `changed` as one undoable step named `text`. Consecutive changes
    // with the same non-empty `mergeKey` (keyboard moves of one object, typing in one text)
    // become one step.
    void change(const QString& text, const Report& changed, const QString& mergeKey = QString());

    // File extension of the document's format, "prt" or "fr3".
    QString extension() const;

signals:
    void reportChanged();
    void fileChanged();

private:
    friend class ReportChangeCommand;
    void install(const Report& report);

    Report m_report;
    QString m_path;
    QUndoStack m_undo;
};

// What the designer gives new reports, pages, bands and objects.
namespace designerdefaults {
Font font();          // Arial, 13 pixels, regular, window-text colour (black)
Page page();          // A4 portrait, 10 mm margins
Report report(TemplateFormat format);
} // namespace designerdefaults

} // namespace rpt
