#include "i18n/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace i18n {

void installRomanian(QCoreApplication& app)
{
    for (const char* file : {":/i18n/odex_ro.qm", ":/i18n/qt_ro.qm"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(file)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
}

} // namespace i18n
