#pragma once

#include "unitutil.h"

#include <report/datainterface.h>
#include <reportui/engine.h>

#include <QDate>
#include <QObject>

#include <memory>
#include <optional>

class QWidget;
class Tdm;
class TfrmPerioada;

namespace rpt {
class PreviewWindow;
}

namespace reports {

// The report objects of the main window and the commands that run reports: the fleet list with
// its links to each car's history, the car history, the fleet consumption and the trip sheet.
// Every run loads its template again from the template directory and prepares it over the data
// module's datasets as they stand at that moment.
class ReportRunner : public QObject {
    Q_OBJECT
public:
    // `window` owns the runner and its previews; templates are looked for in the template
    // directory below `baseDirectory` (the executable's directory in the program).
    ReportRunner(Tdm& dm, QWidget* window, const QString& baseDirectory);
    ~ReportRunner() override;

    // Fleet list with links to the cars' histories.
    rpt::ReportEngine prReport1;
    // Car history opened from a link of the fleet list.
    rpt::ReportEngine prReport2;
    // The trip sheet.
    rpt::ReportEngine frxReport1{rpt::TemplateFormat::Fr3};

    const QString& templateDirectory() const { return m_templateDirectory; }
    rpt::DataRegistry& data() const { return *m_data; }

    // Loads "Rapoarte\<name>.prt" into a new report object, gives its variable "operator" the
    // text, prepares it with a progress window and opens its own preview, not modally, in which
    // the prepared pages may be edited. True also when the user cancelled the preparation. The
    // report object is freed when its preview closes (at once when nothing is shown).
    bool PrintReport(const QString& name, const QString& operatorText);

    // "Lista masini": the fleet list in prReport1.
    void ListaMasini();
    // "Istoric masina" / "Fisa Auto": the current car's history.
    void IstoricMasina();
    // "Consum parc": asks for the period, then the refuellings of all cars in it.
    void ConsumParc(TfrmPerioada& dialog);
    void runFleetConsumption(const QDate& from, const QDate& to);
    // "Termene si scadente": asks for the period, then the deadlines due in it, car by car.
    void Termene(TfrmPerioada& dialog);
    void runDeadlines(const QDate& from, const QDate& to);
    // "Foaie de parcurs": asks for the period, then the current car's trip sheet.
    void FoaieDeParcurs(TfrmPerioada& dialog);
    void runTripSheet(const QDate& from, const QDate& to);
    // Opens the trip sheet template in the designer (which comes with its own component).
    void DesignTripSheet(const ReportDesigner& designer);

    // Preview events of prReport1: the registration numbers carry the car's id and lead to
    // the car's history.
    std::optional<qint32> prReport1PreviewGetUserData(const rpt::Object& obj);
    void prReport1PreviewMouseMove(std::optional<qint32> userData, Qt::CursorShape& cursor, bool& highlightObject);
    void prReport1PreviewMouseDown(std::optional<qint32> userData, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    // Where the fleet list and PrintReport report the progress of a preparation, which may
    // cancel it; by default a progress window with a Cancel button.
    void setProgress(rpt::Progress* progress);

    // The report objects that PrintReport made and that still have their preview open.
    QList<rpt::PreviewWindow*> printReportPreviews() const;
    int printReportObjectCount() const;

private:
    // PrintReport for a template named by its path below the executable's directory.
    bool printTemplate(const QString& relativePath, const QString& operatorText);
    QString path(const QString& relativePath) const;
    void loadPrt(rpt::ReportEngine& report, const QString& relativePath) const;
    static void allowEditing(rpt::ReportEngine& report);

    Tdm& m_dm;
    QWidget* m_window;
    QString m_templateDirectory;
    std::unique_ptr<rpt::DataRegistry> m_data;
    rpt::Progress* m_progress = nullptr;
};

} // namespace reports
