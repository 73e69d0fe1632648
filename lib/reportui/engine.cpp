/*
 * Connects report preparation and preview to the widget layer. prepare closes any open preview and
 * then runs prepareWith, showing a temporary progress window when no progress is set, the report
 * settings ask for one, and a widget application is running. showPreview builds a self-deleting
 * preview window over the prepared pages, passes on the mouse handlers and remembers the window,
 * so a later prepare, preview or destruction closes it first.
 */
#include "engine.h"

#include "reportui/previewprogress.h"
#include "reportui/previewwindow.h"

#include <QApplication>
#include <QCoreApplication>

namespace rpt {

ReportEngine::ReportEngine(TemplateFormat format) : ReportJob(format) {}

ReportEngine::~ReportEngine()
{
    closePreview();
}

bool ReportEngine::prepare()
{
    closePreview();
    // The window lives only until prepareWith returns; a progress set by the caller is used as it
    // is, and then no window is made.
    std::unique_ptr<ProgressWindow> window;
    Progress* shown = progress();
    if (!shown && report().settings.showProgress && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window = std::make_unique<ProgressWindow>(QApplication::activeWindow());
        shown = window.get();
    }
    return prepareWith(shown);
}

PreviewWindow* ReportEngine::showPreview(QWidget* parent)
{
    if (prepared().pages.empty())
        throw ReportError(QCoreApplication::translate("rpt::ReportEngine", "Report is empty"));
    closePreview();
    auto* window = new PreviewWindow(prepared(), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        window->setWindowFlag(Qt::Window);
    if (m_moveHandler)
        window->setMouseMoveHandler(m_moveHandler);
    if (m_pressHandler)
        window->setMousePressHandler(m_pressHandler);
    m_preview = window;
    window->showAsReportSays();
    return m_preview;
}

void ReportEngine::closePreview()
{
    if (m_preview) {
        m_preview->close();
        delete m_preview;
    }
}

} // namespace rpt
