/*
 * Holds the fixed table of reports and the lookups over it, and turns a table entry into a run.
 * ReportRun computes the operator text and readies the data module for the period. prepareHeadless
 * sets the data, loads the template, readies the data, passes the texts and prepares, in that
 * order. The trip filter lives inside ReportRun, so it stays on only while the run object exists.
 */
#include "catalogue.h"

#include "templatepath.h"

#include <report/reportjob.h>

#include <array>

namespace reports {

namespace {

// catalogue returns the entries in this order. The two booleans are needsCar and needsPeriod; the
// trip sheet, for example, needs both.
const std::array<ReportEntry, 5> entries = {{
    {ReportId::FleetList, "masini", u"Rapoarte\\masini.prt", false, false, OperatorText::None},
    {ReportId::CarHistory, "istoricmasini", u"Rapoarte\\istoricmasini.prt", true, false, OperatorText::Dash},
    {ReportId::FleetConsumption, "istoricparcmasini", u"Rapoarte\\istoricparcmasini.prt", false, true, OperatorText::Period},
    {ReportId::TripSheet, "cursa", u"\\rapoarte\\cursa.fr3", true, true, OperatorText::None},
    {ReportId::Deadlines, "termene", u"Rapoarte\\termene.prt", false, true, OperatorText::Period},
}};

QString textFor(OperatorText text, const Period& period)
{
    // None falls through to the null string returned at the end.
    switch (text) {
    case OperatorText::None:
        break;
    case OperatorText::Dash:
        return QStringLiteral("-");
    case OperatorText::Period:
        // The two period dates, in the short date format, are joined by a dash.
        return period::text(period.from, period.to);
    }
    return {};
}

} // namespace

std::span<const ReportEntry> catalogue()
{
    // The span views the static table, so it stays valid for the life of the program.
    return entries;
}

const ReportEntry& reportEntry(ReportId id)
{
    // An id missing from the table yields the first entry, FleetList, rather than an error.
    for (const ReportEntry& e : entries)
        if (e.id == id)
            return e;
    return entries.front();
}

const ReportEntry* findReport(const QString& name)
{
    for (const ReportEntry& e : entries)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

ReportRun::ReportRun(const ReportEntry& report, Tdm& dm, const Period& period)
    : m_operatorText(textFor(report.operatorText, period))
{
    // Only these three reports touch the data module. The fleet list and the car history read the
    // data as it stands.
    if (report.id == ReportId::FleetConsumption)
        period::openFleetConsumption(dm, period.from, period.to);
    else if (report.id == ReportId::Deadlines)
        period::openDeadlines(dm, period.from, period.to);
    else if (report.id == ReportId::TripSheet)
        m_tripFilter.emplace(dm, period.from, period.to);
}

void ReportRun::passTexts(rpt::ReportJob& job) const
{
    // A null text means the report passes no operator variable. Dash and Period always give a
    // non-null text.
    if (!m_operatorText.isNull())
        job.setVariable(QStringLiteral("operator"), m_operatorText);
}

bool prepareHeadless(const ReportEntry& report, Tdm& dm, const rpt::DataRegistry& data, const QString& templateDirectory,
                     const Period& period, rpt::ReportJob& job)
{
    // The data is set on the job before the template is loaded.
    job.setData(&data);
    job.load(resolveTemplatePath(templateDirectory, report.templateFile()));
    // The run, and any trip filter it holds, lasts until this function returns, so preparing sees
    // the filtered trips. The filter goes off afterwards.
    const ReportRun run(report, dm, period);
    run.passTexts(job);
    return job.prepare();
}

} // namespace reports
