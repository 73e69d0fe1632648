#pragma once

// The program's reports, each described once: its template, what it is run for (the car that
// adoCar stands on, a period), the texts it passes; and the one way to ready the data for a run
// and to prepare a report without windows. The main window, the template menu and odexctl all
// take their reports from here.

#include "period.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>

class Tdm;

namespace rpt {
class DataRegistry;
class ReportJob;
}

namespace reports {

enum class ReportId { FleetList, CarHistory, FleetConsumption, TripSheet, Deadlines };

// The text a report gets in its variable "operator".
enum class OperatorText {
    None,   // the report passes none
    Dash,   // "-"
    Period, // the period as the reports print it: "dd.mm.yyyy-dd.mm.yyyy"
};

struct ReportEntry {
    ReportId id;
    const char* name;             // as odexctl takes it: "masini"
    const char16_t* templatePath; // as the program names it, below the executable's directory
    bool needsCar;                // prints the car that adoCar stands on
    bool needsPeriod;             // prints the refuellings or trips of a period
    OperatorText operatorText;

    QString templateFile() const { return QString::fromUtf16(templatePath); }
};

// Every report, in the order odexctl lists them.
std::span<const ReportEntry> catalogue();
const ReportEntry& reportEntry(ReportId id);
// The report odexctl names `name`; null when there is none.
const ReportEntry* findReport(const QString& name);

struct Period {
    QDate from;
    QDate to;
};

// Readies the data module for one run of a report over `period`: the fleet consumption opens
// the refuellings of the period, the deadlines report the deadlines due in it, the trip sheet
// filters the trips of the period while the run lives. Also holds the texts the report passes.
class ReportRun {
public:
    ReportRun(const ReportEntry& report, Tdm& dm, const Period& period);
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The text of the variable "operator"; a null string when the report passes none.
    const QString& operatorText() const { return m_operatorText; }
    // Gives the report its texts.
    void passTexts(rpt::ReportJob& job) const;

private:
    std::optional<period::TripFilter> m_tripFilter;
    QString m_operatorText;
};

// Prepares a report without windows: loads its template from `templateDirectory` into `job`,
// readies the data for `period`, passes the texts and prepares it over `data`. Answers false
// only when a progress set on `job` cancelled. Throws what loading (rpt::TemplateError,
// TemplatePathError) and preparing (rpt::ReportError) throw.
bool prepareHeadless(const ReportEntry& report, Tdm& dm, const rpt::DataRegistry& data, const QString& templateDirectory,
                     const Period& period, rpt::ReportJob& job);

} // namespace reports
