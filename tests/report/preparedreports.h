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
#include <QStringList>

namespace rpt::test {

// The template prepared on `data` (none: no data sets), started at a fixed moment so that the
// dates it prints are the same on every run. With `errors`, an expression that cannot be
// evaluated prints empty and its message is added there instead of failing the preparation.
inline PreparedReport prepared(const Report& report, const DataRegistry* data = nullptr, QStringList* errors = nullptr)
{
    PrepareOptions options;
    options.data = data;
    options.startMoment = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    if (errors)
        options.expressionErrors = [errors](const QString& m) { errors->append(m); };
    PreparedReport out;
    prepareReport(report, options, out);
    return out;
}

inline PreparedReport prepared(const Report& report, const DataRegistry& data, QStringList* errors = nullptr)
{
    return prepared(report, &data, errors);
}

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
