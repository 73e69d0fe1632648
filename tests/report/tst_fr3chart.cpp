// Charts of .fr3 templates: the binary property lists that hold their settings, read safely on
// damaged data; the charts drawn over a small data set or from values stated in the template,
// checked by their pixels; a chart that cannot be read prints as an empty box with one warning.

#include "fixturefiles.h"
#include "preparedreports.h"
#include "report/chart.h"
#include "report/chartpaint.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/delphibinary.h"
#include "report/prepare.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using rpt::test::prepared;
using namespace rpt;
using rpt::test::fileBytes;
using rpt::test::fixture;
namespace bin = rpt::delphibinary;

namespace {

// Tests how .fr3 chart objects are read and drawn: the reader of binary property lists and
// component streams that hold chart settings, the chart reader built on it, and the charts drawn
// in a prepared report. bin::Writer builds streams in memory, and bin::readProperties and
// bin::readComponent either parse them back or refuse them with an error. chart::readChart turns
// an object's hexadecimal PropData into a chart::Chart. Whole reports are prepared over a
// DataRegistry holding MemoryDataSet rows, and each placed chart's picture is measured with the
// pixel helpers: barLengths for bars, pixelsOf for coloured areas and darkPixels for ink inside a
// rectangle. Each test reads the fixture again through chartsTemplate, so one test's edits never
// reach another.
std::vector<const PlacedObject*> placedAll(const PreparedReport& report, const QString& name)
{
    // Walks the pages in order and each page's objects in placing order, so an object printed once
    // per data row gives one entry per row, in print order. The result is empty when nothing has
    // that name, and the pointers last only as long as the report.
    std::vector<const PlacedObject*> out;
    for (const PreparedPage& page : report.pages)
        for (const PlacedObject& o : page.objects)
            if (report.nameOf(o) == name)
                out.push_back(&o);
    return out;
}

Object* findObject(Report& report, const QString& name)
{
    // Returns the first match in page, band and object order as a writable pointer, so a test can
    // change the object before preparing. Returns null when no object has that name.
    for (Page& page : report.pages)
        for (Band& band : page.bands)
            for (Object& o : band.objects)
                if (o.name == name)
                    return &o;
    return nullptr;
}

bool near(QRgb pixel, QRgb wanted)
{
    // Each channel must be within 39 of the wanted one, and alpha is ignored, so anti-aliased
    // edges still count. For example, (230, 20, 20) is near red (255, 0, 0), but (200, 0, 0) is
    // not, since 55 is over the limit.
    return std::abs(qRed(pixel) - qRed(wanted)) < 40 && std::abs(qGreen(pixel) - qGreen(wanted)) < 40 && std::abs(qBlue(pixel) - qBlue(wanted)) < 40;
}

// The runs of image columns (or rows) holding the colour, each with the most pixels of that
// colour one of its columns (rows) holds: the bars of a bar chart and their lengths.
std::vector<int> barLengths(const QImage& img, QRgb color, bool columns)
{
    // out gets one entry per run of lines; inRun records whether the previous line belonged to a
    // run.
    std::vector<int> out;
    bool inRun = false;
    const int lines = columns ? img.width() : img.height();
    for (int a = 0; a < lines; ++a) {
        int count = 0;
        const int cells = columns ? img.height() : img.width();
        for (int b = 0; b < cells; ++b)
            if (near(columns ? img.pixel(a, b) : img.pixel(b, a), color))
                ++count;
        // A line counts only if it has more than two pixels of the colour, so stray anti-aliased
        // pixels neither start a bar nor stretch one. For example, column counts 0, 5, 7, 1, 3
        // give the runs [7, 3]: 5 starts a run, 7 raises its maximum, 1 ends it and 3 starts a new
        // one.
        if (count > 2) {
            if (!inRun)
                out.push_back(0);
            out.back() = std::max(out.back(), count);
        }
        // Any line at or below the threshold ends the run, so two bars are told apart only if at
        // least one such line lies between them.
        inRun = count > 2;
    }
    return out;
}

int pixelsOf(const QImage& img, QRgb color)
{
    // Counts matching pixels over the whole image, so it measures the size of filled areas such as
    // pie slices or an area series, not their shape.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += near(img.pixel(x, y), color) ? 1 : 0;
    return n;
}

int darkPixels(const QImage& img, const QRect& r)
{
    // The loops include r.bottom() and r.right(), which for QRect are top + height - 1 and left +
    // width - 1, so exactly width × height pixels are tested. A gray level under 100 counts as
    // ink, and the rectangle must lie inside the image.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < 100 ? 1 : 0;
    return n;
}

Report chartsTemplate()
{
    // Parses the fixture file on every call, so a test that edits the report works on a copy of
    // its own.
    return codecFor(TemplateFormat::Fr3).read(fileBytes(fixture(u"charts.fr3"_s)), u"charts.fr3"_s);
}

// A component stream of one component of `className` with a child, for the damage cases.
QByteArray sampleComponent()
{
    bin::Writer w;
    // The four signature bytes come first, then the root's class name and component name, which
    // readComponent returns as className and name.
    w.raw("TPF0").name(u"TChart"_s).name(u"Chart"_s);
    w.name(u"Width"_s).integer(400).name(u"Title.Text.Strings"_s).beginList().string(u"Titlu"_s).end();
    // The end() after Legend.Visible closes the root's properties, so the TBarSeries that follows
    // is read as its child.
    w.name(u"Legend.Visible"_s).boolean(false).end();
    // Of the two end() calls, the first closes the child's properties and the second closes its
    // empty child list.
    w.name(u"TBarSeries"_s).name(u"Series1"_s).name(u"SeriesColor"_s).integer(255).end().end();
    // Closes the root's child list. Every shorter prefix of these bytes must be refused, which
    // everyTruncationIsRefused checks.
    w.end();
    return w.bytes();
}

} // namespace

