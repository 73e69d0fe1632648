/*
 * Builds a program directory for report tests and reads texts out of prepared reports. The
 * constructor loads the fleet, lets the caller add rows, copies the shipped templates into the
 * template directory, then opens the data module and a report runner on a window. The destructor
 * drops the window before the module. Template writes and removals act on that copied directory
 * only.
 */
#include "reportfixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

ReportFixture::ReportFixture(const std::function<void(TestDatabase&)>& extraRows)
{
    fleet::load(db);
    if (extraRows)
        extraRows(db);
    // An unset ODEX_SOURCE_DIR leaves the path starting at "/reports/Rapoarte".
    const QString source = qEnvironmentVariable("ODEX_SOURCE_DIR") + QStringLiteral("/reports/Rapoarte");
    QDir().mkpath(templateDirectory());
    // QFile::copy does not overwrite, so a template already present makes the constructor throw.
    for (const QString& name : QDir(source).entryList(QDir::Files))
        if (!QFile::copy(source + u'/' + name, templateDirectory() + name))
            throw std::runtime_error("cannot copy the templates");
    module = std::make_unique<Tdm>(db.baseDirectory());
    module->DataModuleCreate();
    window = std::make_unique<QWidget>();
    runner = new reports::ReportRunner(*module, window.get(), db.baseDirectory());
}

ReportFixture::~ReportFixture()
{
    window.reset(); // the runner and its previews go with the window, before the data
    module.reset();
}

void ReportFixture::writeTemplate(const QString& name, const QByteArray& text) const
{
    QFile file(templateDirectory() + name);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("cannot write a template");
}

void ReportFixture::removeTemplate(const QString& name) const
{
    QFile::remove(templateDirectory() + name);
}

void ReportFixture::gotoCar(int id) const
{
    if (!module->adoCar->locate(QStringLiteral("id"), id))
        throw std::runtime_error("car not found");
}

QStringList textsOf(const rpt::PreparedReport& report, const QString& name, int page)
{
    QStringList texts;
    for (int p = 0; p < int(report.pages.size()); ++p)
        if (page < 0 || p == page)
            for (const rpt::PlacedObject& o : report.pages[std::size_t(p)].objects)
                if (report.nameOf(o) == name)
                    texts << o.text;
    return texts;
}

QStringList pageTexts(const rpt::PreparedReport& report, int page)
{
    QStringList texts;
    for (const rpt::PlacedObject& o : report.pages.at(std::size_t(page)).objects)
        texts << o.text.trimmed();
    return texts;
}
