// The charts built from the database without a window, their export to PNG, SVG and PDF, and
// the command that writes them.
#include <app/odexchart/chartcommand.h>
#include <charts/chartbuilder.h>
#include <charts/chartexport.h>
#include <chartfleet.h>
#include <dataset/connection.h>
#include <testdatabase.h>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Default period of build(): the whole of 2025, so a fleet chart gets one category per month,
// twelve in all.
const chartdata::Period Year2025{QDate(2025, 1, 1), QDate(2025, 12, 31)};

// Collects the chart's series of one concrete type by qobject_cast, in the order chart.series()
// gives them. Series of other types are skipped, so an empty list means none of that type was
// added.
template <typename T>
QList<T*> seriesOf(QChart& chart)
{
    QList<T*> found;
    for (QAbstractSeries* s : chart.series())
        if (auto* typed = qobject_cast<T*>(s))
            found << typed;
    return found;
}

// Only the orientation matters: bottom or top reads the horizontal axes, any other side the
// vertical ones. The first axis of that orientation gives the title. An empty string comes back
// when there is no axis, so a missing axis fails the comparison instead of crashing.
QString axisTitle(QChart& chart, Qt::Alignment side)
{
    const QList<QAbstractAxis*> axes = chart.axes(side == Qt::AlignBottom || side == Qt::AlignTop ? Qt::Horizontal : Qt::Vertical);
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

// Adds every value of the set, so a whole bar set can be compared with a SQL sum of Prettotal.
double setSum(const QBarSet* set)
{
    double sum = 0;
    for (int i = 0; i < set->count(); ++i)
        sum += set->at(i);
    return sum;
}

} // namespace

// Every slot reads one TestDatabase that initTestCase fills once, and none of them writes to it.
// Files go into out, a temporary directory that lasts as long as the test object.
class TstCharts : public QObject {
    Q_OBJECT
    TestDatabase db;
    // Taken from db, which is declared above it. Members are initialised in declaration order, so
    // placing this line before db would bind to an object not yet built.
    ds::Connection& connection = db.connection();
    QTemporaryDir out;

    // Fills a ChartRequest as a caller would. Car 0 is a fleet chart with an empty serial; any
    // other number gets CJ-NN-AUT padded to two digits, so car 3 becomes CJ-03-AUT. std::nullopt
    // asks for no date limit; left out, the period is Year2025.
    charts::BuiltChart build(charts::ChartKind kind, int car = 0, std::optional<chartdata::Period> period = Year2025)
    {
        charts::ChartRequest request;
        request.kind = kind;
        request.car = car;
        request.serial = car ? QStringLiteral("CJ-%1-AUT").arg(car, 2, 10, QLatin1Char('0')) : QString();
        request.period = period;
        return charts::buildChart(connection.database(), request);
    }

private slots:
    void initTestCase()
    {
        chartfleet::load(db);
        QVERIFY(out.isValid());
    }

    void consumptionOfACarWithItsUsualRange()
    {
        charts::BuiltChart built = build(charts::ChartKind::CarConsumption, 1, std::nullopt);
        QChart& chart = *built.chart;
        QCOMPARE(chart.title(), QStringLiteral("Consumul masinii CJ-01-AUT"));
        // A date axis, so the x value of each point is milliseconds since the epoch, converted
        // back below.
        auto* time = qobject_cast<QDateTimeAxis*>(chart.axes(Qt::Horizontal).value(0));
        QVERIFY(time);
        QCOMPARE(time->format(), QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(axisTitle(chart, Qt::AlignLeft), QStringLiteral("Consum [l/100 km]"));

        QCOMPARE(seriesOf<QAreaSeries>(chart).size(), 1);
        const QList<QScatterSeries*> unusual = seriesOf<QScatterSeries>(chart);
        QCOMPARE(unusual.size(), 1);
        QCOMPARE(unusual.first()->count(), 1);
        // The single unusual point must fall 7 × DoubledWeek + 1 days after chartfleet::FirstDay.
        const QDate doubled = chartfleet::FirstDay.addDays(7 * chartfleet::DoubledWeek + 1);
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(unusual.first()->at(0).x())).date(), doubled);
        // pointTexts maps each series to one text per point. The scatter point's text must name
        // its date, its odometer and the consumption unit.
        const QString tip = built.pointTexts.value(unusual.first()).value(0);
        QVERIFY2(tip.contains(QStringLiteral("Data: ") + doubled.toString(QStringLiteral("dd.MM.yyyy"))), qPrintable(tip));
        QVERIFY2(tip.contains(QLatin1String("Kilometraj: ")) && tip.contains(QLatin1String("l/100 km")), qPrintable(tip));

