/*
 * Dispatches odexctl's first argument to one of the subcommands in a table. Each entry holds an
 * entry function, a summary for the general help and its own help text. main handles --help and
 * --version itself, then finds the subcommand by exact name. For that subcommand it creates a GUI
 * or console Qt application, installs the Romanian translations and passes on the arguments that
 * follow the name. run turns exceptions thrown by a subcommand into exit statuses: 2 for a usage
 * error and 1 for any other std::exception.
 */
#include "arguments.h"
#include "commands.h"
#include "render.h"

#include <i18n/translations.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <exception>
#include <memory>

namespace {

// One entry of the dispatch table. Its name must equal argv[1] exactly for the entry to be chosen.
struct Subcommand {
    const char* name;
    // Its return value is the process exit status, unless it throws.
    int (*run)(const QStringList& arguments);
    bool needsGui;          // drawing (fonts, painting) needs a GUI application object
    // Printed after the padded name in the general help.
    const char* summary;
    QString (*help)();      // `odexctl NAME --help`
};

// One line per subcommand.
const Subcommand subcommands[] = {
    {"init-db", initDbCommand, false, "creeaza o baza de date goala", [] { return QString::fromUtf8(initDbHelp); }},
    {"copy-db", copyDbCommand, false, "copiaza toate datele in alta baza de date", [] { return QStringLiteral("Folosire: odexctl copy-db --from FISIER|URL --to FISIER|URL\n\nCopiaza toate datele dintr-o baza de date in alta (de exemplu dintr-un fisier pe un server PostgreSQL).\n"); }},
    {"upgrade-db", upgradeDbCommand, false, "aduce baza de date la versiunea programului", [] { return QString::fromUtf8(upgradeDbHelp); }},
    {"demo-data", demoDataCommand, false, "umple o baza goala cu o flota demonstrativa", [] { return QString::fromUtf8(demoDataHelp); }},
    {"export", exportCommand, false, "scrie cele sase tabele ca fisiere CSV", [] { return QString::fromUtf8(exportHelp); }},
    {"import", importCommand, false, "citeste tabelele din fisiere CSV (si din mdb-export)", [] { return QString::fromUtf8(importHelp); }},
    {"render", renderCommand, true, "scrie un sablon .prt/.fr3 in PDF, fara date", [] { return QString::fromUtf8(renderHelp); }},
    {"report", reportCommand, true, "scrie un raport al programului in PDF", reportHelp},
    {"backup", backupCommand, false, "copiaza baza de date (implicit in db/copii/)", [] { return QStringLiteral("Folosire: odexctl backup [--to FISIER] [--db FISIER]\n\nCopiaza baza de date, implicit in db/copii/.\n"); }},
    {"restore", restoreCommand, false, "readuce o copie a bazei de date, pastrand-o pe cea veche deoparte", [] { return QStringLiteral("Folosire: odexctl restore FISIER [--db FISIER]\n\nReaduce o copie a bazei de date, pastrand-o pe cea veche deoparte.\n"); }},
    {"chart", chartCommand, false, "scrie un grafic (PNG, SVG sau PDF)", [] { return QStringLiteral("Folosire: odexctl chart FEL [--car NR] [--from Z --to Z] --png|--svg|--pdf FISIER [--size LxI] [--db FISIER]\n\nScrie un grafic al parcului.\n"); }},
    {"anomalies", anomaliesCommand, false, "alimentarile semnalate ale parcului", [] { return QStringLiteral("Folosire: odexctl anomalies [--from zz.ll.aaaa --to zz.ll.aaaa] [--csv] [--db FISIER]\n\nAlimentarile semnalate ale parcului.\n"); }},
    {"reminders", remindersCommand, false, "termenele depasite sau apropiate (iese cu 3 cand sunt)", [] { return QStringLiteral("Folosire: odexctl reminders [--days N] [--csv] [--db FISIER|URL]\n\nTermenele depasite sau apropiate ale parcului. Iese cu 3 cand sunt.\n"); }},
};

// Lists every table entry in table order. Names are padded to 12 characters so the summaries line
// up, and a name of 12 or more characters would run straight into its summary.
void generalHelp(QTextStream& out)
{
    out << "Folosire: odexctl COMANDA [ARGUMENTE]\n"
           "          odexctl COMANDA --help    ajutorul unei comenzi\n"
           "          odexctl --help | --version\n\n"
           "Comenzile insotitoare ale programului Odex (evidenta parcului auto).\n\nComenzi:\n";
    for (const Subcommand& command : subcommands)
        out << "  " << QString::fromLatin1(command.name).leftJustified(12) << command.summary << "\n";
    out << "\nBaza de date este cea a programului (db/conexiune.conf sau db/baza.sqlite langa odexctl);\n"
           "--db FISIER|URL alege alta: un fisier sau o baza PostgreSQL (postgresql://... sau cheie=valoare).\n"
           "Rezultatele apar la iesirea standard, mesajele la iesirea de erori.\n\n"
           "Coduri de iesire:\n"
           "  0  comanda a reusit\n"
           "  1  comanda a esuat (baza de date, fisiere, date gresite); mesajul spune de ce\n"
           "  2  linie de comanda gresita\n"
           "  3  reminders: sunt termene depasite sau apropiate\n";
}

// Looks for --help or -h anywhere among the arguments, so `odexctl import DIR --help` shows help
// instead of importing.
bool asksForHelp(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

// Every subcommand runs through here, so usage errors and other failures are reported in one form
// that starts with the command's name.
int run(const Subcommand& command, const QStringList& arguments)
{
    QTextStream err(stderr);
    try {
        return command.run(arguments);
    } catch (const UsageError& error) {
        err << "odexctl " << command.name << ": " << error.text << "\n"
            << "Ajutor: odexctl " << command.name << " --help\n";
        return 2;
    } catch (const std::exception& error) {
        err << "odexctl " << command.name << ": " << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // With no arguments the name stays empty and falls through to the "missing command" message
    // below.
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The bare word "help" is accepted next to the two option spellings.
    if (name == u"--help" || name == u"-h" || name == u"help") {
        generalHelp(out);
        return 0;
    }
    if (name == u"--version") {
        out << "odexctl (Odex) " << ODEX_VERSION << "\n";
        return 0;
    }
    // Linear search through the table. A name matching no entry leaves the loop and gets status 2.
    for (const Subcommand& command : subcommands) {
        if (name != QLatin1String(command.name))
            continue;
        // The offscreen platform is set only when the user has not chosen one, so drawing commands
        // can run without a display.
        if (command.needsGui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application object is created before the arguments are read, because
        // QCoreApplication::arguments needs an instance.
        std::unique_ptr<QCoreApplication> app(command.needsGui ? new QGuiApplication(argc, argv)
                                                               : new QCoreApplication(argc, argv));
        // Translations are installed before any help or command output is produced.
        i18n::installRomanian(*app);
        // mid(2) drops the program path and the subcommand name. For example, "odexctl export out"
        // leaves just "out".
        const QStringList arguments = QCoreApplication::arguments().mid(2);
        if (asksForHelp(arguments)) {
            out << command.help();
            return 0;
        }
        return run(command, arguments);
    }
    if (name.isEmpty())
        err << "odexctl: lipseste comanda.\n";
    else
        err << "odexctl: comanda necunoscuta: " << name << "\n";
    err << "Comenzile: odexctl --help\n";
    return 2;
}