// QTest runs each private slot as a test, in declaration order. A slot ending in _data supplies
// rows for the slot of the same name, which reads them with QFETCH.
class TstFr3Chart : public QObject {
    Q_OBJECT
private slots:
    void readsEveryValueType();
    void readsComponentStreams();
    void damagedStreamsAreRefused_data();
    void damagedStreamsAreRefused();
    void everyTruncationIsRefused();
    void readsChartSettings();
    void leftOutPartsWarn();
    void barsFollowTheRows();
    void chartInItsDataBandKeepsTheCursor();
    void fixedValuesAndOtherKinds();
    void pointsSortedAndTopN();
    void awkwardValuesDraw_data();
    void awkwardValuesDraw();
    void damagedChartPrintsEmptyBox_data();
    void damagedChartPrintsEmptyBox();
    void unknownDataSetIsReportedOnce();
    void savedUnchanged();
};

// Each value type of the format read back as what was written (or stated in raw bytes).
void TstFr3Chart::readsEveryValueType()
{
    bin::Writer w;
    // This is a bare property list with no signature, so it is read with readProperties. The
    // integers run from -5 to 2 to the 40th, and each must come back exactly, whatever width the
    // writer stores it in.
    w.name(u"I8"_s).integer(-5).name(u"I16"_s).integer(-300).name(u"I32"_s).integer(100000).name(u"I64"_s).integer(1LL << 40);
    // The long string has 300 characters, more than a count held in one byte (at most 255) can
    // cover.
    w.name(u"Ext"_s).real(-2.75).name(u"Short"_s).string(u"abc"_s).name(u"Long"_s).string(QString(300, u'x'));
    // Characters outside Latin-1 must come back unchanged. The identifier is told apart from a
    // string by its type, not its text.
    w.name(u"Utf"_s).string(u"\u0448\u0442"_s).name(u"Id"_s).identifier(u"clRed"_s).name(u"T"_s).boolean(true).name(u"F"_s).boolean(false);
    w.name(u"Bin"_s).binary("\x01\x02"_ba).name(u"L"_s).beginList().integer(1).string(u"z"_s).end();
    // Set, single, currency, wide string, collection of two items (the second with its order).
    w.name(u"Set"_s).raw("\x0b\x04"
                         "fsB1"
                         "\x04"
                         "fsI2"
                         "\x00"_ba);
    w.name(u"Sgl"_s).raw("\x0f\x00\x00\x20\x40"_ba);                 // 2.5f
    w.name(u"Cur"_s).raw("\x10\x10\x27\x00\x00\x00\x00\x00\x00"_ba); // 10000 = 1.0
    w.name(u"W"_s).raw("\x12\x02\x00\x00\x00\x41\x00\x48\x04"_ba);
    w.name(u"Col"_s).raw("\x0e\x01\x01"
                         "A"
                         "\x02\x07\x00"
                         "\x02\x01\x01\x01"
                         "A"
                         "\x02\x08\x00\x00"_ba);
    w.end();
    const auto props = bin::readProperties(w.bytes());
    QVERIFY(props);
    // The lookup with "i8" finds the property written as "I8", so find must match names regardless
    // of case.
    QCOMPARE(bin::find(*props, u"i8"_s)->integer, -5);
    QCOMPARE(bin::find(*props, u"I16"_s)->integer, -300);
    QCOMPARE(bin::find(*props, u"I32"_s)->integer, 100000);
    QCOMPARE(bin::find(*props, u"I64"_s)->integer, 1LL << 40);
    QCOMPARE(bin::find(*props, u"Ext"_s)->real, -2.75);
    QCOMPARE(bin::find(*props, u"Short"_s)->text, u"abc"_s);
    QCOMPARE(bin::find(*props, u"Long"_s)->text, QString(300, u'x'));
    QCOMPARE(bin::find(*props, u"Utf"_s)->text, u"\u0448\u0442"_s);
    // Only the identifier's type is checked here, not its text.
    QCOMPARE(bin::find(*props, u"Id"_s)->type, bin::Value::Type::Identifier);
    // A boolean keeps its value in the integer field: true reads as 1, and false as 0 with type
    // Boolean.
    QCOMPARE(bin::find(*props, u"T"_s)->integer, 1);
    QCOMPARE(bin::find(*props, u"F"_s)->type, bin::Value::Type::Boolean);
    QCOMPARE(bin::find(*props, u"F"_s)->integer, 0);
    QCOMPARE(bin::find(*props, u"Bin"_s)->bytes, "\x01\x02"_ba);
    QCOMPARE(bin::find(*props, u"L"_s)->list.size(), std::size_t(2));
    QCOMPARE(bin::find(*props, u"L"_s)->list[1].text, u"z"_s);
    // Set members come back as a string list in stream order.
    QCOMPARE(bin::find(*props, u"Set"_s)->set, QStringList({u"fsB1"_s, u"fsI2"_s}));
    QCOMPARE(bin::find(*props, u"Sgl"_s)->real, 2.5);
    QCOMPARE(bin::find(*props, u"Cur"_s)->real, 1.0);
    QCOMPARE(bin::find(*props, u"W"_s)->text, u"A\u0448"_s);
    const bin::Value* col = bin::find(*props, u"Col"_s);
    // The collection has two items, each a property list of its own that find searches like the
    // top level; the second item's A reads 8.
    QCOMPARE(col->items.size(), std::size_t(2));
    QCOMPARE(bin::find(col->items[1], u"A"_s)->integer, 8);
    // A name that is not present gives a null pointer, not an error.
    QVERIFY(!bin::find(*props, u"Missing"_s));
}