        // Every refuelling but the first is a point, each with its description; the median line
        // and the band are drawn across.
        QLineSeries* points = nullptr;
        // Picked by name, since the median is a line series too.
        for (QLineSeries* line : seriesOf<QLineSeries>(chart))
            if (line->name() == u"Consum")
                points = line;
        QVERIFY(points);
        QCOMPARE(points->count(), chartfleet::Weeks - 1);
        QCOMPARE(built.pointTexts.value(points).size(), points->count());
        QVERIFY(built.note.contains(QLatin1String("mediana")));
    }

    // Too few refuellings for a usual range: the median is still drawn, at its value.
    void shortHistoryHasItsMedianButNoRange()
    {
        // The fourth to sixth values of a row are odometer, litres and amount. Each row after the
        // first covers 500 km: 40, 30 and 35 litres give 8, 6 and 7 l/100 km. Their median is 7,
        // while three values are too few for a range.
        const std::vector<anomalies::Refuelling> rows = {{1, 1, QDate(2025, 1, 1), 1000, 40, 280},
                                                         {2, 1, QDate(2025, 1, 8), 1500, 40, 280},
                                                         {3, 1, QDate(2025, 1, 15), 2000, 30, 210},
                                                         {4, 1, QDate(2025, 1, 22), 2500, 35, 245}};
        charts::BuiltChart built = charts::carConsumptionChart(QStringLiteral("CJ-09-NEW"), rows);
        QVERIFY(seriesOf<QAreaSeries>(*built.chart).isEmpty());
        QVERIFY(seriesOf<QScatterSeries>(*built.chart).isEmpty());
        QLineSeries* median = nullptr;
        for (QLineSeries* line : seriesOf<QLineSeries>(*built.chart))
            if (line->name().startsWith(QLatin1String("Mediana")))
                median = line;
        QVERIFY(median);
        // The median's value is written into the series name with two decimals.
        QCOMPARE(median->name(), QStringLiteral("Mediana 7.00"));
        QCOMPARE(median->at(0).y(), 7.0);
        QVERIFY(built.note.isEmpty());
    }

    void carChartsWithinAPeriod()
    {
        const chartdata::Period march{QDate(2025, 3, 1), QDate(2025, 3, 31)};
        charts::BuiltChart built = build(charts::ChartKind::CarCostPer100, 2, march);
        QVERIFY(built.chart->title().endsWith(QLatin1String("01.03.2025 - 31.03.2025")));
        QCOMPARE(axisTitle(*built.chart, Qt::AlignLeft), QStringLiteral("Cost [lei/100 km]"));
        int points = 0;
        // Only series with entries in pointTexts are counted, so lines drawn without per-point
        // texts add nothing.
        for (QLineSeries* line : seriesOf<QLineSeries>(*built.chart))
            if (built.pointTexts.contains(line))
                points += line->count();
        QCOMPARE(points, 5);   // the car refuels on 2, 9, 16, 23 and 30 March 2025

        // Car 3 with no period: the categories run from 01.2025 to 12.2025, and the set holds the
        // car's whole history, so its sum must equal the unfiltered SQL sum.
        charts::BuiltChart months = build(charts::ChartKind::CarMonthlyCost, 3, std::nullopt);
        const QList<QBarSeries*> bars = seriesOf<QBarSeries>(*months.chart);
        QCOMPARE(bars.size(), 1);
        auto* axis = qobject_cast<QBarCategoryAxis*>(months.chart->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categories().first(), QStringLiteral("01.2025"));
        QCOMPARE(axis->categories().last(), QStringLiteral("12.2025"));
        QCOMPARE(setSum(bars.first()->barSets().first()),
                 db.scalar(u"select sum(Prettotal) from Istoric where nrauto = 3"_s).toDouble());
    }

    void fleetCostStackedByCar()
    {
        charts::BuiltChart built = build(charts::ChartKind::FleetMonthlyCost);
        QCOMPARE(built.chart->title(), QStringLiteral("Costul carburantului parcului pe luni, 01.01.2025 - 31.12.2025"));
        const QList<QStackedBarSeries*> stacked = seriesOf<QStackedBarSeries>(*built.chart);
        QCOMPARE(stacked.size(), 1);
        // One bar set per car, each with twelve monthly values and a text for each.
        QCOMPARE(stacked.first()->count(), chartfleet::Cars);
        double total = 0;
        for (QBarSet* set : stacked.first()->barSets()) {
            QCOMPARE(set->count(), 12);
            QCOMPARE(built.pointTexts.value(set).size(), 12);
            total += setSum(set);
        }
        // Compared in hundredths, since the sets add the amounts in another order than SQL and may
        // differ in the last bits of a double. The end bound carries 23:59:59 so refuellings timed
        // during 31 December still count.
        QCOMPARE(qRound64(total * 100), qRound64(db.scalar(u"select sum(Prettotal) from Istoric where DataAlimentarii "
                                                           "between '2025-01-01' and '2025-12-31 23:59:59'"_s).toDouble() * 100));
        QCOMPARE(axisTitle(*built.chart, Qt::AlignLeft), QStringLiteral("Cost [lei]"));

        charts::BuiltChart km = build(charts::ChartKind::FleetMonthlyKm);
        QCOMPARE(axisTitle(*km.chart, Qt::AlignLeft), QStringLiteral("Distanta [km]"));
    }

    // Beyond ten cars the smallest are summed into one set.
    void manyCarsStackedAsTenAndTheRest()
    {
        // Thirteen cars, all in February, with car n worth n × 10. Car 13 is the largest and cars
        // 1 to 3 the smallest.
        std::vector<chartdata::CarMonthValue> values;
        for (int car = 1; car <= 13; ++car)
            values.push_back({car, QStringLiteral("C%1").arg(car), QDate(2025, 2, 1), double(car * 10)});
        const chartdata::Period period{QDate(2025, 1, 1), QDate(2025, 3, 31)};
        charts::BuiltChart built = charts::fleetMonthlyChart(charts::ChartKind::FleetMonthlyCost, period, values);
        const QList<QBarSet*> sets = seriesOf<QStackedBarSeries>(*built.chart).first()->barSets();
        // Three months give each set indexes 0, 1 and 2 for January to March. The largest car
        // comes first, and the last set sums the 13 − StackedCars = 3 left over: 10 + 20 + 30 = 60
        // in February and nothing in January.
        QCOMPARE(sets.size(), charts::StackedCars + 1);
        QCOMPARE(sets.first()->label(), QStringLiteral("C13"));
        QCOMPARE(sets.last()->label(), QStringLiteral("Alte 3 masini"));
        QCOMPARE(sets.last()->at(1), 10.0 + 20.0 + 30.0);
        QCOMPARE(sets.last()->at(0), 0.0);
        QVERIFY(!built.note.isEmpty());
    }

    void consumptionPerCarHighestAtTheTop()
    {
        charts::BuiltChart built = build(charts::ChartKind::FleetConsumption);
        const QList<QHorizontalBarSeries*> bars = seriesOf<QHorizontalBarSeries>(*built.chart);
        QCOMPARE(bars.size(), 1);
        const QBarSet* set = bars.first()->barSets().first();
        QCOMPARE(set->count(), chartfleet::Cars);
        // Values rise along the set. On a horizontal bar chart the last category is drawn at the
        // top, so CJ-04-AUT, between 10 and 12 l/100 km, ends up highest.
        for (int i = 1; i < set->count(); ++i)
            QVERIFY(set->at(i - 1) <= set->at(i));
        auto* cars = qobject_cast<QBarCategoryAxis*>(built.chart->axes(Qt::Vertical).value(0));
        QCOMPARE(cars->categories().last(), QStringLiteral("CJ-04-AUT"));
        QVERIFY(set->at(set->count() - 1) > 10 && set->at(set->count() - 1) < 12);
        QCOMPARE(axisTitle(*built.chart, Qt::AlignBottom), QStringLiteral("Consum mediu [l/100 km]"));
        QVERIFY(built.note.startsWith(QLatin1String("Media parcului: ")));
    }

    void periodWithoutData()
    {
        // January 2030 holds no refuellings. Each fleet chart is still built, titled with the " -
        // fara date" suffix and with no series at all.
        for (charts::ChartKind kind : {charts::ChartKind::FleetMonthlyCost, charts::ChartKind::FleetConsumption,
                                       charts::ChartKind::FleetMonthlyKm}) {
            charts::BuiltChart built = build(kind, 0, chartdata::Period{QDate(2030, 1, 1), QDate(2030, 1, 31)});
            QVERIFY(built.chart->title().endsWith(QLatin1String(" - fara date")));
            QVERIFY(built.chart->series().isEmpty());
        }
        charts::BuiltChart none = build(charts::ChartKind::CarConsumption, 9, std::nullopt);
        QVERIFY(none.chart->title().endsWith(QLatin1String(" - fara date")));
    }

    void exportsEachFormat()
    {
        charts::BuiltChart built = build(charts::ChartKind::FleetMonthlyCost);
        const QString png = out.filePath(QStringLiteral("cost.png"));
        charts::writeChart(*built.chart, charts::FileFormat::Png, png, QSize(900, 600));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(900, 600));
        // Samples a pixel every 7 in each direction. More than six distinct colours show the chart
        // was painted, not left as a plain background.
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 6, "the chart was not painted");

        const QString svg = out.filePath(QStringLiteral("cost.svg"));
        charts::writeChart(*built.chart, charts::FileFormat::Svg, svg, QSize(900, 600));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const QByteArray svgText = svgFile.readAll();
        QVERIFY(svgText.contains("<svg"));
        QVERIFY(svgText.contains("Costul carburantului parcului pe luni"));

        const QString pdf = out.filePath(QStringLiteral("cost.pdf"));
        charts::writeChart(*built.chart, charts::FileFormat::Pdf, pdf, QSize(900, 600));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        // A PDF begins with the %PDF- header; the size bound expects more than a bare document.
        QVERIFY(pdfFile.read(5) == "%PDF-");
        QVERIFY(pdfFile.size() > 2000);

        // A directory that does not exist makes writeChart throw std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 charts::writeChart(*built.chart, charts::FileFormat::Png,
                                                    out.filePath(QStringLiteral("missing/dir/x.png")), QSize(900, 600)));
        // The format comes from the extension regardless of case. An extension with no format,
        // such as jpg, gives an empty optional.
        QCOMPARE(charts::formatOfFile(QStringLiteral("a/b.SVG")), std::optional(charts::FileFormat::Svg));
        QCOMPARE(charts::formatOfFile(QStringLiteral("a/b.jpg")), std::optional<charts::FileFormat>());
    }

    // Exit code 0 writes the named file and 2 refuses the command line. 1 is a command that is
    // understood but fails, here an unknown car. written is empty for every failing row.
    void command_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("written");
        QTest::newRow("car consumption as PNG") << QStringList{u"consumption"_s, u"--car"_s, u"CJ-01-AUT"_s, u"--png"_s, u"c.png"_s} << 0 << "c.png";
        QTest::newRow("fleet cost as SVG, sized")
            << QStringList{u"fleet-cost"_s, u"--from"_s, u"01.01.2025"_s, u"--to"_s, u"30.06.2025"_s, u"--svg"_s, u"f.svg"_s, u"--size"_s, u"800x500"_s} << 0 << "f.svg";
        QTest::newRow("fleet consumption as PDF") << QStringList{u"fleet-consumption"_s, u"--from"_s, u"01.01.2025"_s, u"--to"_s, u"31.12.2025"_s, u"--pdf"_s, u"k.pdf"_s} << 0 << "k.pdf";
        QTest::newRow("unknown chart") << QStringList{u"speed"_s, u"--png"_s, u"x.png"_s} << 2 << "";
        QTest::newRow("car chart without a car") << QStringList{u"cost"_s, u"--png"_s, u"x.png"_s} << 2 << "";
        QTest::newRow("fleet chart with a car") << QStringList{u"fleet-km"_s, u"--car"_s, u"CJ-01-AUT"_s, u"--png"_s, u"x.png"_s} << 2 << "";
        QTest::newRow("two files") << QStringList{u"fleet-km"_s, u"--png"_s, u"x.png"_s, u"--pdf"_s, u"x.pdf"_s} << 2 << "";
        QTest::newRow("no file") << QStringList{u"fleet-km"_s} << 2 << "";
        QTest::newRow("start without end") << QStringList{u"fleet-km"_s, u"--from"_s, u"01.01.2025"_s, u"--png"_s, u"x.png"_s} << 2 << "";
        QTest::newRow("start after end") << QStringList{u"fleet-km"_s, u"--from"_s, u"01.02.2025"_s, u"--to"_s, u"01.01.2025"_s, u"--png"_s, u"x.png"_s} << 2 << "";
        QTest::newRow("bad size") << QStringList{u"fleet-km"_s, u"--png"_s, u"x.png"_s, u"--size"_s, u"80x20000"_s} << 2 << "";
        QTest::newRow("unknown car") << QStringList{u"consumption"_s, u"--car"_s, u"XX-99-ZZZ"_s, u"--png"_s, u"x.png"_s} << 1 << "";
    }

    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, written);
        // Dates contain ".20" and are left alone. Any other argument with a dot is a file name and
        // moves into out: c.png becomes out/c.png, while 01.01.2025 stays as it is.
        for (QString& a : arguments)
            if (a.contains(u'.') && !a.contains(QLatin1String(".20")))
                a = out.filePath(a);
        QCOMPARE(chartCommand(arguments + QStringList{u"--db"_s, db.location()}), exitCode);
        if (!written.isEmpty())
            QVERIFY(QFileInfo(out.filePath(written)).size() > 1000);
        else
            QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("x.png"))));
        // --size 800x500 must reach the SVG as its viewBox.
        if (written == u"f.svg") {
            QFile svg(out.filePath(written));
            QVERIFY(svg.open(QIODevice::ReadOnly));
            QVERIFY(svg.readAll().contains("viewBox=\"0 0 800 500\""));
        }
    }

    // A database path that does not exist makes the command fail with 1, not a usage error.
    void commandWithoutDatabase()
    {
        QCOMPARE(chartCommand({u"fleet-km"_s, u"--png"_s, out.filePath(QStringLiteral("n.png")), u"--db"_s,
                               out.filePath(QStringLiteral("none.sqlite"))}),
                 1);
    }
};

QTEST_MAIN(TstCharts)
#include "tst_charts.moc"
