/*
 * Installs the program's two Romanian translation files and the Romanian default locale. This
 * lasts either for the application's life or, through ScopedRomanian, until that object is
 * destroyed.
 */
#include "i18n/translations.h"

#include <QCoreApplication>

namespace i18n {

namespace {
const QString LibraryTexts = QStringLiteral(":/i18n/odex_ro.qm");
const QString QtTexts = QStringLiteral(":/i18n/qt_ro.qm");
const QLocale Romanian(QLocale::Romanian, QLocale::Romania);

void load(QTranslator& translator, const QString& file)
{
    // A file that fails to load is not installed, and its texts stay untranslated.
    if (translator.load(file))
        QCoreApplication::installTranslator(&translator);
}
} // namespace

void installRomanian(QCoreApplication& app)
{
    for (const QString& file : {LibraryTexts, QtTexts})
        load(*new QTranslator(&app), file);
    QLocale::setDefault(Romanian);
}

// m_locale is built before this body runs, so it holds the default locale to restore later.
ScopedRomanian::ScopedRomanian()
{
    load(m_libraries, LibraryTexts);
    load(m_qt, QtTexts);
    QLocale::setDefault(Romanian);
}

ScopedRomanian::~ScopedRomanian()
{
    // The translators are removed in reverse order of installation.
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_libraries);
    QLocale::setDefault(m_locale);
}

} // namespace i18n
