#include "chartcommand.h"

#include <i18n/translations.h>

#include <QApplication>

// odexchart: the charts of odexctl chart. A program of its own because the charts are
// graphics items, which need the widgets' application object that odexctl does without.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    i18n::installRomanian(app);
    return chartCommand(QCoreApplication::arguments().mid(1));
}
