/*
 * Runs the odexctl built beside the test executable and collects its exit code and UTF-8 output;
 * also turns a PDF into text through pdftotext.
 */
#include "odexctlrun.h"

#include <QCoreApplication>
#include <QProcess>

OdexctlRun odexctl(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/odexctl"), arguments);
    process.waitForFinished(120000);
    // An abnormal exit, such as a crash, reports -1 whatever exitCode holds.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString pdfText(const QString& pdfPath)
{
    QProcess process;
    // The "-" argument sends the text to standard output, which is all that is read back.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
