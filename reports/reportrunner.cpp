/*
 * Runs the program's reports over one data registry built from the data module. The constructor
 * hands that registry to prReport1, prReport2 and frxReport1, and printTemplate hands it to each
 * report object it makes. The .prt commands look up their template through reportEntry, load it
 * with loadPrt, prepare it and preview it on the main window; the trip sheet goes through
 * ShowReportFile and DesignReportFile with frxReport1 instead. Report objects made by
 * printTemplate are QObject children named PrintReportObjectName; the destructor,
 * printReportPreviews and printReportObjectCount find them by that name. prReport1's preview
 * callbacks tag registration-number cells with the current car id, and a left click on one locates
 * that car and shows its history in prReport2.
 */
#include "reportrunner.h"

#include "catalogue.h"
#include "perioada.h"
#include "reportdata.h"
#include "templatepath.h"

#include <data/dm.h>
#include <report/codec.h>
#include <reportui/previewwindow.h>

namespace reports {
namespace {

// Marks the report objects made by printTemplate; the destructor and the two query methods find
// them among the runner's direct children by this name alone.
const QString PrintReportObjectName = QStringLiteral("PrintReport");

// A report object made by PrintReport, owned by the runner until its preview closes.
class PrintedReport : public QObject {
public:
    // Parented to the runner, so it stays listed among the runner's children until it is deleted.
    explicit PrintedReport(QObject* owner) : QObject(owner) { setObjectName(PrintReportObjectName); }
    rpt::ReportEngine report;
};

// The preview options of a report whose prepared pages the user may change: its menu, tool
// bars that can be shown, hidden and dragged, a changeable preview mode and every tool bar.
void setAllPreviewOptions(rpt::ReportSettings& s)
{
    // The whole list is assigned, so whatever options the loaded template carried are replaced by
    // these.
    s.previewOptions = {QStringLiteral("prpoShowMenu"), QStringLiteral("prpoAllowShowHideToolbars"),
                        QStringLiteral("prpoAllowDragToolbars"), QStringLiteral("prpoAllowChangePreviewMode")};
    s.previewToolbars = {QStringLiteral("prptPreviewCommon"), QStringLiteral("prptEdit"), QStringLiteral("prptInsertObject"),
                         QStringLiteral("prptText"), QStringLiteral("prptBorders"), QStringLiteral("prptAlign"),
                         QStringLiteral("prptSize"), QStringLiteral("prptNudge"), QStringLiteral("prptObjects"),
                         QStringLiteral("prptObject")};
}

// Re-enables the bound controls of a dataset when it goes, however the block ends.
class ControlsDisabled {
public:
    // In ListaMasini the guard is made only after the template has loaded, so a load failure
    // leaves adoCar's controls as they were; from then on they stay disabled through prepare and
    // showPreview.
    explicit ControlsDisabled(ds::Dataset& dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~ControlsDisabled() { m_dataset.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    ds::Dataset& m_dataset;
};

} // namespace

ReportRunner::ReportRunner(Tdm& dm, QWidget* window, const QString& baseDirectory)
    : QObject(window)
    , m_dm(dm)
    , m_window(window)
    , m_templateDirectory(reports::templateDirectory(baseDirectory))
    , m_data(makeReportData(dm))
{
    setObjectName(QStringLiteral("reportRunner"));

    // prReport1 as designed: progress window, editable preview, the five empty variables and
    // the three preview events that make the registration numbers links.
    rpt::Report& fleet = prReport1.report();
    fleet.settings.showProgress = true;
    fleet.settings.canUserEdit = true;
    fleet.settings.printerName = QStringLiteral("Virtual printer");
    // Five string variables with empty values, the same names the fleet list template declares.
    for (const char* name : {"filtru", "USA", "euro", "operator", "cnp"})
        fleet.variables.append(rpt::Variable{QString::fromLatin1(name), QString(), QStringLiteral("prvvtString"), {}});
    // All three engines share the single registry owned by m_data.
    prReport1.setData(m_data.get());
    // The answer becomes the optional data the two mouse handlers below receive, so an object for
    // which this returns nothing never reacts to the mouse.
    prReport1.setUserDataCallback([this](const rpt::Object& obj, rpt::PlacedObject&) { return prReport1PreviewGetUserData(obj); });
    prReport1.setMouseMoveHandler([this](std::optional<qint32> data, Qt::CursorShape& cursor, bool& highlight) {
        prReport1PreviewMouseMove(data, cursor, highlight);
    });
    prReport1.setMousePressHandler([this](std::optional<qint32> data, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool) {
        prReport1PreviewMouseDown(data, button, modifiers);
    });

    // prReport2 gets no preview settings here; prReport1PreviewMouseDown turns editing off before
    // each of its previews.
    prReport2.report().settings.printerName = QStringLiteral("Virtual printer");
    prReport2.setData(m_data.get());

    frxReport1.setData(m_data.get());
}

ReportRunner::~ReportRunner()
{
    // The report objects of PrintReport close their previews before the data goes.
    qDeleteAll(findChildren<QObject*>(PrintReportObjectName, Qt::FindDirectChildrenOnly));
}

QString ReportRunner::path(const QString& relativePath) const
{
    return resolveTemplatePath(m_templateDirectory, relativePath);
}

// The path is resolved against the template directory, so every report the runner loads comes from
// there.
void ReportRunner::loadPrt(rpt::ReportEngine& report, const QString& relativePath) const
{
    const QString file = path(relativePath);
    try {
        report.load(file);
    } catch (const rpt::TemplateError& error) {
        // A missing file reads "Cannot open file <path>", nothing more.
        if (error.kind() == rpt::TemplateError::Kind::CannotOpen)
            throw std::runtime_error(error.text().toStdString());
        // Any other template error keeps its type and all its detail.
        throw;
    }
}

void ReportRunner::allowEditing(rpt::ReportEngine& report)
{
    report.report().settings.canUserEdit = true;
    setAllPreviewOptions(report.report().settings);
}

// For example, name "masini" loads "Rapoarte\masini.prt" below the template directory.
bool ReportRunner::PrintReport(const QString& name, const QString& operatorText)
{
    return printTemplate(QStringLiteral("Rapoarte\\") + name + QStringLiteral(".prt"), operatorText);
}

bool ReportRunner::printTemplate(const QString& relativePath, const QString& operatorText)
{
    // Held by the unique_ptr until a preview opens, so it is deleted, and thereby removed from the
    // runner's children, when loading throws or prepare returns false.
    auto printed = std::make_unique<PrintedReport>(this);
    rpt::ReportEngine& report = printed->report;
    report.setData(m_data.get());
    // m_progress is null until setProgress has been called.
    report.setProgress(m_progress);
    report.report().settings.showProgress = true;
    loadPrt(report, relativePath);
    allowEditing(report);
    report.setVariable(QStringLiteral("operator"), operatorText);
    report.report().settings.printPagesMode = QStringLiteral("ppmAll");
    if (report.prepare()) {
        rpt::PreviewWindow* preview = report.showPreview(m_window);
        // The report object lives as long as its preview.
        PrintedReport* owner = printed.release();
        // deleteLater defers the deletion to the event loop, after the preview's destroyed signal
        // has been delivered.
        connect(preview, &QObject::destroyed, owner, &QObject::deleteLater);
    }
    return true;
}

void ReportRunner::ListaMasini()
{
    // prReport1 is reused from run to run, so each call reloads the template over whatever the
    // previous run left in it.
    loadPrt(prReport1, reportEntry(ReportId::FleetList).templateFile());
    allowEditing(prReport1);
    ControlsDisabled disabled(*m_dm.adoCar);
    prReport1.report().settings.printPagesMode = QStringLiteral("ppmAll");
    if (prReport1.prepare())
        prReport1.showPreview(m_window);
}

void ReportRunner::IstoricMasina()
{
    const ReportEntry& history = reportEntry(ReportId::CarHistory);
    // An empty period: the car history takes no dates, only the operator text that ReportRun
    // gives.
    const ReportRun run(history, m_dm, {});
    printTemplate(history.templateFile(), run.operatorText());
}

std::optional<qint32> ReportRunner::prReport1PreviewGetUserData(const rpt::Object& obj)
{
    if (obj.name != QLatin1String("prMemoObj6"))
        return std::nullopt;
    // The id of whichever car is current in the data module at the moment the engine asks, not one
    // read from the placed object.
    return m_dm.currentCarId();
}

void ReportRunner::prReport1PreviewMouseMove(std::optional<qint32> userData, Qt::CursorShape& cursor, bool& highlightObject)
{
    // Objects without user data keep the cursor and highlight the engine passed in.
    if (!userData)
        return;
    cursor = Qt::PointingHandCursor;
    highlightObject = true;
}

void ReportRunner::prReport1PreviewMouseDown(std::optional<qint32> userData, Qt::MouseButton button, Qt::KeyboardModifiers)
{
    if (!userData || button != Qt::LeftButton)
        return;
    // A car deleted since the list was prepared, or hidden by the search filter, is not found.
    if (!m_dm.adoCar->locate(QStringLiteral("id"), *userData))
        return;
    // prReport2's template reads the current car, so the locate above must come first; prepare's
    // result is not checked, and the preview opens whatever it returned.
    loadPrt(prReport2, reportEntry(ReportId::CarHistory).templateFile());
    // Unlike PrintReport's report objects, the history opened from a link cannot be edited.
    prReport2.report().settings.canUserEdit = false;
    prReport2.prepare();
    prReport2.showPreview(m_window);
}

void ReportRunner::ConsumParc(TfrmPerioada& dialog)
{
    // However the dialog was closed, the report runs for the dates it shows.
    dialog.exec();
    runFleetConsumption(dialog.startDate(), dialog.endDate());
}

void ReportRunner::runFleetConsumption(const QDate& from, const QDate& to)
{
    const ReportEntry& consumption = reportEntry(ReportId::FleetConsumption);
    // The period goes into ReportRun, whose operator text the period templates print after
    // "Perioada:".
    const ReportRun run(consumption, m_dm, {from, to});
    printTemplate(consumption.templateFile(), run.operatorText());
}

void ReportRunner::Termene(TfrmPerioada& dialog)
{
    dialog.exec();
    runDeadlines(dialog.startDate(), dialog.endDate());
}

void ReportRunner::runDeadlines(const QDate& from, const QDate& to)
{
    const ReportEntry& deadlines = reportEntry(ReportId::Deadlines);
    const ReportRun run(deadlines, m_dm, {from, to});
    printTemplate(deadlines.templateFile(), run.operatorText());
}

void ReportRunner::FoaieDeParcurs(TfrmPerioada& dialog)
{
    dialog.exec();
    runTripSheet(dialog.startDate(), dialog.endDate());
}

void ReportRunner::runTripSheet(const QDate& from, const QDate& to)
{
    const ReportEntry& sheet = reportEntry(ReportId::TripSheet);
    const ReportRun run(sheet, m_dm, {from, to});
    // The trip sheet runs through frxReport1 and ShowReportFile rather than printTemplate, so it
    // makes no PrintReport object and does not get the progress set by setProgress.
    ShowReportFile(frxReport1, m_templateDirectory, sheet.templateFile(), run.operatorText(), m_window);
}

void ReportRunner::DesignTripSheet(const ReportDesigner& designer)
{
    DesignReportFile(frxReport1, m_templateDirectory, reportEntry(ReportId::TripSheet).templateFile(), designer, m_window);
}

void ReportRunner::setProgress(rpt::Progress* progress)
{
    // Only prReport1 and report objects made after this call use the new progress; PrintReport
    // objects that already exist, prReport2 and frxReport1 keep theirs.
    m_progress = progress;
    prReport1.setProgress(progress);
}

QList<rpt::PreviewWindow*> ReportRunner::printReportPreviews() const
{
    QList<rpt::PreviewWindow*> previews;
    // The cast relies on each direct child with this name being a PrintedReport, which only
    // PrintedReport's constructor arranges here; children whose report has no preview are skipped.
    for (QObject* child : findChildren<QObject*>(PrintReportObjectName, Qt::FindDirectChildrenOnly))
        if (rpt::PreviewWindow* p = static_cast<PrintedReport*>(child)->report.preview())
            previews << p;
    return previews;
}

int ReportRunner::printReportObjectCount() const
{
    // Counts every such child, including any whose preview has closed but whose deferred deletion
    // has not run yet.
    return int(findChildren<QObject*>(PrintReportObjectName, Qt::FindDirectChildrenOnly).size());
}

} // namespace reports
