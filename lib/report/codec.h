#pragma once

// Reading and writing templates: the common interface of the two codecs, the
// error they raise, and loading/saving by file name.

#include "report/model.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace rpt {

// A template that cannot be read or written. `text()` is meant for the user;
// `message()` adds the file and, where known, the line and column.
class TemplateError : public std::runtime_error {
public:
    enum class Kind { CannotOpen, Syntax, NotATemplate, MissingParent, Unsupported, CannotSave };

    TemplateError(Kind kind, const QString& file, int line, int column, const QString& text);

    Kind kind() const noexcept { return m_kind; }
    const QString& file() const noexcept { return m_file; }
    int line() const noexcept { return m_line; }     // 1-based, 0 = unknown
    int column() const noexcept { return m_column; } // 1-based, 0 = unknown
    const QString& text() const noexcept { return m_text; }
    QString message() const;                         // "file:line:column: text"

private:
    static QString compose(const QString& file, int line, int column, const QString& text);
    Kind m_kind;
    QString m_file;
    int m_line;
    int m_column;
    QString m_text;
};

class Codec {
public:
    virtual ~Codec() = default;

    virtual TemplateFormat format() const = 0;

    // Whether `data` looks like a template of this format (content sniffing).
    virtual bool recognizes(const QByteArray& data) const = 0;

    // Reads `data` into `report`, which is first emptied the way the format's
    // pack empties a report before a load; settings the file does not state
    // keep their values. `fileName` names the file in errors and is the base
    // for a parent template. Throws TemplateError.
    virtual void read(const QByteArray& data, const QString& fileName, Report& report) const = 0;

    // Reads into a fresh report with the pack's defaults.
    Report read(const QByteArray& data, const QString& fileName) const;

    // The file text of `report` in this format.
    virtual QByteArray write(const Report& report) const = 0;
};

const Codec& codecFor(TemplateFormat format);

// The codec for a file: by its extension (.prt / .fr3, any letter case), else by
// its content; nullptr when neither tells.
const Codec* codecForFile(const QString& path, const QByteArray& data);

// Largest template file that is opened: a template with its pictures stays far below it, and
// reading one takes memory of a few dozen times its size.
inline constexpr qint64 MaxTemplateFileSize = qint64(8) * 1024 * 1024;

// Loads a template file. A missing or unreadable file fails with the text
// "Cannot open file <path>"; a file above MaxTemplateFileSize is refused as too
// large. Throws TemplateError.
Report loadTemplate(const QString& path);

// Loads a template file into an existing report (see Codec::read).
void loadTemplateInto(const QString& path, Report& report);

// Writes `report` in its format to `path`, replacing the file atomically.
// Throws TemplateError.
void saveTemplate(const Report& report, const QString& path);

} // namespace rpt
