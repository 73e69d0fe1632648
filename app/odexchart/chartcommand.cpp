/*
 * The chart command line: parse turns the arguments into an Arguments value or throws UsageError.
 * chartCommand then opens the database, resolves the car's number to its id for per-car charts,
 * builds the chart and writes it to exactly one file. A bad command line prints the reason and the
 * usage to standard error and returns 2. A failure while opening, querying or writing prints its
 * text and returns 1, and success prints the file name and returns 0.
 */
#include "chartcommand.h"

#include <charts/chartbuilder.h>
#include <charts/chartexport.h>
#include <data/chartqueries.h>
#include <data/database.h>
#include <data/exedir.h>
#include <dataset/connection.h>

#include <QChart>
#include <QRegularExpression>
#include <QTextStream>

#include <exception>

namespace {

// The chart names come from the chart kind table, joined with '|' in table order, so the usage
// line lists every kind in that table.
QString usageText()
{
    QString kinds;
    for (const charts::ChartKindInfo* k = charts::begin(); k != charts::end(); ++k)
        kinds += (kinds.isEmpty() ? QString() : QStringLiteral("|")) + QLatin1String(k->name);
    return QStringLiteral("Folosire: odexctl chart %1 [--car NR] [--from zz.ll.aaaa --to zz.ll.aaaa]\n"
                          "          --png|--svg|--pdf FISIER [--size LATIMExINALTIME] [--db FISIER|URL]\n"
                          "  graficele unei masini cer --car; cele ale parcului iau implicit ultimele 12 luni\n")
        .arg(kinds);
}

struct UsageError {
    QString text;
};

struct Arguments {
    charts::ChartKind kind = charts::ChartKind::CarConsumption;
    QString car, file, database;
    charts::FileFormat format = charts::FileFormat::Png;
    QSize size{1200, 800};
    std::optional<chartdata::Period> period;
};

QDate parseDate(const QString& option, const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        throw UsageError{QStringLiteral("Data pentru %1 nu este de forma zz.ll.aaaa: \"%2\"").arg(option, text)};
    return date;
}

QSize parseSize(const QString& text)
{
    // Each side takes two to five digits around an 'x'. A text that does not match gives an
    // invalid QSize, whose negative sides fail the range test below, so one message covers both
    // cases. For example, 1920x1080 passes, 150x800 is too narrow, and 800x100000 does not match.
    static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.width() < 200 || size.height() < 150 || size.width() > 10000 || size.height() > 10000)
        throw UsageError{QStringLiteral("Dimensiune nepermisa: \"%1\" (de forma LATIMExINALTIME, intre 200x150 si "
                                        "10000x10000)").arg(text)};
    return size;
}

Arguments parse(const QStringList& arguments)
{
    if (arguments.isEmpty())
        throw UsageError{QStringLiteral("Lipseste felul graficului.")};
    const std::optional<charts::ChartKind> kind = charts::kindNamed(arguments.first());
    if (!kind)
        throw UsageError{QStringLiteral("Grafic necunoscut: \"%1\".").arg(arguments.first())};
    Arguments a;
    a.kind = *kind;
    QString from, to;
    int files = 0;
    // After the chart kind, arguments come in option/value pairs. Every option, even an unknown
    // one, first takes the next argument as its value, so a trailing option is reported as missing
    // its value.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (i + 1 >= arguments.size())
            throw UsageError{QStringLiteral("Lipseste valoarea pentru %1.").arg(option)};
        const QString& value = arguments[++i];
        if (option == u"--png" || option == u"--svg" || option == u"--pdf") {
            a.format = option == u"--png" ? charts::FileFormat::Png
                     : option == u"--svg" ? charts::FileFormat::Svg : charts::FileFormat::Pdf;
            a.file = value;
            // Output options are counted rather than flagged, so giving two of them is caught
            // below even though the last one wins here.
            ++files;
        } else if (option == u"--car") {
            a.car = value;
        } else if (option == u"--from") {
            from = value;
        } else if (option == u"--to") {
            to = value;
        } else if (option == u"--size") {
            a.size = parseSize(value);
        } else if (option == u"--db") {
            a.database = value;
        } else {
            throw UsageError{QStringLiteral("Argument necunoscut: %1.").arg(option)};
        }
    }
    if (files != 1)
        throw UsageError{QStringLiteral("Trebuie dat un singur fisier: --png, --svg sau --pdf.")};
    const bool ofCar = charts::info(a.kind).ofCar;
    if (ofCar && a.car.isEmpty())
        throw UsageError{QStringLiteral("Graficul %1 cere --car NR.").arg(arguments.first())};
    if (!ofCar && !a.car.isEmpty())
        throw UsageError{QStringLiteral("Graficul %1 este al parcului: fara --car.").arg(arguments.first())};
    // Both dates are given or neither; with neither, the request carries no period.
    if (from.isEmpty() != to.isEmpty())
        throw UsageError{QStringLiteral("--from si --to se dau impreuna.")};
    if (!from.isEmpty()) {
        a.period = chartdata::Period{parseDate(QStringLiteral("--from"), from), parseDate(QStringLiteral("--to"), to)};
        // Equal dates are allowed, which makes a one-day period.
        if (a.period->from > a.period->to)
            throw UsageError{QStringLiteral("Inceputul perioadei este dupa sfarsitul ei.")};
    }
    return a;
}

} // namespace

int chartCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Arguments a;
    try {
        a = parse(arguments);
    } catch (const UsageError& error) {
        err << error.text << "\n" << usageText();
        return 2;
    }
    try {
        ds::Connection connection;
        // Without --db the database is the program's own, found from the executable's directory;
        // otherwise the argument names it.
        openDatabase(connection, a.database.isEmpty() ? programDatabase(executableDirectory())
                                                      : databaseFromArgument(a.database));
        charts::ChartRequest request;
        request.kind = a.kind;
        request.period = a.period;
        if (charts::info(a.kind).ofCar) {
            // The car is looked up by its number; an unknown number is a failure (exit 1), not a
            // usage error.
            const std::optional<int> car = chartdata::carWithSerial(connection.database(), a.car);
            if (!car)
                throw std::runtime_error(QStringLiteral("Nu exista masina cu numarul %1.").arg(a.car).toStdString());
            request.car = *car;
            request.serial = a.car;
        }
        charts::BuiltChart built = charts::buildChart(connection.database(), request);
        // The size is the one given with --size, or 1200x800 when it is absent.
        charts::writeChart(*built.chart, a.format, a.file, a.size);
    } catch (const std::exception& error) {
        err << QString::fromUtf8(error.what()) << "\n";
        return 1;
    }
    // Reached only when building and writing threw nothing.
    out << "Graficul a fost scris: " << a.file << "\n";
    return 0;
}
