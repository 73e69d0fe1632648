#include "commands.h"
#include "render.h"

#include <i18n/translations.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

struct Subcommand {
    const char* name;
    int (*run)(const QStringList& arguments);
    bool needsGui;          // drawing (fonts, painting) needs a GUI application object
    const char* usage;
};

// One line per subcommand.
const Subcommand subcommands[] = {
    {"init-db", initDbCommand, false, "init-db [--db FISIER]   creeaza o baza de date goala"},
    {"render", renderCommand, true, "render SABLON --pdf FISIER   scrie un sablon .prt/.fr3 in PDF, fara date"},
    {"report", reportCommand, true, "report RAPORT [--car NR] [--from Z --to Z] --pdf FISIER   scrie un raport in PDF"},
};

int usage(QTextStream& err)
{
    err << "Folosire: odexctl <comanda> [argumente]\nComenzi:\n";
    for (const Subcommand& command : subcommands)
        err << "  " << command.usage << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Subcommand& command : subcommands) {
        if (name != QLatin1String(command.name))
            continue;
        if (command.needsGui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::unique_ptr<QCoreApplication> app(command.needsGui ? new QGuiApplication(argc, argv)
                                                               : new QCoreApplication(argc, argv));
        i18n::installRomanian(*app);
        return command.run(QCoreApplication::arguments().mid(2));
    }
    return usage(err);
}
