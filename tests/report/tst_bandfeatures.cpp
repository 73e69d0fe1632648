// How bands and objects of other programs' templates are laid out: aggregates with a band and
// flags, overlay bands, objects outside the bands, highlight conditions, pages printed in
// columns, keep-together groups, a child band under a band printed in columns, subreports and
// table objects. Each fixture is read, prepared over a small data set, checked by where its
// objects land, by its pixels or its PDF text, and written back unchanged.

#include "fixturefiles.h"
#include "preparedreports.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/render.h"
#include "report/units.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;
using namespace Qt::StringLiterals;
using rpt::test::fileBytes;
using rpt::test::fixture;

using rpt::test::pdfText;
using rpt::test::prepared;

namespace {

// Every placed copy of the named object, page by page.
QList<QPair<int, const PlacedObject*>> placedAll(const PreparedReport& report, const QString& name)
{
    QList<QPair<int, const PlacedObject*>> all;
    for (std::size_t p = 0; p < report.pages.size(); ++p)
        for (const PlacedObject& o : report.pages[p].objects)
            if (report.nameOf(o) == name)
                all.append({int(p), &o});
    return all;
}

int indexOn(const PreparedReport& report, const PreparedPage& page, const QString& name)
{
    for (std::size_t i = 0; i < page.objects.size(); ++i)
        if (report.nameOf(page.objects[i]) == name)
            return int(i);
    return -1;
}

QImage pageImage(const PreparedReport& report, int page)
{
    const PreparedPage& p = report.pages[std::size_t(page)];
    QImage img(p.size.toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    paintPage(painter, report, p);
    return img;
}

} // namespace

class TstBandFeatures : public QObject {
    Q_OBJECT

private slots:
    void aggregatesWithBandAndFlags();
    void overlayAndObjectsOutsideBandsOnEveryPage();
    void highlightConditions();
    void pageColumns();
    void keepTogetherMovesAGroupThatDoesNotFit();
    void childBandFollowsItsBandInColumns();
    void keepHeaderAndKeepChild();
    void subreportsAndTables();
    void subreportOverAPageBreak();
    void objectsBelowAGrowingTextMoveDown();
    void fixturesWrittenBackUnchanged_data();
    void fixturesWrittenBackUnchanged();
};

// Page totals start over on every page, running totals (flag 2) do not; the rows of a band that
// is not printed count only with flag 1.
void TstBandFeatures::aggregatesWithBandAndFlags()
{
    const Report report = loadTemplate(fixture(u"aggregate_flags.fr3"_s));
    MemoryDataSet rows({u"N"_s});
    for (int i = 1; i <= 12; ++i)
        rows.append({i});
    MemoryDataSet hidden({u"V"_s}, {{10}, {20}, {30}});
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    registry.add(u"Ascuns"_s, &hidden);
    const PreparedReport out = prepared(report, registry);
    QCOMPARE(out.pages.size(), std::size_t(3));
    const auto footers = placedAll(out, u"Subsol"_s);
    QCOMPARE(footers.size(), 3);
    QCOMPARE(footers[0].second->text, u"15|15|5"_s);
    QCOMPARE(footers[1].second->text, u"40|55|10"_s);
    QCOMPARE(footers[2].second->text, u"23|78|12"_s);
    const auto summary = placedAll(out, u"Sumar"_s);
    QCOMPARE(summary.size(), 1);
    QCOMPARE(summary[0].second->text, u"0|3|60"_s);
    QVERIFY(placedAll(out, u"Ascuns"_s).isEmpty()); // counted, never printed

    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    const QTemporaryDir dir;
    const QString text = pdfText(out, dir.path());
    for (const char* shown : {"15|15|5", "40|55|10", "23|78|12", "0|3|60"})
        QVERIFY2(text.contains(QLatin1String(shown)), qPrintable(u"%1 not in:\n%2"_s.arg(QLatin1String(shown), text)));
}

// The overlay and the objects lying on the page outside the bands print on every page, under
// the content, where the page places them.
void TstBandFeatures::overlayAndObjectsOutsideBandsOnEveryPage()
{
    const Report report = loadTemplate(fixture(u"page_features.fr3"_s));
    QCOMPARE(report.pages[0].objects.size(), 1);
    QVERIFY(!report.findBand(u"Fundal"_s) || report.findBand(u"Fundal"_s)->kind == BandKind::Overlay);
    MemoryDataSet rows({u"Nume"_s, u"Suma"_s});
    for (int i = 1; i <= 15; ++i)
        rows.append({u"Rand %1"_s.arg(i), i * 10});
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    const PreparedReport out = prepared(report, registry);
    QCOMPARE(out.pages.size(), std::size_t(2));
    QVERIFY(out.warnings.isEmpty());
    const double margin = units::mmToPx(10);
    for (int p = 0; p < 2; ++p) {
        const PreparedPage& page = out.pages[std::size_t(p)];
        const int overlay = indexOn(out, page, u"Pata"_s);
        const int loose = indexOn(out, page, u"Antet"_s);
        QVERIFY(overlay >= 0 && loose >= 0);
        QVERIFY(overlay < indexOn(out, page, u"Titlu"_s) && loose < indexOn(out, page, u"Nume"_s)); // drawn first, under the rest
        QCOMPARE(page.objects[std::size_t(loose)].text, u"Pagina %1"_s.arg(p + 1));
        QCOMPARE(page.objects[std::size_t(loose)].rect.topLeft(), QPointF(margin + 600, margin));
        QCOMPARE(page.objects[std::size_t(overlay)].rect.topLeft(), QPointF(margin, margin));
        const QImage img = pageImage(out, p);
        QCOMPARE(img.pixelColor(int(margin + 15), int(margin + 15)), QColor(Qt::green));
    }
}

// A row whose condition holds takes the highlight's fill or font; the others keep their own.
void TstBandFeatures::highlightConditions()
{
    const Report report = loadTemplate(fixture(u"page_features.fr3"_s));
    MemoryDataSet rows({u"Nume"_s, u"Suma"_s}, {{u"unu"_s, 50}, {u"doi"_s, 150}, {u"trei"_s, 70}});
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    const PreparedReport out = prepared(report, registry);
    const auto names = placedAll(out, u"Nume"_s);
    const auto sums = placedAll(out, u"Suma"_s);
    QCOMPARE(names.size(), 3);
    QVERIFY(!out.styleOf(*names[0].second).object.fill.isValid());
    QCOMPARE(out.styleOf(*names[1].second).object.fill, QColor(Qt::red)); // second line
    QVERIFY(!out.styleOf(*names[2].second).object.fill.isValid());
    QCOMPARE(out.styleOf(*names[1].second).object.font.color, QColor(Qt::black)); // ApplyFont off
    QCOMPARE(out.styleOf(*sums[0].second).object.font.color, QColor(Qt::black));
    QCOMPARE(out.styleOf(*sums[1].second).object.font.color, QColor(Qt::blue)); // above 100
    QVERIFY(out.styleOf(*sums[1].second).object.font.bold);
    QVERIFY(!out.styleOf(*sums[0].second).object.font.bold);
    const QImage img = pageImage(out, 0);
    const QRectF second = names[1].second->rect;
    QCOMPARE(img.pixelColor(int(second.right() - 3), int(second.bottom() - 3)), QColor(Qt::red));
    const QRectF first = names[0].second->rect;
    QCOMPARE(img.pixelColor(int(first.right() - 3), int(first.bottom() - 3)), QColor(Qt::white));
}

// A page in two columns fills the first column, then the second from the same height, then
// the next page; the page header spans the page.
void TstBandFeatures::pageColumns()
{
    const Report report = loadTemplate(fixture(u"page_features.fr3"_s));
    QCOMPARE(report.pages[0].columns, 2);
    MemoryDataSet rows({u"Nume"_s, u"Suma"_s});
    for (int i = 1; i <= 15; ++i)
        rows.append({u"Rand %1"_s.arg(i), i});
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    const PreparedReport out = prepared(report, registry);
    const auto names = placedAll(out, u"Nume"_s);
    QCOMPARE(names.size(), 15);
    const double margin = units::mmToPx(10);
    const double second = margin + units::mmToPx(95);
    // 302 pixels of body less the header's 30: six rows of 40 in a column.
    for (int i = 0; i < 15; ++i) {
        const int page = i < 12 ? 0 : 1;
        const int column = i < 12 ? i / 6 : 0;
        const int row = i < 12 ? i % 6 : i - 12;
        QCOMPARE(names[i].first, page);
        QCOMPARE(names[i].second->rect.left(), column ? second : margin);
        QCOMPARE(names[i].second->rect.top(), margin + 30 + row * 40);
    }
    QCOMPARE(placedAll(out, u"Titlu"_s)[0].second->rect.left(), margin);
}

// A group kept together that would break over the page starts on the next page whole.
void TstBandFeatures::keepTogetherMovesAGroupThatDoesNotFit()
{
    Report report = loadTemplate(fixture(u"keep_columns.fr3"_s));
    report.pages[1].visible = false;
    report.pages[2].visible = false;
    MemoryDataSet rows({u"Grupa"_s, u"Nume"_s});
    for (const QString& g : {u"A"_s, u"B"_s})
        for (int i = 1; i <= 4; ++i)
            rows.append({g, u"%1%2"_s.arg(g).arg(i)});
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    PreparedReport out = prepared(report, registry);
    QCOMPARE(out.pages.size(), std::size_t(2));
    const auto headers = placedAll(out, u"Grupa"_s);
    QCOMPARE(headers.size(), 2);
    QCOMPARE(headers[1].first, 1);
    QCOMPARE(headers[1].second->text, u"Grupa B"_s);
    QCOMPARE(headers[1].second->rect.top(), 0.0);
    const auto lines = placedAll(out, u"Rand"_s);
    QCOMPARE(lines.size(), 8);
    for (int i = 4; i < 8; ++i) {
        QCOMPARE(lines[i].first, 1);
        QCOMPARE(lines[i].second->rect.top(), 30.0 + (i - 4) * 40);
    }
    QCOMPARE(placedAll(out, u"Total"_s)[1].second->text, u"4 randuri"_s);
    QCOMPARE(placedAll(out, u"Total"_s)[1].second->rect.top(), 190.0);

    // Without keep-together the second group starts on the first page.
    report.pages[0].bands[0].keepTogether = false;
    out = prepared(report, registry);
    QCOMPARE(placedAll(out, u"Grupa"_s)[1].first, 0);
}

// The child band of a band printed in columns prints under each row, in its column.
void TstBandFeatures::childBandFollowsItsBandInColumns()
{
    Report report = loadTemplate(fixture(u"keep_columns.fr3"_s));
    report.pages[0].visible = false;
    report.pages[2].visible = false;
    MemoryDataSet labels({u"Nume"_s, u"Cod"_s});
    for (int i = 1; i <= 20; ++i)
        labels.append({u"Eticheta %1"_s.arg(i), 100 + i});
    DataRegistry registry;
    registry.add(u"Etichete"_s, &labels);
    registry.adopt(u"Date"_s, std::make_unique<MemoryDataSet>(QStringList{u"Grupa"_s, u"Nume"_s}));
    const PreparedReport out = prepared(report, registry);
    const auto rows = placedAll(out, u"Eticheta"_s);
    const auto children = placedAll(out, u"SubEticheta"_s);
    QCOMPARE(rows.size(), 20);
    QCOMPARE(children.size(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(children[i].second->text, u"cod %1"_s.arg(101 + i));
        QCOMPARE(children[i].second->rect.left(), rows[i].second->rect.left());
        QCOMPARE(children[i].second->rect.top(), rows[i].second->rect.top() + 40);
    }
    // Columns fill top to bottom, a row and its child (60) under the other: 17 rows fit the
    // 1047 pixels of an A4 body, the 18th starts the next column, 220 to the right, at the top.
    const QRectF first = rows[0].second->rect;
    QCOMPARE(rows[1].second->rect.topLeft(), first.topLeft() + QPointF(0, 60));
    QCOMPARE(rows[16].second->rect.topLeft(), first.topLeft() + QPointF(0, 16 * 60));
    QCOMPARE(rows[17].second->rect.topLeft(), first.topLeft() + QPointF(220, 0));
    QCOMPARE(children[17].second->rect.topLeft(), first.topLeft() + QPointF(220, 40));
    QCOMPARE(out.pages.size(), std::size_t(1));
}

// A header kept with the first row and a child kept with its band move with them to the next
// page; without them the header stays, then the child goes alone.
void TstBandFeatures::keepHeaderAndKeepChild()
{
    Report report = loadTemplate(fixture(u"keep_columns.fr3"_s));
    report.pages[0].visible = false;
    report.pages[1].visible = false;
    MemoryDataSet notes({u"Text"_s}, {{u"revizie"_s}});
    DataRegistry registry;
    registry.add(u"Note"_s, &notes);
    registry.adopt(u"Date"_s, std::make_unique<MemoryDataSet>(QStringList{u"Grupa"_s, u"Nume"_s}));
    registry.adopt(u"Etichete"_s, std::make_unique<MemoryDataSet>(QStringList{u"Nume"_s, u"Cod"_s}));
    auto where = [](const PreparedReport& out, const QString& name) {
        const auto all = placedAll(out, name);
        return all.size() == 1 ? QPointF(all[0].first, all[0].second->rect.top()) : QPointF(-1, -1);
    };
    PreparedReport out = prepared(report, registry);
    QCOMPARE(where(out, u"CapNote"_s), QPointF(1, 0));
    QCOMPARE(where(out, u"Text"_s), QPointF(1, 30));
    QCOMPARE(where(out, u"Semnatura"_s), QPointF(1, 70));

    Band& data = report.pages[2].bands[2];
    QCOMPARE(data.name, u"MasterData3"_s);
    data.extras.properties.removeIf([](const RawProperty& p) { return p.name == u"KeepHeader"_s; });
    out = prepared(report, registry);
    QCOMPARE(where(out, u"CapNote"_s), QPointF(0, 300));
    QCOMPARE(where(out, u"Text"_s), QPointF(1, 0));
    QCOMPARE(where(out, u"Semnatura"_s), QPointF(1, 40));

    data.extras.properties.removeIf([](const RawProperty& p) { return p.name == u"KeepChild"_s; });
    out = prepared(report, registry);
    QCOMPARE(where(out, u"Text"_s), QPointF(0, 330));
    QCOMPARE(where(out, u"Semnatura"_s), QPointF(1, 0));
}

// A subreport in a band that moves to the next page counts its rows once.
void TstBandFeatures::subreportOverAPageBreak()
{
    const Report report = loadTemplate(fixture(u"subreport_table.fr3"_s));
    MemoryDataSet masters({u"Nume"_s});
    for (int i = 1; i <= 30; ++i)
        masters.append({u"Masina %1"_s.arg(i)});
    MemoryDataSet lines({u"Text"_s}, {{u"ulei"_s}, {u"filtru"_s}, {u"placute"_s}});
    DataRegistry registry;
    registry.add(u"Date"_s, &masters);
    registry.add(u"Linii"_s, &lines);
    const PreparedReport out = prepared(report, registry);
    QCOMPARE(out.pages.size(), std::size_t(3));
    const auto counts = placedAll(out, u"NrLinii"_s);
    QCOMPARE(counts.size(), 30);
    for (const auto& [page, count] : counts)
        QCOMPARE(count->text, u"3 linii"_s);
    QCOMPARE(placedAll(out, u"Linie"_s).size(), 90);
    QCOMPARE(placedAll(out, u"TotalLinii"_s)[0].second->text, u"90 in total"_s);
    const auto heads = placedAll(out, u"Cap"_s);
    QCOMPARE(heads[10].first, 0);
    QCOMPARE(heads[11].first, 1); // 100 of title and 11 rows of 80 fill the first page
    QCOMPARE(heads[11].second->rect.top(), units::mmToPx(10));
}

// A subreport prints its page's bands inside its band, which grows to hold them; a table's
// cells are drawn in its columns and rows.
void TstBandFeatures::subreportsAndTables()
{
    const Report report = loadTemplate(fixture(u"subreport_table.fr3"_s));
    MemoryDataSet masters({u"Nume"_s}, {{u"Dacia"_s}, {u"Ford"_s}});
    MemoryDataSet lines({u"Text"_s}, {{u"ulei"_s}, {u"filtru"_s}, {u"placute"_s}});
    DataRegistry registry;
    registry.add(u"Date"_s, &masters);
    registry.add(u"Linii"_s, &lines);
    const PreparedReport out = prepared(report, registry);
    QVERIFY2(out.warnings.isEmpty(), qPrintable(out.warnings.join(u'\n')));
    QCOMPARE(out.pages.size(), std::size_t(1)); // the subreport's page is not printed alone
    const double margin = units::mmToPx(10);
    const auto heads = placedAll(out, u"Cap"_s);
    const auto details = placedAll(out, u"Linie"_s);
    QCOMPARE(heads.size(), 2);
    QCOMPARE(details.size(), 6);
    const QStringList texts{u"ulei"_s, u"filtru"_s, u"placute"_s};
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 3; ++i) {
            const PlacedObject* d = details[m * 3 + i].second;
            QCOMPARE(d->text, texts[i]);
            QCOMPARE(d->rect.left(), margin + 100);
            QCOMPARE(d->rect.top(), heads[m].second->rect.top() + i * 20);
            QCOMPARE(placedAll(out, u"NrLinii"_s)[m].second->rect.top(), heads[m].second->rect.top() + 60);
        }
    QCOMPARE(heads[1].second->rect.top(), heads[0].second->rect.top() + 80); // the band grew
    QCOMPARE(placedAll(out, u"TotalLinii"_s)[0].second->text, u"6 in total"_s);
    for (const auto& [page, count] : placedAll(out, u"NrLinii"_s)) {
        QCOMPARE(count->text, u"3 linii"_s);
        QCOMPARE(count->rect.left(), margin + 100);
    }

    const QRectF cell11 = placedAll(out, u"Celula11"_s)[0].second->rect;
    const PlacedObject* cell22 = placedAll(out, u"Celula22"_s)[0].second;
    QCOMPARE(cell11, QRectF(margin + 10, margin + 5, 120, 25));
    QCOMPARE(cell22->rect, QRectF(margin + 130, margin + 30, 80, 35));
    QCOMPARE(cell22->text, u"42"_s);
    const QImage img = pageImage(out, 0);
    QVERIFY(qGray(img.pixel(int(cell22->rect.left()), int(cell22->rect.center().y()))) < 100); // its frame
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    const QTemporaryDir dir;
    const QString text = pdfText(out, dir.path());
    for (const char* shown : {"Marca", "Km", "Total", "42", "Dacia", "Ford", "placute"})
        QVERIFY2(text.contains(QLatin1String(shown)), qPrintable(u"%1 not in:\n%2"_s.arg(QLatin1String(shown), text)));
}

// A text that grows pushes down what lies below it and across from it, as each object's
// ShiftMode says (always by default); what lies beside it stays.
void TstBandFeatures::objectsBelowAGrowingTextMoveDown()
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport>\n"
                            "<TfrxReportPage Name=\"P\" PaperWidth=\"100\" PaperHeight=\"200\">\n"
                            "<TfrxReportTitle Name=\"T\" Height=\"120\" Width=\"378\" Stretched=\"True\">\n"
                            "<TfrxMemoView Name=\"Lung\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"20\" StretchMode=\"smActualHeight\" "
                            "Text=\"unu&#13;&#10;doi&#13;&#10;trei&#13;&#10;patru&#13;&#10;cinci&#13;&#10;sase\"/>\n"
                            "<TfrxMemoView Name=\"Sub\" Left=\"10\" Top=\"30\" Width=\"100\" Height=\"20\" Text=\"sub\"/>\n"
                            "<TfrxMemoView Name=\"SubSub\" Left=\"105\" Top=\"60\" Width=\"40\" Height=\"20\" Text=\"lant\"/>\n"
                            "<TfrxMemoView Name=\"Alaturi\" Left=\"200\" Top=\"30\" Width=\"100\" Height=\"20\" Text=\"alaturi\"/>\n"
                            "<TfrxMemoView Name=\"Fix\" Left=\"0\" Top=\"30\" Width=\"8\" Height=\"20\" ShiftMode=\"smDontShift\" Text=\"f\"/>\n"
                            "<TfrxMemoView Name=\"Departe\" Left=\"0\" Top=\"50\" Width=\"9\" Height=\"20\" ShiftMode=\"smWhenOverlapped\" Text=\"d\"/>\n"
                            "</TfrxReportTitle>\n</TfrxReportPage>\n</TfrxReport>\n";
    const Report report = codecFor(TemplateFormat::Fr3).read(file, u"shift.fr3"_s);
    const PreparedReport out = prepared(report);
    auto topOf = [&out](const QString& name) { return placedAll(out, name).value(0).second->rect.top(); };
    const QRectF grown = placedAll(out, u"Lung"_s).value(0).second->rect;
    const double by = grown.bottom() - 20;
    QVERIFY2(by > 60, qPrintable(QString::number(grown.height()))); // six lines
    QCOMPARE(topOf(u"Sub"_s), 30 + by);
    QCOMPARE(topOf(u"SubSub"_s), 60 + by); // below the one that moved, not across the text
    QCOMPARE(topOf(u"Alaturi"_s), 30.0);
    QCOMPARE(topOf(u"Fix"_s), 30.0);
    QCOMPARE(topOf(u"Departe"_s), grown.bottom()); // only out of the text's way
}

