#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rpt {
class ReportEngine;
}

// The FastReport routines of the program: a trip-sheet template is loaded into a report object
// (emptied first; a missing file leaves it empty without an error), then shown or designed.
namespace reports {

// Opens the template designer on a report, modally; the designer window comes with its own
// component. Without one the design command does nothing.
using ReportDesigner = std::function<void(rpt::ReportEngine& report, QWidget* parent)>;

// Empties `report` and reads the file, when it exists; answers whether it did.
bool loadFastReportFile(rpt::ReportEngine& report, const QString& path);

// Loads templateDirectory's `relativePath` into `report`; when `variableText` is longer than
// one character it becomes the value of the second entry of the variable list; prepares the
// report and shows it when the preparation succeeded. A preparation that fails is reported in a
// message of its own and shows nothing; other failures raise.
void ShowReportFile(rpt::ReportEngine& report, const QString& templateDirectory, const QString& relativePath,
                    const QString& variableText, QWidget* parent);

// Loads the file into `report` and opens `designer` on it. Raises nothing: any failure ends in
// the message "eroare la incarcarea raportului".
void DesignReportFile(rpt::ReportEngine& report, const QString& templateDirectory, const QString& relativePath,
                      const ReportDesigner& designer, QWidget* parent);

} // namespace reports
