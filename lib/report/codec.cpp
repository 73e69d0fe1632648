/*
 * Builds the error type raised for templates, picks the codec for a format or a file, and loads
 * and saves template files through it. Loading reads the whole file only after checking that it is
 * a regular file within MaxTemplateFileSize, then chooses a codec by extension and otherwise by
 * content, and lets that codec parse the bytes. Saving asks the codec of the report's format for
 * the file text and writes it with writeFileSafely.
 */
#include "report/codec.h"

#include "report/fr3codec.h"
#include "report/prtcodec.h"
#include "report/safewrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace rpt {

TemplateError::TemplateError(Kind kind, const QString& file, int line, int column, const QString& text)
    : std::runtime_error(compose(file, line, column, text).toStdString())
    , m_kind(kind)
    , m_file(file)
    , m_line(line)
    , m_column(column)
    , m_text(text)
{
}

QString TemplateError::compose(const QString& file, int line, int column, const QString& text)
{
    QString where = file;
    if (line > 0) {
        where += QLatin1Char(':') + QString::number(line);
        if (column > 0)
            where += QLatin1Char(':') + QString::number(column);
    }
    return where.isEmpty() ? text : where + QStringLiteral(": ") + text;
}

QString TemplateError::message() const
{
    return compose(m_file, m_line, m_column, m_text);
}

Report Codec::read(const QByteArray& data, const QString& fileName) const
{
    // Starts from the format's empty report, so settings the file does not state keep the pack's
    // defaults.
    Report report = Report::empty(format());
    read(data, fileName, report);
    return report;
}

const Codec& codecFor(TemplateFormat format)
{
    // Function-local statics: each codec is built once, on the first call, and then shared. Any
    // format other than Fr3 gets the prt codec.
    static const PrtCodec prt;
    static const Fr3Codec fr3;
    if (format == TemplateFormat::Fr3)
        return fr3;
    return prt;
}

const Codec* codecForFile(const QString& path, const QByteArray& data)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"prt")
        return &codecFor(TemplateFormat::Prt);
    if (suffix == u"fr3")
        return &codecFor(TemplateFormat::Fr3);
    // The extension wins over the content, and the content is sniffed only when the extension is
    // neither known one. Fr3 is tried first.
    for (TemplateFormat f : {TemplateFormat::Fr3, TemplateFormat::Prt})
        if (codecFor(f).recognizes(data))
            return &codecFor(f);
    return nullptr;
}

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Directories and missing paths are refused with the same CannotOpen error as an unreadable
    // file.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw TemplateError(TemplateError::Kind::CannotOpen, path, 0, 0, QCoreApplication::translate("rpt::Codec", "Cannot open file %1").arg(path));
    // The size is checked before readAll, so an oversized file is never loaded. For example,
    // 9437184 bytes is reported as 9.0 MB against the 8 MB limit.
    if (file.size() > MaxTemplateFileSize)
        throw TemplateError(TemplateError::Kind::CannotOpen, path, 0, 0,
                            QCoreApplication::translate("rpt::Codec", "The file is too large for a report template: "
                                                                      "%1 MB, at most %2 MB are opened.")
                                .arg(double(file.size()) / (1024 * 1024), 0, 'f', 1)
                                .arg(MaxTemplateFileSize / (1024 * 1024)));
    return file.readAll();
}

const Codec& codecOrFail(const QString& path, const QByteArray& data)
{
    const Codec* codec = codecForFile(path, data);
    if (!codec)
        throw TemplateError(TemplateError::Kind::NotATemplate, path, 0, 0,
                            QCoreApplication::translate("rpt::Codec", "The file is neither a PReport (.prt) nor a FastReport (.fr3) template."));
    return *codec;
}

} // namespace

Report loadTemplate(const QString& path)
{
    const QByteArray data = readFile(path);
    return codecOrFail(path, data).read(data, path);
}

void loadTemplateInto(const QString& path, Report& report)
{
    const QByteArray data = readFile(path);
    codecOrFail(path, data).read(data, path, report);
}

void saveTemplate(const Report& report, const QString& path)
{
    const QByteArray data = codecFor(report.format).write(report);
    QString error;
    if (!writeFileSafely(path, data, &error))
        throw TemplateError(TemplateError::Kind::CannotSave, path, 0, 0, error);
}

} // namespace rpt
