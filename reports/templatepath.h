#pragma once

#include <QString>
#include <stdexcept>

// Where report templates are found. Commands name a template the way the program always has,
// relative to the executable's directory: "Rapoarte\masini.prt", "\rapoarte\cursa.fr3". On a
// file system that tells letter cases apart and takes backslashes as part of a name, such a path
// is read here: separators of either kind (doubled or not) split it, the first part names the
// template directory, and every part is matched against what exists without regard to case.
// A path can only ever reach a file inside the template directory.

namespace reports {

// Raised for a relative path that does not name a file inside the template directory.
class TemplatePathError : public std::runtime_error {
public:
    explicit TemplatePathError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Name of the template directory beside the executable.
inline constexpr char16_t TemplateDirectoryName[] = u"Rapoarte";

// The template directory below `baseDirectory` (which ends in a separator): the entry that
// matches "Rapoarte" in any letter case, else baseDirectory + "Rapoarte".
QString templateDirectory(const QString& baseDirectory);

// The file that `relativePath` names inside `templateDirectory`. `relativePath` starts with
// the directory's own name in any case ("Rapoarte\x.prt", "\rapoarte\x.fr3", "RAPOARTE//x");
// each later part is matched case-insensitively against the entries that exist, and a part
// that matches nothing is kept as written (so a missing file is reported under its own name).
// Throws TemplatePathError when the path does not start with the template directory, is
// absolute in another way, holds "." or ".." parts, names no file, or resolves (through a
// link) to a place outside the template directory.
QString resolveTemplatePath(const QString& templateDirectory, const QString& relativePath);

// The executable's template directory + relativePath, resolved as above.
QString templatePath(const QString& relativePath);

} // namespace reports
