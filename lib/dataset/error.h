#pragma once

#include <QString>
#include <stdexcept>

namespace ds {

// An error of the data layer. Its text is meant for the user: the application's
// error handler shows it as it is.
class Error : public std::runtime_error {
public:
    // What went wrong, where the program words some failures itself: the database held by another
    // program (busy), and no room left to write (full disk or the file's size limit).
    enum class Kind { Other, Busy, Full };

    explicit Error(const QString& text, Kind kind = Kind::Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind) {}
    const QString& text() const noexcept { return m_text; }
    Kind kind() const noexcept { return m_kind; }

private:
    QString m_text;
    Kind m_kind;
};

} // namespace ds
