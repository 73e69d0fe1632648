/*
 * Keeps a template, the data and options used to prepare it, and the pages prepared from it.
 * prepare uses the progress set on the job; prepareWith takes one given by a subclass.
 */
#include "reportjob.h"

#include "report/codec.h"
#include "report/textmode.h"
#include <QCoreApplication>

namespace rpt {

ReportJob::ReportJob(TemplateFormat format) : m_report(Report::empty(format)) {}

ReportJob::~ReportJob() = default;

void ReportJob::load(const QString& path)
{
    loadTemplateInto(path, m_report);
}

void ReportJob::setVariable(const QString& name, const QString& value)
{
    Variable* v = m_report.findVariable(name);
    // Category entries cannot take a value and count as undeclared.
    if (!v || v->isCategory())
        throw ReportError(QCoreApplication::translate("rpt::ReportEngine", "Variable '%1' is not declared").arg(name));
    if (m_report.format == TemplateFormat::Fr3) {
        // .fr3 variables hold expressions: a text becomes a quoted string.
        QString quoted = value;
        // Example: O'Brien is stored as 'O''Brien'.
        quoted.replace(u'\'', QStringLiteral("''"));
        v->value = u'\'' + quoted + u'\'';
    } else {
        v->value = value;
    }
}

bool ReportJob::prepare()
{
    return prepareWith(m_progress);
}

bool ReportJob::prepareWith(Progress* progress)
{
    PrepareOptions options;
    options.data = m_data;
    options.userData = m_userData;
    options.startMoment = m_startMoment;
    options.progress = progress;
    // An expression that fails prints empty; what failed is told once among the warnings.
    QStringList failures;
    options.expressionErrors = [&failures](const QString& message) { failures.append(message); };
    // The grid copy lives until prepareReport returns, since that call reads it.
    const Report grid = m_report.textMode ? characterGridLayout(m_report) : Report();
    const bool done = prepareReport(m_report.textMode ? grid : m_report, options, m_prepared);
    // Failures are added even when preparation was cancelled.
    m_prepared.warnings += failures;
    return done;
}

} // namespace rpt
