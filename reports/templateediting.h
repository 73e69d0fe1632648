#pragma once

#include "unitutil.h"

#include <reportui/designer.h>

#include <QString>

class QWidget;

namespace rpt {
class DataRegistry;
}

// Editing the report templates in the designer: the main window's IncarcaRaportGrafic for the
// .prt templates, and the designer that DesignReportFile opens on the trip sheet.
namespace reports {

// The open dialog's filter as the program states it, and in the form Qt's dialogs take.
inline constexpr char16_t TemplateDialogFilter[] = u"Model design (*.prt)|*.prt|Toate fisierele (*.*)|*.*";
// "Name|patterns|Name|patterns" -> "Name;;Name" (each name already lists its patterns).
QString qtFileFilter(const QString& filter);

// How IncarcaRaportGrafic prepares its open dialog for `templatePath` ("Rapoarte\masini.prt"):
// the template directory, plus the sub-directory named right after "Rapoarte\" when the
// template lies in one; the filter; the part after the last separator as
// the file name (empty when the path has no separator).
struct TemplateDialogSettings {
    QString initialDirectory;
    QString filter;
    QString fileName;
};
TemplateDialogSettings templateDialogSettings(const QString& templateDirectory, const QString& templatePath);

// The designer as the program shows it: questions and file dialogs through the program's
// answerable dialogs, the data module's data sets in the field picker, preview over them.
rpt::DesignerOptions programDesignerOptions(const rpt::DataRegistry* data);

// Shows the open dialog pointed at the template, then opens the designer, modally, on a report
// object of its own holding the template (or the file picked in the dialog); the object is
// freed when the designer closes, also when loading fails. Cancelling the dialog ends the
// command. A missing template raises "Cannot open file <path>".
void IncarcaRaportGrafic(QWidget* owner, const QString& templateDirectory, const QString& templatePath,
                         const rpt::DataRegistry* data);

// The designer callback for DesignReportFile: edits the report object itself (so it keeps what
// the designer left in it), saving to templateDirectory's `relativePath`. A report without a
// page (a missing file) gets the designer's default page.
ReportDesigner templateDesigner(const rpt::DataRegistry* data, const QString& templateDirectory,
                                const QString& relativePath);

} // namespace reports