void TstFr3Chart::readsComponentStreams()
{
    // error receives the reader's message, which QVERIFY2 prints if the read fails.
    QString error;
    const auto c = bin::readComponent(sampleComponent(), &error);
    QVERIFY2(c, qPrintable(error));
    QCOMPARE(c->className, u"TChart"_s);
    QCOMPARE(c->name, u"Chart"_s);
    QCOMPARE(bin::find(c->properties, u"Width"_s)->integer, 400);
    // The TBarSeries is the only child, and its properties are kept apart from the root's.
    QCOMPARE(c->children.size(), std::size_t(1));
    QCOMPARE(c->children[0].className, u"TBarSeries"_s);
    QCOMPARE(bin::find(c->children[0].properties, u"SeriesColor"_s)->integer, 255);

    // A child may begin with a flags byte; with the child-position flag, an index follows.
    bin::Writer w;
    // The root has no properties, so its end() comes right after its name.
    w.raw("TPF0").name(u"TChart"_s).name(u"C"_s).end();
    w.raw("\xf2"_ba).integer(3).name(u"TLineSeries"_s).name(u"S"_s).end().end();
    // Closes the root's child list after the flagged child.
    w.end();
    const auto flagged = bin::readComponent(w.bytes(), &error);
    QVERIFY2(flagged, qPrintable(error));
    QCOMPARE(flagged->children.at(0).className, u"TLineSeries"_s);
}

