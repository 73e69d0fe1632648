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
    {"init-db", initDbCommand, false, "init-db [--db FISIER|URL]   creeaza o baza de date goala"},
    {"copy-db", copyDbCommand, false, "copy-db --from FISIER|URL --to FISIER|URL   copiaza toate datele in alta baza"},
    {"upgrade-db", upgradeDbCommand, false, "upgrade-db [--db FISIER|URL]   aduce baza de date la versiunea programului"},
    {"render", renderCommand, true, "render SABLON --pdf FISIER   scrie un sablon .prt/.fr3 in PDF, fara date"},
    {"report", reportCommand, true, "report RAPORT [--car NR] [--from Z --to Z] --pdf FISIER   scrie un raport in PDF"},
    {"backup", backupCommand, false, "backup [--to FISIER] [--db FISIER]   copiaza baza de date (implicit in db/copii/)"},
    {"restore", restoreCommand, false, "restore FISIER [--db FISIER]   readuce o copie a bazei de date, pastrand-o pe cea veche deoparte"},
    {"chart", chartCommand, false, "chart FEL [--car NR] [--from Z --to Z] --png|--svg|--pdf FISIER [--size LxI]   scrie un grafic"},
    {"anomalies", anomaliesCommand, false, "anomalies [--from Z --to Z] [--csv]   alimentarile semnalate ale parcului"},
    {"reminders", remindersCommand, false, "reminders [--days N] [--csv] [--db FISIER|URL]   termenele depasite sau apropiate (iese cu 3 cand sunt)"},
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
