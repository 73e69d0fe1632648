/*
 * The anomalies command reads its options and turns an optional date pair into a period. It then
 * asks checkFleet for the refuellings it flags across the fleet and prints them, either as
 * semicolon-separated CSV or as an aligned table followed by a count. A bad option or date returns
 * 2 and a database failure returns 1; finding anomalies still returns 0.
 */
#include "commands.h"
#include "database.h"

#include <data/anomalypass.h>
#include <dataset/connection.h>

#include <csv/csvwriter.h>

#include <QTextStream>

#include <exception>

// odexctl anomalies [--from zz.ll.aaaa --to zz.ll.aaaa] [--csv] [--db FILE|URL]: the refuellings
// that do not add up, as a table or as CSV (semicolons, a header line, fields in quotes when
// they hold a separator).
namespace {

const char* const Usage = "Folosire: odexctl anomalies [--from zz.ll.aaaa --to zz.ll.aaaa] [--csv] [--db FISIER|URL]\n";

// Gives the consumption with two decimals, or an empty field when the measure is not plausible.
QString consumptionText(const anomalies::Measure& m)
{
    return m.plausible ? QString::number(m.consumption, 'f', 2) : QString();
}

} // namespace

int anomaliesCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString database;
    QString from, to;
    bool csv = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (option == u"--csv") {
            csv = true;
        } else if (option == u"--db" && hasValue) {
            database = arguments[++i];
        } else if (option == u"--from" && hasValue) {
            from = arguments[++i];
        } else if (option == u"--to" && hasValue) {
            to = arguments[++i];
        } else {
            err << "Argument nepermis: " << option << "\n" << Usage;
            return 2;
        }
    }
    std::optional<chartdata::Period> period;
    // Either date requires the other: the missing one is an empty text, which parses as an invalid
    // date.
    if (!from.isEmpty() || !to.isEmpty()) {
        const QDate start = QDate::fromString(from, QStringLiteral("dd.MM.yyyy"));
        const QDate end = QDate::fromString(to, QStringLiteral("dd.MM.yyyy"));
        if (!start.isValid() || !end.isValid()) {
            err << "--from si --to se dau impreuna, de forma zz.ll.aaaa\n" << Usage;
            return 2;
        }
        period = chartdata::Period{start, end};
    }
    std::vector<anomalies::FleetFinding> found;
    try {
        ds::Connection connection;
        openDatabase(connection, odexctlDatabase(database));
        found = anomalies::checkFleet(connection.database(), period);
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    if (csv) {
        out << "Masina;Data;Kilometraj;Km parcursi;Carburant [L];Suma;Consum/100 km;Motiv\n";
        for (const anomalies::FleetFinding& f : found) {
            const anomalies::Refuelling& r = f.finding.refuelling;
            const anomalies::Measure& m = f.finding.measure;
            // Only the car's number and the finding's text, the two free-text fields, go through
            // fieldText. The distance is blank for a refuelling with no earlier one to measure
            // from.
            out << QStringList{csv::fieldText(f.serial, u';'), r.date.toString(QStringLiteral("dd.MM.yyyy")),
                               QString::number(r.odometer),
                               m.hasPrevious ? QString::number(m.distance) : QString(), QString::number(r.litres),
                               QString::number(r.amount, 'f', 2), consumptionText(m), csv::fieldText(f.finding.text(), u';')}
                       .join(u';')
                << "\n";
        }
        return 0;
    }
    for (const anomalies::FleetFinding& f : found) {
        const anomalies::Refuelling& r = f.finding.refuelling;
        // Fixed widths keep the columns lined up: number 12, date 10, odometer 8 right-aligned.
        // Longer values are not cut and push the row wider.
        out << f.serial.leftJustified(12) << " " << r.date.toString(QStringLiteral("dd.MM.yyyy")).leftJustified(10) << " "
            << QString::number(r.odometer).rightJustified(8) << " km  " << f.finding.text() << "\n";
    }
    out << "Alimentari semnalate: " << found.size() << "\n";
    return 0;
}