void TstFr3Chart::damagedStreamsAreRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    // component picks the reader for the row: true for readComponent, which needs the signature,
    // and false for readProperties on a bare property list.
    QTest::addColumn<bool>("component");
    const QByteArray good = sampleComponent();
    // The first four bytes are replaced and the rest of a valid stream is kept, so only the
    // signature is wrong.
    QTest::newRow("no signature") << QByteArray("TPF1" + good.mid(4)) << true;
    // Empty input must fail with a message.
    QTest::newRow("empty") << QByteArray() << true;
    // Each raw row is a name followed by a value whose stated length or type does not fit the
    // data, as the row's name says.
    QTest::newRow("binary length past the end") << QByteArray("\x03"
                                                              "Bin"
                                                              "\x0a\xff\xff\xff\xff\x01"_ba)
                                                << false;
    QTest::newRow("long string length past the end") << QByteArray("\x01"
                                                                   "S"
                                                                   "\x0c\x00\x00\x00\x80"
                                                                   "ab"_ba)
                                                     << false;
    QTest::newRow("wide string length past the end") << QByteArray("\x01"
                                                                   "W"
                                                                   "\x12\xff\xff\xff\x7f"
                                                                   "ab"_ba)
                                                     << false;
    QTest::newRow("unknown value type") << QByteArray("\x01"
                                                      "X"
                                                      "\x30\x00"_ba)
                                        << false;
    QTest::newRow("name past the end") << QByteArray("\x09"
                                                     "ab"_ba)
                                       << false;
    // 100000 nested lists that are never closed: the reader must stop with a message rather than
    // go down one level for each.
    QTest::newRow("nested lists without end") << QByteArray("\x01"
                                                            "L"_ba
                                                            + QByteArray(100000, '\x01'))
                                              << false;
    // These 1000 nested lists are followed by 1001 zero bytes, and the row must still be refused.
    QTest::newRow("nested lists, ended") << QByteArray("\x01"
                                                       "L"_ba
                                                       + QByteArray(1000, '\x01') + QByteArray(1001, '\0'))
                                         << false;
    QByteArray hugeSet("\x01"
                       "S"
                       "\x0b"_ba);
    // 250000 members of two bytes each, about 500 KB, with the set properly closed; the test
    // expects a refusal.
    for (int i = 0; i < 250000; ++i)
        hugeSet.append("\x01"
                       "a");
    hugeSet.append('\0');
    QTest::newRow("huge count of set members") << hugeSet << false;
    // A collection whose item is not a list.
    QTest::newRow("collection item that is no list") << QByteArray("\x01"
                                                                   "C"
                                                                   "\x0e\x07\x01"
                                                                   "x"
                                                                   "\x00\x00"_ba)
                                                     << false;
}

// Damaged data is refused with a message naming what and where, never read past its end.
void TstFr3Chart::damagedStreamsAreRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, component);
    QString error;
    // Chooses the reader from the row's component flag; only whether a value came back is checked.
    const bool read = component ? bin::readComponent(data, &error).has_value() : bin::readProperties(data, &error).has_value();
    QVERIFY(!read);
    // Every refusal must mention a byte, which is how the message says where in the data reading
    // stopped.
    QVERIFY2(error.contains(u"byte"_s), qPrintable(error));
}

void TstFr3Chart::everyTruncationIsRefused()
{
    const QByteArray good = sampleComponent();
    // The whole stream reads, so each failure below comes from the cut alone.
    QVERIFY(bin::readComponent(good));
    // Every prefix is tried, from 0 bytes up to one byte short. A stream of 80 bytes means 80
    // reads, and a failing length is printed.
    for (qsizetype n = 0; n < good.size(); ++n)
        QVERIFY2(!bin::readComponent(good.left(n)), qPrintable(QString::number(n)));
}

