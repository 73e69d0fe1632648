/*
 * Loads a template found through resolveTemplatePath into an engine, then either previews it or
 * hands it to a designer callback. ShowReportFile may set the second report variable before
 * preparing, and lets path errors propagate; DesignReportFile turns any standard exception into
 * one message.
 */
#include "unitutil.h"

#include "templatepath.h"

#include <report/codec.h>
#include <reportui/engine.h>
#include <report/prepare.h>
#include <widgets/messagebox.h>

#include <QFileInfo>

namespace reports {

bool loadFastReportFile(rpt::ReportEngine& report, const QString& path)
{
    // Clearing first means a missing file leaves an empty report, not the previous one.
    report.report().clear();
    if (!QFileInfo(path).isFile())
        return false;
    report.load(path);
    return true;
}

void ShowReportFile(rpt::ReportEngine& report, const QString& templateDirectory, const QString& relativePath,
                    const QString& variableText, QWidget* parent)
{
    loadFastReportFile(report, resolveTemplatePath(templateDirectory, relativePath));
    // A text of one character or less leaves the variables alone; otherwise O'Neil goes into the
    // second variable as 'O''Neil'.
    if (variableText.size() > 1) {
        QList<rpt::Variable>& variables = report.report().variables;
        if (variables.size() < 2)
            throw std::out_of_range("List index out of bounds (1)");
        // Variables of this format hold expressions: a text goes in as a string literal.
        variables[1].value = u'\'' + QString(variableText).replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    bool prepared = false;
    try {
        prepared = report.prepare();
    } catch (const rpt::ReportError& error) {
        dw::MessageBox::critical(parent, error.message());
        return;
    }
    // The preview appears only when preparing succeeded and produced output.
    if (prepared && !report.prepared().isEmpty())
        report.showPreview(parent);
}

void DesignReportFile(rpt::ReportEngine& report, const QString& templateDirectory, const QString& relativePath,
                      const ReportDesigner& designer, QWidget* parent)
{
    try {
        // A TemplatePathError from resolveTemplatePath is caught here too and shown as the same
        // message.
        loadFastReportFile(report, resolveTemplatePath(templateDirectory, relativePath));
        if (designer)
            designer(report, parent);
    } catch (const std::exception&) {
        dw::MessageBox::show(parent, QMessageBox::Information, QStringLiteral("eroare la incarcarea raportului"));
    }
}

} // namespace reports
