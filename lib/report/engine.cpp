/*
 * Wraps one report for a caller. load fills the template, setVariable and the setters supply
 * inputs, prepare produces the pages and showPreview displays them. prepare and showPreview each
 * close this object's open preview first, so a window never shows pages that are being replaced.
 */
#include "engine.h"

#include "report/codec.h"
#include "report/previewprogress.h"
#include "report/previewwindow.h"

#include <QApplication>
#include <QCoreApplication>

namespace rpt {

ReportEngine::ReportEngine(TemplateFormat format) : m_report(Report::empty(format)) {}

ReportEngine::~ReportEngine()
{
    closePreview();
}

void ReportEngine::load(const QString& path)
{
    loadTemplateInto(path, m_report);
}

void ReportEngine::setVariable(const QString& name, const QString& value)
{
    Variable* v = m_report.findVariable(name);
    if (!v || v->isCategory())
        throw ReportError(QCoreApplication::translate("rpt::ReportEngine", "Variable '%1' is not declared").arg(name));
    // For example, the text it's is stored as 'it''s'.
    if (m_report.format == TemplateFormat::Fr3) {
        // .fr3 variables hold expressions: a text becomes a quoted string.
        QString quoted = value;
        quoted.replace(u'\'', QStringLiteral("''"));
        v->value = u'\'' + quoted + u'\'';
    } else {
        v->value = value;
    }
}

bool ReportEngine::prepare()
{
    closePreview();
    PrepareOptions options;
    options.data = m_data;
    options.userData = m_userData;
    options.startMoment = m_startMoment;
    // The progress window created here lives only until prepare returns.
    std::unique_ptr<ProgressWindow> window;
    options.progress = m_progress;
    // Only a QApplication can host widgets; a plain QCoreApplication gets no window.
    if (!options.progress && m_report.settings.showProgress && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window = std::make_unique<ProgressWindow>(QApplication::activeWindow());
        options.progress = window.get();
    }
    return prepareReport(m_report, options, m_prepared);
}

PreviewWindow* ReportEngine::showPreview(QWidget* parent)
{
    if (m_prepared.pages.empty())
        throw ReportError(QCoreApplication::translate("rpt::ReportEngine", "Report is empty"));
    closePreview();
    auto* window = new PreviewWindow(m_prepared, parent);
    // The window deletes itself when closed, and because m_preview is a QPointer it then reads
    // null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // With a parent, the Window flag keeps it a top-level window instead of a child widget.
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