void TstBandFeatures::fixturesWrittenBackUnchanged_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"aggregate_flags.fr3", "page_features.fr3", "keep_columns.fr3", "subreport_table.fr3"})
        QTest::newRow(n) << n;
}

// Loading and saving gives the file's bytes back; an object outside the bands that changed is
// written in its place and reads back the same.
void TstBandFeatures::fixturesWrittenBackUnchanged()
{
    QFETCH(QString, name);
    const QTemporaryDir dir;
    const QString copy = dir.filePath(name);
    Report report = loadTemplate(fixture(name));
    saveTemplate(report, copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture(name)));
    if (report.pages[0].objects.isEmpty())
        return;
    report.pages[0].objects[0].text = u"Pagina [Page#] din [TotalPages#]"_s;
    report.pages[0].objects[0].rect.moveLeft(500);
    saveTemplate(report, copy);
    const Report again = loadTemplate(copy);
    QCOMPARE(again.pages[0].objects.size(), 1);
    QCOMPARE(again.pages[0].objects[0].text, report.pages[0].objects[0].text);
    QCOMPARE(again.pages[0].objects[0].rect, report.pages[0].objects[0].rect);
    QCOMPARE(again.pages[0].objectPositions, report.pages[0].objectPositions);
    QCOMPARE(again.pages[0].bands.size(), report.pages[0].bands.size());
}

QTEST_MAIN(TstBandFeatures)
#include "tst_bandfeatures.moc"
