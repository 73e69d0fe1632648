#pragma once

// One report object: a template loaded from a file, its variables, the data it reads, the
// prepared pages and the preview that shows them.

#include "report/datainterface.h"
#include "report/model.h"
#include "report/prepare.h"
#include "report/previewpageview.h"
#include "report/previewwindow.h"

#include <QPointer>

class QWidget;

namespace rpt {



class ReportEngine {
public:
    explicit ReportEngine(TemplateFormat format = TemplateFormat::Prt);
    ~ReportEngine();

    // Loads a template file into the report. A missing file fails with "Cannot open file
    // <path>" (TemplateError) and leaves the report as it was.
    void load(const QString& path);
    Report& report() { return m_report; }
    const Report& report() const { return m_report; }

    // Sets a declared variable (name in any letter case); an undeclared one is a ReportError.
    void setVariable(const QString& name, const QString& value);

    void setData(const DataRegistry* data) { m_data = data; }
    void setUserDataCallback(UserDataCallback callback) { m_userData = std::move(callback); }
    // A progress to report to; when none is set and the report asks for a progress window,
    // one is shown (needs a running application with widgets).
    void setProgress(Progress* progress) { m_progress = progress; }
    void setStartMoment(const QDateTime& moment) { m_startMoment = moment; }

    // Prepares the report, first closing this report's open preview. Answers false only when
    // the user cancelled; other failures raise ReportError.
    bool prepare();
    const PreparedReport& prepared() const { return m_prepared; }

    void setMouseMoveHandler(PreviewMouseMoveHandler h) { m_moveHandler = std::move(h); }
    void setMousePressHandler(PreviewMousePressHandler h) { m_pressHandler = std::move(h); }

    // Opens the preview of the prepared pages (modal when the report says so). With no page
    // prepared it fails with ReportError "Report is empty".
    PreviewWindow* showPreview(QWidget* parent = nullptr);
    PreviewWindow* preview() const { return m_preview; }
    void closePreview();

private:
    Report m_report;
    PreparedReport m_prepared;
    const DataRegistry* m_data = nullptr;
    UserDataCallback m_userData;
    Progress* m_progress = nullptr;
    QDateTime m_startMoment;
    PreviewMouseMoveHandler m_moveHandler;
    PreviewMousePressHandler m_pressHandler;
    QPointer<PreviewWindow> m_preview;
};

} // namespace rpt
