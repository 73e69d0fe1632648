/*
 * Turns a command line into an Arguments value and then writes one report as a PDF. parse checks
 * the report name against the catalogue, accepts only the options that report needs and throws
 * UsageError on any mistake. run resolves the database and the template, opens the data module
 * with its datasets and builds the report data. It then selects the car when the report needs one,
 * prepares the report without a window and exports the pages. reportCommand fixes the date format
 * first, then maps UsageError to status 2 with the usage lines and any other error to status 1.
 */
#include "commands.h"
#include "database.h"

#include <data/backup.h>
#include <data/dm.h>
#include <data/exedir.h>
#include <dataset/shortdate.h>
#include <report/codec.h>
#include <report/reportjob.h>
#include <report/pdfexport.h>
#include <reports/catalogue.h>
#include <reports/reportdata.h>
#include <reports/templatepath.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <exception>
#include <memory>

// odexctl report <name> --pdf FILE [--car NR] [--from dd.mm.yyyy --to dd.mm.yyyy] [--db FILE]
// [--templates DIR]: prepares one of the program's reports over the database, as the program
// would show it, and writes it to a PDF file. No window is opened.
namespace {

// The usage lines, one per report of the catalogue with the options it needs.
QString usage()
{
    // The first catalogue entry's line starts with "Folosire: ", and the rest are indented by the
    // same width so the commands line up.
    QString text;
    for (const reports::ReportEntry& r : reports::catalogue()) {
        text += (text.isEmpty() ? QStringLiteral("Folosire: ") : QStringLiteral("          "))
            + QStringLiteral("odexctl report ") + QLatin1String(r.name);
        if (r.needsCar)
            text += QStringLiteral(" --car NR");
        if (r.needsPeriod)
            text += QStringLiteral(" --from zz.ll.aaaa --to zz.ll.aaaa");
        text += QStringLiteral(" --pdf FISIER\n");
    }
    return text + QStringLiteral("  optional: --db FISIER|URL (baza de date), --templates DIRECTOR (sabloanele rapoartelor)\n");
}

// kind points into the report catalogue. from and to stay null dates unless the report needs a
// period.
struct Arguments {
    const reports::ReportEntry* kind = nullptr;
    QString pdf, car, database, templates;
    QDate from, to;
};

// A bad command line: the text says what is wrong.
struct UsageError {
    QString text;
};

// Requires day.month.four-digit-year and a real calendar date. For example, "31.02.2024" parses to
// an invalid date and is refused.
QDate parseDate(const QString& option, const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        throw UsageError{QStringLiteral("Data pentru %1 nu este de forma zz.ll.aaaa: \"%2\"").arg(option, text)};
    return date;
}

Arguments parse(const QStringList& arguments)
{
    Arguments a;
    if (arguments.isEmpty())
        throw UsageError{QStringLiteral("Lipseste numele raportului.")};
    a.kind = reports::findReport(arguments.first());
    if (!a.kind)
        throw UsageError{QStringLiteral("Raport necunoscut: \"%1\".").arg(arguments.first())};
    QString from, to;
    // Every option takes a value, so options are read in pairs. An option with nothing after it is
    // reported as missing its value.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (i + 1 >= arguments.size())
            throw UsageError{QStringLiteral("Lipseste valoarea pentru %1.").arg(option)};
        const QString& value = arguments[++i];
        // --car, --from and --to are accepted only by reports that need them. Given to any other
        // report, they reach the last branch and are refused.
        if (option == u"--pdf") a.pdf = value;
        else if (option == u"--car" && a.kind->needsCar) a.car = value;
        else if (option == u"--from" && a.kind->needsPeriod) from = value;
        else if (option == u"--to" && a.kind->needsPeriod) to = value;
        else if (option == u"--db") a.database = value;
        else if (option == u"--templates") a.templates = value;
        else throw UsageError{QStringLiteral("Argument nepermis pentru raportul %1: %2.").arg(QLatin1String(a.kind->name), option)};
    }
    if (a.pdf.isEmpty())
        throw UsageError{QStringLiteral("Lipseste --pdf FISIER.")};
    if (a.kind->needsCar && a.car.isEmpty())
        throw UsageError{QStringLiteral("Raportul %1 cere --car NR.").arg(QLatin1String(a.kind->name))};
    if (a.kind->needsPeriod) {
        if (from.isEmpty() || to.isEmpty())
            throw UsageError{QStringLiteral("Raportul %1 cere --from si --to.").arg(QLatin1String(a.kind->name))};
        a.from = parseDate(QStringLiteral("--from"), from);
        a.to = parseDate(QStringLiteral("--to"), to);
        // Equal dates are allowed and give a one-day period. Only a start after the end is
        // refused.
        if (a.from > a.to)
            throw UsageError{QStringLiteral("Perioada este goala: --from %1 este dupa --to %2.").arg(from, to)};
    }
    return a;
}