// What the drawing needs is read from the object's settings.
void TstFr3Chart::readsChartSettings()
{
    const Report report = chartsTemplate();
    QString error;
    QStringList warnings;
    // The object named Bare keeps its settings in its PropData.
    const auto bars = chart::readChart(*report.findObject(u"Bare"_s), &error, &warnings);
    QVERIFY2(bars, qPrintable(error));
    // A chart whose series are all drawable and fed from a data set gives no warnings.
    QVERIFY(warnings.isEmpty());
    QCOMPARE(bars->title, QStringList{u"Lungimi"_s});
    QVERIFY(!bars->legendVisible);
    QCOMPARE(bars->series.size(), std::size_t(1));
    const chart::Series& s = bars->series[0];
    QCOMPARE(s.kind, chart::SeriesKind::Bar);
    QCOMPARE(s.color, QColor(Qt::red));
    QVERIFY(!s.marksVisible);
    QCOMPARE(s.data, chart::DataKind::DataSet);
    QCOMPARE(s.dataSetName, u"Pesti"_s);
    // The sources are field expressions: the data set's name, then a field name in quotes.
    QCOMPARE(s.xSource, u"Pesti.\"Nume\""_s);
    QCOMPARE(s.ySource, u"Pesti.\"Lungime\""_s);

    const auto line = chart::readChart(*report.findObject(u"Linie"_s), &error, &warnings);
    QVERIFY2(line, qPrintable(error));
    QVERIFY(line->legendVisible);
    QCOMPARE(line->series.size(), std::size_t(2));
    QCOMPARE(line->series[0].kind, chart::SeriesKind::Line);
    QCOMPARE(line->series[0].title, u"Trend"_s);
    QCOMPARE(line->series[1].kind, chart::SeriesKind::Area);
    // These points are fixed: labels and values come from the template, not from rows, in the
    // order given there.
    QCOMPARE(line->series[0].labels, QStringList({u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    QCOMPARE(line->series[0].values, (std::vector<double>{1, 3, 2, 5}));
}

// A series of a kind not drawn, and one whose data comes from a source not read: a warning for
// each, naming the chart and the series; the rest of the chart stays.
void TstFr3Chart::leftOutPartsWarn()
{
    // The chart stream is built by hand, so the test sets exactly which series are present.
    bin::Writer chartStream;
    chartStream.raw("TPF0").name(u"TChart"_s).name(u"Chart"_s).end();
    // A series class that is not drawn; it is left out with a warning.
    chartStream.name(u"TBubbleSeries"_s).name(u"Baloane"_s).end().end();
    chartStream.name(u"TBarSeries"_s).name(u"Bare"_s).end().end();
    chartStream.end();
    bin::Writer props;
    // The chart stream is stored as a binary value under Chart, next to a SeriesData list.
    props.name(u"Chart"_s).binary(chartStream.bytes());
    props.name(u"SeriesData"_s).beginList();
    // SeriesData entries are paired with series by position: this first one goes with the bubble
    // series, and the second, with dtBandData, goes with Bare.
    props.beginList().string(uR"( DataType="dtDBData" XSource="1" YSource="2")"_s).end();
    props.beginList().string(uR"( DataType="dtBandData" DataBand="MasterData1")"_s).end();
    props.end().end();
    Object o;
    o.kind = ObjectKind::Unknown;
    o.className = u"TfrxChartView"_s;
    o.name = u"Grafic"_s;
    // PropData holds the property bytes as hexadecimal text, as the template stores them.
    o.extras.properties.append({u"PropData"_s, QString::fromLatin1(props.bytes().toHex()), false});
    QVERIFY(chart::isChart(o));
    QString error;
    QStringList warnings;
    const auto c = chart::readChart(o, &error, &warnings);
    QVERIFY2(c, qPrintable(error));
    // Only Bare remains, and its data kind is Other, since band data is not read.
    QCOMPARE(c->series.size(), std::size_t(1));
    QCOMPARE(c->series[0].name, u"Bare"_s);
    QCOMPARE(c->series[0].data, chart::DataKind::Other);
    // Two warnings, the left-out series first, each naming both the object and the series.
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings[0].contains(u"'Grafic'"_s) && warnings[0].contains(u"'Baloane'"_s) && warnings[0].contains(u"TBubbleSeries"_s), qPrintable(warnings[0]));
    QVERIFY2(warnings[1].contains(u"'Grafic'"_s) && warnings[1].contains(u"'Bare'"_s) && warnings[1].contains(u"dtBandData"_s), qPrintable(warnings[1]));
}

// Bars from the rows of a data set: one per row, their heights in proportion to the values,
// the title drawn above them.
void TstFr3Chart::barsFollowTheRows()
{
    const Report report = chartsTemplate();
    // Rows of 10, 20 and 40 should give bars in the ratio 1 : 2 : 4.
    MemoryDataSet fish({u"Nume"_s, u"Lungime"_s}, {{u"Ton"_s, 10}, {u"Somn"_s, 20}, {u"Stiuca"_s, 40}});
    DataRegistry registry;
    registry.add(u"Pesti"_s, &fish);
    QStringList errors;
    // prepared puts preparation errors in errors, apart from the report's own warnings.
    const PreparedReport out = prepared(report, &registry, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QVERIFY2(out.warnings.isEmpty(), qPrintable(out.warnings.join(u'\n')));
    const auto charts = placedAll(out, u"Bare"_s);
    QCOMPARE(charts.size(), std::size_t(1));
    const QImage img = out.pictureOf(*charts[0]);
    QCOMPARE(img.size(), QSize(800, 500)); // 192 dpi
    // Scanning columns gives, for each vertical bar, its tallest run of red pixels.
    const std::vector<int> heights = barLengths(img, qRgb(255, 0, 0), true);
    QCOMPARE(heights.size(), std::size_t(3));
    // Rounding is allowed for: if the first bar is 100 pixels high, the second must be 197 to 203
    // and the third 396 to 404.
    QVERIFY2(std::abs(heights[1] - 2 * heights[0]) <= 3 && std::abs(heights[2] - 4 * heights[0]) <= 4,
             qPrintable(u"%1 %2 %3"_s.arg(heights[0]).arg(heights[1]).arg(heights[2])));
    // The tallest bar must take up more than half the picture's height, so the scale uses most of
    // the plot.
    QVERIFY(heights[2] > img.height() / 2);
    // The title is ink at the top middle; nothing dark at the top corners.
    QVERIFY(darkPixels(img, QRect(300, 12, 200, 30)) > 20);
    QCOMPARE(darkPixels(img, QRect(0, 0, 40, 12)), 0);
    // The names of the rows below the bars, whole (not cut down to an ellipsis).
    QVERIFY2(darkPixels(img, QRect(40, 462, 760, 36)) > 150, qPrintable(QString::number(darkPixels(img, QRect(40, 462, 760, 36)))));
}

// A chart inside the band of its own data set runs through all the rows each time it prints,
// and the band goes on from the row it was on.
void TstFr3Chart::chartInItsDataBandKeepsTheCursor()
{
    const Report report = chartsTemplate();
    MemoryDataSet fish({u"Nume"_s, u"Lungime"_s}, {{u"Ton"_s, 10}, {u"Somn"_s, 20}, {u"Stiuca"_s, 40}});
    DataRegistry registry;
    registry.add(u"Pesti"_s, &fish);
    const PreparedReport out = prepared(report, &registry);
    QStringList names;
    // The names the band prints show that it went through Ton, Somn and Stiuca in order, even
    // though a chart read all the rows at each step.
    for (const PlacedObject* o : placedAll(out, u"Nume"_s))
        names.append(o->text);
    QCOMPARE(names, QStringList({u"Ton"_s, u"Somn"_s, u"Stiuca"_s}));
    const auto charts = placedAll(out, u"InBanda"_s);
    // One chart is placed per band row, three in all.
    QCOMPARE(charts.size(), std::size_t(3));
    // Each copy draws all three bars, not only the rows from the band's current position on.
    for (const PlacedObject* c : charts)
        QCOMPARE(barLengths(out.pictureOf(*c), qRgb(255, 0, 0), true).size(), std::size_t(3));
    // The same points each time: the copies share one picture's memory.
    QCOMPARE(out.pictureOf(*charts[2]).constBits(), out.pictureOf(*charts[0]).constBits());
}

// Values stated in the template: horizontal bars in proportion, pie slices by their share, a
// line and an area with a legend.
void TstFr3Chart::fixedValuesAndOtherKinds()
{
    const Report report = chartsTemplate();
    // An empty data set is registered under Pesti, so the template's data references resolve; the
    // charts checked here use values stated in the template.
    MemoryDataSet fish({u"Nume"_s, u"Lungime"_s}, {});
    DataRegistry registry;
    registry.add(u"Pesti"_s, &fish);
    const PreparedReport out = prepared(report, &registry);
    // No warnings are expected, since none of these series needs rows.
    QVERIFY2(out.warnings.isEmpty(), qPrintable(out.warnings.join(u'\n')));

    const QImage across = out.pictureOf(*placedAll(out, u"Orizontal"_s).at(0));
    // Scanning rows gives, for each horizontal bar, its widest run of blue pixels.
    const std::vector<int> widths = barLengths(across, qRgb(0, 0, 255), false);
    QCOMPARE(widths.size(), std::size_t(3));
    QVERIFY2(std::abs(widths[1] - 2 * widths[0]) <= 3 && std::abs(widths[2] - 4 * widths[0]) <= 4,
             qPrintable(u"%1 %2 %3"_s.arg(widths[0]).arg(widths[1]).arg(widths[2])));

    const QImage pie = out.pictureOf(*placedAll(out, u"Placinta"_s).at(0));
    // Slices take palette colours by index. The second slice must cover about three times the
    // pixels of the first, within 0.25, and the first slice more than 1000 pixels.
    const double small = pixelsOf(pie, chart::paletteColor(0).rgb());
    const double large = pixelsOf(pie, chart::paletteColor(1).rgb());
    QVERIFY2(small > 1000 && std::abs(large / small - 3) < 0.25, qPrintable(u"%1 %2"_s.arg(small).arg(large)));

    const QImage lines = out.pictureOf(*placedAll(out, u"Linie"_s).at(0));
    QVERIFY(pixelsOf(lines, qRgb(0, 128, 0)) > 200);    // the line
    QVERIFY(pixelsOf(lines, qRgb(255, 255, 0)) > 5000); // the area
    // The legend at the right holds a swatch of each colour.
    const QImage legend = lines.copy(lines.width() * 3 / 4, 0, lines.width() / 4, lines.height());
    QVERIFY(pixelsOf(legend, qRgb(0, 128, 0)) > 50);
    QVERIFY(pixelsOf(legend, qRgb(255, 255, 0)) > 50);
}

void TstFr3Chart::pointsSortedAndTopN()
{
    struct Case {
        const char* order;
        int topN;
        QStringList labels;
        std::vector<double> values;
    };
    // Each case starts from the values 3, 1, 4, 2 for a to d. With topN 2, the two largest, a = 3
    // and c = 4, stay in their own order, and b and d are merged into Rest with 1 + 2 = 3; sorted
    // descending first, c comes before a. A topN of 0 keeps every point, and 9, more than the four
    // points, adds no Rest.
    const Case cases[] = {
        {"soNone", 0, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {3, 1, 4, 2}},
        {"soAscending", 0, {u"b"_s, u"d"_s, u"a"_s, u"c"_s}, {1, 2, 3, 4}},
        {"soDescending", 0, {u"c"_s, u"a"_s, u"d"_s, u"b"_s}, {4, 3, 2, 1}},
        {"soNone", 2, {u"a"_s, u"c"_s, u"Rest"_s}, {3, 4, 3}},
        {"soDescending", 2, {u"c"_s, u"a"_s, u"Rest"_s}, {4, 3, 3}},
        {"soNone", 9, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {3, 1, 4, 2}},
    };
    for (const Case& c : cases) {
        chart::Series s;
        s.xSource = u"a;b;c;d"_s;
        s.ySource = u"3;1;4;2"_s;
        s.sortOrder = QString::fromLatin1(c.order);
        s.topN = c.topN;
        s.topNCaption = u"Rest"_s;
        // Splits xSource and ySource at the semicolons, then applies sortOrder and topN.
        chart::readFixedPoints(s);
        QCOMPARE(s.labels, c.labels);
        QCOMPARE(s.values, c.values);
    }
}

void TstFr3Chart::awkwardValuesDraw_data()
{
    // The kind is stored as an int for the QTest column and cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("values");
    const struct {
        const char* name;
        chart::SeriesKind kind;
    } kinds[] = {{"bar", chart::SeriesKind::Bar}, {"horizontal", chart::SeriesKind::HorizontalBar}, {"line", chart::SeriesKind::Line}, {"area", chart::SeriesKind::Area}, {"point", chart::SeriesKind::Point}, {"pie", chart::SeriesKind::Pie}};
    for (const auto& k : kinds) {
        // Six values for six labels: huge, infinite, not a number, overflowing, huge negative and
        // not numeric at all.
        QTest::addRow("%s, out of range", k.name) << int(k.kind) << u"1e308;inf;nan;-1e400;-1e308;x"_s;
        QTest::addRow("%s, all zero", k.name) << int(k.kind) << u"0;0;0"_s;
        QTest::addRow("%s, tiny", k.name) << int(k.kind) << u"1e-300;2e-300"_s;
        // No values at all for the labels.
        QTest::addRow("%s, none", k.name) << int(k.kind) << QString();
    }
}

// Values no chart expects still give a picture: finite points within limits, axes of a few
// ticks, no endless loop.
void TstFr3Chart::awkwardValuesDraw()
{
    QFETCH(int, kind);
    QFETCH(QString, values);
    chart::Chart c;
    chart::Series s;
    s.kind = chart::SeriesKind(kind);
    s.xSource = u"a;b;c;d;e;f"_s;
    s.ySource = values;
    chart::readFixedPoints(s);
    // Whatever the input, every value read must be finite and no larger than 1e15 in size.
    for (double v : s.values)
        QVERIFY(std::isfinite(v) && std::fabs(v) <= 1e15);
    c.series.push_back(s);
    const QImage img = chart::chartPicture(c, QSizeF(300, 200));
    // A size of 300 by 200 gives a picture of 600 by 400 pixels, two pixels per unit.
    QCOMPARE(img.size(), QSize(600, 400));
    // Some pixel must differ from white, so at least the axes or the outline were drawn.
    QVERIFY(pixelsOf(img, qRgb(255, 255, 255)) < img.width() * img.height()); // at least the axes or the outline
}

void TstFr3Chart::damagedChartPrintsEmptyBox_data()
{
    QTest::addColumn<QString>("propData");
    // The good PropData is taken from Orizontal in the fixture; the report lives in a block of its
    // own because only this text is needed.
    QString good;
    {
        const Report report = chartsTemplate();
        good = report.findObject(u"Orizontal"_s)->extras.find(u"PropData"_s)->text;
    }
    QTest::newRow("missing") << QString();
    QTest::newRow("not hexadecimal") << u"0543ZZ"_s;
    // Dropping the last hex digit leaves an odd number of digits.
    QTest::newRow("odd length") << good.left(good.size() - 1);
    // Half the digits: still hexadecimal, but the data is cut short.
    QTest::newRow("cut short") << good.left(good.size() / 2);
    // A well-formed property list that has no Chart property.
    QTest::newRow("no chart") << QString::fromLatin1(bin::Writer().name(u"Other"_s).integer(1).end().bytes().toHex());
    // A Chart value whose bytes do not begin with the component signature.
    QTest::newRow("chart not a component") << QString::fromLatin1(bin::Writer().name(u"Chart"_s).binary("TPF1xx"_ba).end().bytes().toHex());
}

// The report still prints; the chart is an empty framed box, with one warning naming it.
void TstFr3Chart::damagedChartPrintsEmptyBox()
{
    QFETCH(QString, propData);
    Report report = chartsTemplate();
    Object* o = findObject(report, u"Orizontal"_s);
    QVERIFY(o);
    // Only the text of the existing PropData is replaced; the "missing" row sets it to an empty
    // string.
    for (RawProperty& p : o->extras.properties)
        if (p.name == u"PropData"_s)
            p.text = propData;
    MemoryDataSet fish({u"Nume"_s, u"Lungime"_s}, {});
    DataRegistry registry;
    registry.add(u"Pesti"_s, &fish);
    const PreparedReport out = prepared(report, &registry);
    // Exactly one warning for the whole report, and it names the damaged object.
    QCOMPARE(out.warnings.size(), 1);
    QVERIFY2(out.warnings[0].contains(u"'Orizontal'"_s), qPrintable(out.warnings[0]));
    const QImage img = out.pictureOf(*placedAll(out, u"Orizontal"_s).at(0));
    QCOMPARE(img.size(), QSize(800, 500));
    // The frame shows as pixels with a gray level under 200 at the middle of the left, top and
    // right edges.
    QVERIFY(qGray(img.pixel(0, 250)) < 200 && qGray(img.pixel(400, 0)) < 200 && qGray(img.pixel(799, 250)) < 200);
    // The inside, 10 pixels in from each edge, holds no ink: no axes, bars or title.
    QCOMPARE(darkPixels(img, QRect(10, 10, 780, 480)), 0);
    // The other charts still draw.
    QVERIFY(pixelsOf(out.pictureOf(*placedAll(out, u"Placinta"_s).at(0)), chart::paletteColor(1).rgb()) > 1000);
}

// A series over a data set the report does not have: one message naming the chart and the data
// set; the chart prints with empty axes.
void TstFr3Chart::unknownDataSetIsReportedOnce()
{
    Report report = chartsTemplate();
    // With the band MasterData1 removed, the test expects exactly one error, and it comes from the
    // chart Bare.
    report.pages[0].bands.removeIf([](const Band& b) { return b.name == u"MasterData1"_s; });
    MemoryDataSet other({u"X"_s}, {});
    DataRegistry registry;
    // The registry holds a data set under another name only, so Pesti is unknown.
    registry.add(u"Altceva"_s, &other);
    QStringList errors;
    const PreparedReport out = prepared(report, &registry, &errors);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(u"'Bare'"_s) && errors[0].contains(u"Pesti"_s), qPrintable(errors[0]));
    // No red bars: the chart prints with empty axes.
    QVERIFY(barLengths(out.pictureOf(*placedAll(out, u"Bare"_s).at(0)), qRgb(255, 0, 0), true).empty());
}

// The chart objects are written back byte for byte.
void TstFr3Chart::savedUnchanged()
{
    const QByteArray bytes = fileBytes(fixture(u"charts.fr3"_s));
    const Codec& codec = codecFor(TemplateFormat::Fr3);
    const Report report = codec.read(bytes, u"charts.fr3"_s);
    // Left unchanged, the template writes back to the same bytes.
    QCOMPARE(codec.write(report), bytes);
    Report changed = report;
    // Moving Bare changes the object, so this write cannot simply return the original bytes; its
    // PropData must still come through.
    findObject(changed, u"Bare"_s)->rect.translate(10, 0);
    const QByteArray saved = codec.write(changed);
    const QByteArray propData = report.findObject(u"Bare"_s)->extras.find(u"PropData"_s)->text.toLatin1();
    // The PropData text appears as often in the saved file as in the original, so it was written
    // through unchanged.
    QCOMPARE(saved.count(propData), bytes.count(propData));
    // Read back, Bare's PropData equals the original text.
    QCOMPARE(codec.read(saved, u"charts.fr3"_s).findObject(u"Bare"_s)->extras.find(u"PropData"_s)->text, QString::fromLatin1(propData));
}

// QTEST_MAIN creates a GUI application, which drawing text into the chart pictures needs.
QTEST_MAIN(TstFr3Chart)
#include "tst_fr3chart.moc"
