/*
 * Parses its own options, reads the open deadlines of every car for today's date and keeps those
 * inside the window. It prints them as aligned columns or as semicolon-separated CSV. Nothing
 * reaches stdout until the database work has finished, so a database failure gives status 1 with
 * empty output.
 */
#include "commands.h"
#include "database.h"

#include <data/clock.h>
#include <data/termenedeschise.h>

#include <csv/csvwriter.h>

#include <QTextStream>

#include <exception>

// odexctl reminders [--days N] [--csv] [--db FILE|URL]: the open deadlines overdue or due within
// N days (14 unless told), one a line, or as CSV. Exit status 0 when there are none, 3 when there
// are some, so that a daily job can mail them only then.
namespace {

const char* const Usage = "Folosire: odexctl reminders [--days N] [--csv] [--db FISIER|URL]\n";
// Kept apart from 1 (failure) and 2 (bad command line) so that a script can tell "deadlines due"
// from an error.
constexpr int SomeDue = 3;

// Joins whichever of the date and kilometre sides the deadline has. With both they are separated
// by " / ", and with neither the text is empty.
QString dueText(const termene::Termen& t)
{
    QStringList parts;
    if (t.data)
        parts << t.data->toString(QStringLiteral("dd.MM.yyyy"));
    if (t.km)
        parts << scadenta::kilometri(*t.km) + QStringLiteral(" km");
    return parts.join(QStringLiteral(" / "));
}

} // namespace

int remindersCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString database;
    // The default window comes from scadenta::ZileAproape and is replaced only by a valid --days.
    int days = scadenta::ZileAproape;
    bool csv = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // When --db or --days is the last argument, hasValue is false and the option falls to the
        // "argument not allowed" branch.
        const bool hasValue = i + 1 < arguments.size();
        if (option == u"--csv") {
            csv = true;
        } else if (option == u"--db" && hasValue) {
            database = arguments[++i];
        } else if (option == u"--days" && hasValue) {
            bool ok = false;
            days = arguments[++i].toInt(&ok);
            // Zero is accepted and narrows the window to today. Negative numbers and non-numbers
            // give status 2.
            if (!ok || days < 0) {
                err << "--days cere un numar de zile (0 sau mai mult), nu \"" << arguments[i] << "\"\n" << Usage;
                return 2;
            }
        } else {
            err << "Argument nepermis: " << option << "\n" << Usage;
            return 2;
        }
    }
    QList<termenedeschise::Termen> due;
    try {
        ds::Connection connection;
        openDatabase(connection, odexctlDatabase(database));
        // The day is read once, so loading the deadlines and choosing which are due use the same
        // date.
        const QDate today = Clock::today();
        due = termenedeschise::scadenteIn(termenedeschise::toate(connection.database(), today), today, days);
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    if (csv)
        out << "Masina;Tip;Scadenta;Cand;Emitent\n";
    for (const termenedeschise::Termen& t : due) {
        const QStringList fields{t.nrAuto, termene::denumire(t.termen.tip), dueText(t.termen), t.stare.text, t.emitent};
        if (csv) {
            QStringList quoted;
            for (const QString& f : fields)
                quoted << csv::fieldText(f, u';');
            out << quoted.join(u';') << "\n";
        } else {
            // Negative field widths left-justify: the car number takes 15 columns, the type 14 and
            // the due text 22. The state comes last without padding, and the issuer appears only
            // in CSV.
            out << QStringLiteral("%1  %2  %3  %4").arg(t.nrAuto, -15).arg(fields[1], -14).arg(fields[2], -22).arg(fields[3])
                << "\n";
        }
    }
    return due.isEmpty() ? 0 : SomeDue;
}
