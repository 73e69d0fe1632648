#include "templatepath.h"

#include <data/exedir.h>

#include <QDir>
#include <QFileInfo>

namespace reports {
namespace {

// The entry of `directory` named `name` in any letter case; `name` itself when none matches.
// An exact match wins over one that differs only in case.
QString matchEntry(const QString& directory, const QString& name)
{
    if (QFileInfo::exists(directory + u'/' + name))
        return name;
    const QStringList entries = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

[[noreturn]] void refuse(const QString& relativePath, const QString& why)
{
    throw TemplatePathError(QStringLiteral("Calea sablonului \"%1\" nu este permisa: %2.").arg(relativePath, why));
}

} // namespace

QString templateDirectory(const QString& baseDirectory)
{
    const QString base = withoutTrailingSeparator(baseDirectory);
    return base + u'/' + matchEntry(base, QString::fromUtf16(TemplateDirectoryName));
}

QString resolveTemplatePath(const QString& templateDirectory, const QString& relativePath)
{
    // A drive letter or a UNC/URL prefix makes the path absolute somewhere else.
    if (relativePath.contains(u':'))
        refuse(relativePath, QStringLiteral("contine o unitate de disc sau un protocol"));
    const QStringList parts = QString(relativePath).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.first().compare(QString::fromUtf16(TemplateDirectoryName), Qt::CaseInsensitive) != 0)
        refuse(relativePath, QStringLiteral("nu incepe cu directorul Rapoarte"));
    if (parts.size() < 2)
        refuse(relativePath, QStringLiteral("nu numeste un fisier"));
    QString path = withoutTrailingSeparator(templateDirectory);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == u"." || part == u"..")
            refuse(relativePath, QStringLiteral("contine \".\" sau \"..\""));
        path += u'/' + matchEntry(path, part);
    }
    // A link inside the directory must not lead out of it.
    const QFileInfo resolved(path);
    if (resolved.exists()) {
        const QString root = QFileInfo(templateDirectory).canonicalFilePath();
        const QString target = resolved.canonicalFilePath();
        if (root.isEmpty() || !target.startsWith(root + u'/'))
            refuse(relativePath, QStringLiteral("duce in afara directorului Rapoarte"));
    }
    return path;
}

QString templatePath(const QString& relativePath)
{
    return resolveTemplatePath(templateDirectory(executableDirectory()), relativePath);
}

} // namespace reports
