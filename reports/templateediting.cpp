/*
 * Connects the report designer to the program's dialogs and data. ProgramPrompts sends each
 * designer question and file dialog through dw::MessageBox and dw::FileDialog, and
 * programDesignerOptions bundles those prompts with the registry's field list and a preview over
 * it. IncarcaRaportGrafic builds its open dialog from templateDialogSettings and qtFileFilter,
 * loads the picked file into a report object local to the call and opens the designer on it.
 * templateDesigner instead returns a callback that edits the report inside the engine it is given
 * and writes the designer's result back into it.
 */
#include "templateediting.h"

#include "templatepath.h"

#include <report/codec.h>
#include <reportui/engine.h>
#include <widgets/filedialog.h>
#include <widgets/messagebox.h>

#include <QDir>

#include <stdexcept>

namespace reports {

namespace {

// The designer's questions and dialogs go through the program's own, which tests answer.
class ProgramPrompts : public rpt::DesignerPrompts {
public:
    SaveAnswer askSaveChanges(QWidget* parent, const QString& text) override
    {
        // Save is the default button; any answer other than Save or Discard maps to Cancel.
        switch (dw::MessageBox::show(parent, QMessageBox::Question, text,
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
        case QMessageBox::Save: return SaveAnswer::Save;
        case QMessageBox::Discard: return SaveAnswer::Discard;
        default: return SaveAnswer::Cancel;
        }
    }
    QString openFileName(QWidget* parent, const QString& directory, const QString& filter) override
    {
        return dw::FileDialog::getOpenFileName(parent, {QString(), directory, QString(), filter});
    }
    QString saveFileName(QWidget* parent, const QString& directory, const QString& fileName, const QString& filter) override
    {
        return dw::FileDialog::getSaveFileName(parent, {QString(), directory, fileName, filter});
    }
    QString pictureFileName(QWidget* parent, const QString& directory) override
    {
        // Picture files get their own fixed filter rather than one passed in by the designer.
        return dw::FileDialog::getOpenFileName(
            parent, {QString(), directory, QString(), QStringLiteral("Imagini (*.bmp *.jpg *.jpeg *.png *.gif);;Toate fisierele (*)")});
    }
    void showError(QWidget* parent, const QString& text) override { dw::MessageBox::critical(parent, text); }
};

} // namespace

QString qtFileFilter(const QString& filter)
{
    // Example: the template filter splits into four parts; parts 0 and 2, "Model design (*.prt)"
    // and "Toate fisierele (*.*)", are joined with ";;". An empty filter gives one empty name and
    // so an empty result, and a trailing name without patterns is still kept.
    const QStringList parts = filter.split(u'|');
    QStringList names;
    for (int i = 0; i < parts.size(); i += 2)
        names.append(parts[i]);
    return names.join(QStringLiteral(";;"));
}

TemplateDialogSettings templateDialogSettings(const QString& templateDirectory, const QString& templatePath)
{
    // The characters from position 11 on (at most 90) and the first separator among them: the
    // n characters from position 10, the first after "Rapoarte\", name a sub-directory.
    const QString piece = templatePath.mid(10, 90);
    // With no separator indexOf gives -1, so n is 0 and subDirectory is empty. Example:
    // "Rapoarte\sub\a.prt" gives piece "ub\a.prt", n = 3 and subDirectory "sub";
    // "Rapoarte\masini.prt" gives n = 0.
    const int n = int(piece.indexOf(u'\\')) + 1;
    const QString subDirectory = templatePath.mid(9, n);
    TemplateDialogSettings settings;
    // With no sub-directory the dialog starts in the template directory itself.
    settings.initialDirectory = subDirectory.isEmpty() ? templateDirectory : QDir(templateDirectory).filePath(subDirectory);
    settings.filter = QString::fromUtf16(TemplateDialogFilter);
    // Example: "Rapoarte\masini.prt" gives fileName "masini.prt"; a path without a backslash gives
    // an empty name, not the whole path.
    const int last = int(templatePath.lastIndexOf(u'\\'));
    settings.fileName = last < 0 ? QString() : templatePath.mid(last + 1);
    return settings;
}

rpt::DesignerOptions programDesignerOptions(const rpt::DataRegistry* data)
{
    rpt::DesignerOptions options;
    options.prompts = std::make_shared<ProgramPrompts>();
    // Without a registry the designer gets only the program's prompts: no field list and no
    // preview.
    if (data) {
        options.fields = rpt::fieldsOf(data);
        // The lambda keeps the raw registry pointer, so the registry must outlive any designer
        // using these options.
        options.preview = [data](const rpt::Report& report, QWidget* parent) { rpt::previewTemplate(report, data, parent); };
    }
    return options;
}

void IncarcaRaportGrafic(QWidget* owner, const QString& templateDirectory, const QString& templatePath,
                         const rpt::DataRegistry* data)
{
    const TemplateDialogSettings od1 = templateDialogSettings(templateDirectory, templatePath);
    const QString picked = dw::FileDialog::getOpenFileName(
        owner, {QString(), od1.initialDirectory, od1.fileName, qtFileFilter(od1.filter)});
    // An empty name means the dialog was cancelled, and nothing is loaded.
    if (picked.isEmpty())
        return;

    // The editing report object lives for this command only.
    rpt::ReportEngine editing(rpt::TemplateFormat::Prt);
    try {
        editing.load(picked);
    } catch (const rpt::TemplateError& error) {
        // A missing file reads "Cannot open file <path>", nothing more.
        if (error.kind() == rpt::TemplateError::Kind::CannotOpen)
            throw std::runtime_error(error.text().toStdString());
        throw;
    }
    editing.report().settings.canUserEdit = true;
    // The picked path, not templatePath, is handed to the designer; the report it returns is not
    // kept, and editing is destroyed when the function returns.
    rpt::designReport(editing.report(), picked, programDesignerOptions(data), owner);
}

ReportDesigner templateDesigner(const rpt::DataRegistry* data, const QString& templateDirectory,
                                const QString& relativePath)
{
    return [data, templateDirectory, relativePath](rpt::ReportEngine& report, QWidget* parent) {
        // Resolved on every call from the captured copies, so the callback stays usable after the
        // caller's strings are gone.
        const QString path = resolveTemplatePath(templateDirectory, relativePath);
        rpt::Report& edited = report.report();
        if (edited.pages.isEmpty())
            edited.pages.append(rpt::designerdefaults::page());
        // Assigning the designer's result back into the engine's report is what lets the report
        // object keep the edits.
        edited = rpt::designReport(edited, path, programDesignerOptions(data), parent);
    };
}

} // namespace reports
