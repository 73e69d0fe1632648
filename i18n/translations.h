#pragma once

#include <QLocale>
#include <QTranslator>

class QCoreApplication;

namespace i18n {

// Loads the program's Romanian translations (its own libraries' texts and Qt's) into `app` and
// makes Romanian the default locale of widgets (calendars, number and date editors). The system
// locale, from which the short date format is read, is left as it is.
void installRomanian(QCoreApplication& app);

// The same translations and locale for as long as it lives, then what was before: for tests
// that read a library's output as the program shows it.
class ScopedRomanian {
public:
    ScopedRomanian();
    ~ScopedRomanian();
    ScopedRomanian(const ScopedRomanian&) = delete;
    ScopedRomanian& operator=(const ScopedRomanian&) = delete;

private:
    QTranslator m_libraries;
    QTranslator m_qt;
    QLocale m_locale;
};

} // namespace i18n