int run(const Arguments& a, QTextStream& out)
{
    const DatabaseLocation database = odexctlDatabase(a.database);
    // A file location must already be a regular file. Unlike demo-data, no new database is created
    // here.
    if (!database.isServer() && !QFileInfo(database.where).isFile())
        throw std::runtime_error(QStringLiteral("Baza de date nu exista: %1").arg(database.where).toStdString());
    // --templates replaces the template directory beside the executable. The report's own template
    // file is looked up inside that directory.
    const QString templateDir = a.templates.isEmpty() ? reports::templateDirectory(executableDirectory()) : a.templates;
    const QString templateFile = reports::resolveTemplatePath(templateDir, a.kind->templateFile());
    if (!QFileInfo(templateFile).isFile())
        throw std::runtime_error(QStringLiteral("Cannot open file %1").arg(templateFile).toStdString());

    // A file without the program's tables is named as such, not by the first missing table.
    if (!database.isServer())
        backup::requireOdexDatabase(database.where);
    // DataModuleCreate opens the datasets as the program does at start-up, and the report data is
    // built on top of them.
    Tdm dm(executableDirectory());
    dm.useDatabase(database);
    dm.DataModuleCreate();
    const auto data = reports::makeReportData(dm);
    // locate moves the car dataset to the row whose SerialNumber equals --car. A number with no
    // matching row stops with status 1.
    if (a.kind->needsCar && !dm.adoCar->locate(QStringLiteral("SerialNumber"), a.car))
        throw std::runtime_error(QStringLiteral("Nu exista masina cu numarul %1.").arg(a.car).toStdString());

    // The suffix picks the template format and ignores case, so ".FR3" counts too. Every other
    // name is read as .prt.
    const bool fastReport = templateFile.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive);
    rpt::ReportJob report(fastReport ? rpt::TemplateFormat::Fr3 : rpt::TemplateFormat::Prt);
    reports::prepareHeadless(*a.kind, dm, *data, templateDir, {a.from, a.to}, report);
    QString error;
    // exportPdf reports failure through its return value and fills error with the reason, which
    // becomes the thrown message.
    if (!rpt::exportPdf(report.prepared(), a.pdf, &error))
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(a.pdf, error).toStdString());
    // The page count is read from the prepared report, with the singular word used for exactly one
    // page.
    out << "Raportul " << a.kind->name << " a fost scris in " << a.pdf << " (" << report.prepared().pages.size()
        << (report.prepared().pages.size() == 1 ? " pagina" : " pagini") << ")\n";
    return 0;
}

} // namespace

// The catalogue's usage lines, followed by a description of the command.
QString reportHelp()
{
    return usage()
        + QStringLiteral("\nPregateste unul din rapoartele programului peste baza de date, cum l-ar arata programul, si\n"
                         "il scrie intr-un fisier PDF, fara fereastra.\n");
}

int reportCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Dates are read and written as day.month.year, as the command line takes them, whatever
    // the locale of the machine that runs the archive job.
    ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));
    try {
        // parse runs inside the try block, so its UsageError is also caught here and gives status
        // 2 with the usage lines.
        return run(parse(arguments), out);
    } catch (const UsageError& error) {
        err << error.text << "\n" << usage();
        return 2;
    } catch (const rpt::TemplateError& error) {
        err << error.message() << "\n";
        return 1;
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
}
