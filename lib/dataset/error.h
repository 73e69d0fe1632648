#pragma once

#include <QString>
#include <stdexcept>

namespace ds {

// An error of the data layer. Its text is meant for the user: the application's
// error handler shows it as it is.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace ds
