#pragma once

// Rendering a template file straight to PDF, without the application's data: the companion
// tool's "render" command and the tests that check every template renders.

#include <QString>
#include <QStringList>

#include <functional>

namespace rpt {

struct RenderFileResult {
    int pages = 0;
    QStringList warnings; // objects and bands left out, scripts not run
};

// Loads `templatePath`, prepares it with an empty data set standing in for every data set it
// names, and writes `pdfPath`. An expression that cannot be evaluated prints empty and is
// passed to `onExpressionError` once. Throws TemplateError when the file cannot be read
// (missing file or parent template, syntax error with its line) and ReportError when it cannot
// be rendered (a page that cannot be written). A text-mode report is drawn as its grid of
// characters.
RenderFileResult renderTemplateFile(const QString& templatePath, const QString& pdfPath,
                                    const std::function<void(const QString&)>& onExpressionError);

} // namespace rpt
