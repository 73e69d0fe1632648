/*
 * Renders one report template to PDF with empty data and prints its problems to stderr. The
 * template path and --pdf OUT may come in any order. The renderer reports messages through a
 * callback that drops repeats, and returns warnings that are printed after it finishes.
 */
#include "commands.h"
#include "render.h"

#include "report/codec.h"
#include "report/prepare.h"
#include "report/renderfile.h"

#include <QSet>
#include <QTextStream>

const char renderHelp[] =
    "Folosire: odexctl render SABLON --pdf FISIER\n\n"
    "Scrie in PDF un sablon de raport .prt sau .fr3, fara date (seturile de date pe care programul\n"
    "nu le are raman goale). Problemele sablonului apar la iesirea de erori.\n";

int renderCommand(const QStringList& args)
{
    QTextStream err(stderr);
    QString templatePath;
    QString pdfPath;
    // A second bare argument, or any other option starting with "--", is refused with status 2.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size())
            pdfPath = args[++i];
        else if (templatePath.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            templatePath = args[i];
        else {
            err << "render: argument necunoscut: " << args[i] << "\n";
            return 2;
        }
    }
    if (templatePath.isEmpty() || pdfPath.isEmpty()) {
        err << "Folosire: odexctl render SABLON --pdf FISIER\n";
        return 2;
    }
    try {
        QSet<QString> reported;
        // The reported set keeps each distinct message to one printed line, however often the
        // renderer sends it.
        const rpt::RenderFileResult result = rpt::renderTemplateFile(templatePath, pdfPath, [&](const QString& m) {
            if (!reported.contains(m)) {
                reported.insert(m);
                err << templatePath << ": " << m << "\n";
                err.flush();
            }
        });
        // Warnings are printed even when they also came through the callback, since they are not
        // filtered against the reported set.
        for (const QString& w : result.warnings)
            err << templatePath << ": " << w << "\n";
        return 0;
    } catch (const rpt::TemplateError& e) {
        err << e.message() << "\n";
    } catch (const rpt::ReportError& e) {
        err << e.message() << "\n";
    }
    // Reached only after a template or report error has been printed, giving status 1.
    return 1;
}
