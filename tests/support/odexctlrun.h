#pragma once

#include <QString>
#include <QStringList>

// odexctl as a user or a daily job runs it: the program built beside the test, started with
// `arguments` (in `workingDirectory` when one is given), and what came of it.
struct OdexctlRun {
    int exitCode = -1; // -1 when it crashed or did not end within two minutes
    QString output;
    QString errors;
};

OdexctlRun odexctl(const QStringList& arguments, const QString& workingDirectory = QString());

// The text of a PDF file as pdftotext lays it out.
QString pdfText(const QString& pdfPath);
