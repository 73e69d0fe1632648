#pragma once

// One report object of the windows: a report (template, variables, data, prepared pages) with
// the preview that shows it and a progress window while it prepares.

#include "report/reportjob.h"
#include "reportui/previewpageview.h"
#include "reportui/previewwindow.h"

#include <QPointer>

class QWidget;

namespace rpt {

class ReportEngine : public ReportJob {
public:
    explicit ReportEngine(TemplateFormat format = TemplateFormat::Prt);
    ~ReportEngine() override;

    // Prepares the report, first closing this report's open preview. When no progress is set
    // and the report asks for a progress window, one is shown (needs a running application
    // with widgets). Answers false only when the user cancelled; other failures raise
    // ReportError.
    bool prepare() override;

    void setMouseMoveHandler(PreviewMouseMoveHandler h) { m_moveHandler = std::move(h); }
    void setMousePressHandler(PreviewMousePressHandler h) { m_pressHandler = std::move(h); }

    // Opens the preview of the prepared pages (modal when the report says so). With no page
    // prepared it fails with ReportError "Report is empty".
    PreviewWindow* showPreview(QWidget* parent = nullptr);
    PreviewWindow* preview() const { return m_preview; }
    void closePreview();

private:
    PreviewMouseMoveHandler m_moveHandler;
    PreviewMousePressHandler m_pressHandler;
    QPointer<PreviewWindow> m_preview;
};

} // namespace rpt
