#pragma once

// Preparing a template in a test and reading what it printed.

#include "report/datainterface.h"
#include "report/model.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/prepared.h"

#include <QDateTime>
#include <QProcess>
#include <QString>

namespace rpt::test {

// The template prepared on `data` (none: no data sets), started at a fixed moment so that the
// dates it prints are the same on every run.
inline PreparedReport prepared(const Report& report, const DataRegistry* data = nullptr)
{
    PrepareOptions options;
    options.data = data;
    options.startMoment = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    PreparedReport out;
    prepareReport(report, options, out);
    return out;
}

inline PreparedReport prepared(const Report& report, const DataRegistry& data) { return prepared(report, &data); }

// The text of the report exported to a PDF in `dir`, as pdftotext lays it out.
inline QString pdfText(const PreparedReport& report, const QString& dir)
{
    const QString pdf = dir + QStringLiteral("/out.pdf");
    QString error;
    if (!exportPdf(report, pdf, &error))
        return QStringLiteral("export failed: ") + error;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace rpt::test
