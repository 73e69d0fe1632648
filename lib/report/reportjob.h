#pragma once

// A report without windows: a template loaded from a file, its variables, the data it reads and
// the pages prepared from them. The preview's report object builds on it.

#include "report/datainterface.h"
#include "report/model.h"
#include "report/prepare.h"
#include "report/prepared.h"

#include <QDateTime>

namespace rpt {

class ReportJob {
public:
    explicit ReportJob(TemplateFormat format = TemplateFormat::Prt);
    virtual ~ReportJob();
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    // Loads a template file into the report. A missing file fails with "Cannot open file
    // <path>" (TemplateError) and leaves the report as it was.
    void load(const QString& path);
    Report& report() { return m_report; }
    const Report& report() const { return m_report; }

    // Sets a declared variable (name in any letter case); an undeclared one is a ReportError.
    void setVariable(const QString& name, const QString& value);

    void setData(const DataRegistry* data) { m_data = data; }
    void setUserDataCallback(UserDataCallback callback) { m_userData = std::move(callback); }
    void setProgress(Progress* progress) { m_progress = progress; }
    void setStartMoment(const QDateTime& moment) { m_startMoment = moment; }

    // Prepares the report with the progress set. Answers false only when the progress
    // cancelled; other failures raise ReportError.
    virtual bool prepare();
    const PreparedReport& prepared() const { return m_prepared; }

protected:
    Progress* progress() const { return m_progress; }
    bool prepareWith(Progress* progress);

private:
    Report m_report;
    PreparedReport m_prepared;
    const DataRegistry* m_data = nullptr;
    UserDataCallback m_userData;
    Progress* m_progress = nullptr;
    QDateTime m_startMoment;
};

} // namespace rpt
