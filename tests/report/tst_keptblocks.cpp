// Blocks kept together that move to the next page: what they show there (the page they are
// printed on, not the one they left), and a row kept with its details that is also kept with
// the footer of its band.

#include "fixturefiles.h"
#include "pagedrows.h"
#include "preparedreports.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/prepare.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;
using namespace Qt::StringLiterals;
using rpt::test::fileBytes;
using rpt::test::fixture;
using rpt::test::numberedRows;
using rpt::test::pdfText;
using rpt::test::Placed;
using rpt::test::placedAll;
using rpt::test::prepared;
using rpt::test::texts;

namespace {

// The template with only its page `page` printed.
Report onlyPage(int page)
{
    return rpt::test::onlyPage(u"kept_page_values.fr3"_s, page);
}

Object& objectNamed(Report& report, const QString& name)
{
    for (Page& page : report.pages)
        for (Band& band : page.bands)
            for (Object& o : band.objects)
                if (o.name == name)
                    return o;
    qFatal("no object %s", qPrintable(name));
}

} // namespace

class TstKeptBlocks : public QObject {
    Q_OBJECT

private slots:
    void movedGroupShowsItsNewPage_data();
    void movedGroupShowsItsNewPage();
    void rowMovedWithTheFooterShowsItsNewPage();
    void groupHeaderPrintedAgainOnlyOverItsRows_data();
    void groupHeaderPrintedAgainOnlyOverItsRows();
    void rowKeptTogetherAndWithTheFooter_data();
    void rowKeptTogetherAndWithTheFooter();
    void rowTallerThanAPageLosesNothing();
    void footerTakesTheHeadersKeptWithTheRow_data();
    void footerTakesTheHeadersKeptWithTheRow();
    void footerTakesTheLastGroupKeptTogether_data();
    void footerTakesTheLastGroupKeptTogether();
    void fixtureWrittenBackUnchanged();
};

void TstKeptBlocks::movedGroupShowsItsNewPage_data()
{
    QTest::addColumn<bool>("countsPages");
    QTest::newRow("one pass") << false;
    QTest::newRow("pages counted first") << true;
}

// The second group is laid out under the first, does not fit and moves whole to the next page:
// its header and rows show that page's number, read directly or through a variable; the page
// totals still count each row on the page it is printed on.
void TstKeptBlocks::movedGroupShowsItsNewPage()
{
    QFETCH(bool, countsPages);
    MemoryDataSet rows = numberedRows(8);
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    Report report = onlyPage(0);
    if (countsPages)
        objectNamed(report, u"Subsol"_s).text += u" din [TotalPages#]"_s;
    const PreparedReport out = prepared(report, registry);
    QCOMPARE(out.pages.size(), std::size_t(2));
    QCOMPARE(placedAll(out, u"Grupa"_s), (QList<Placed>{{0, 0, u"Grupa A p1"_s}, {1, 0, u"Grupa B p2"_s}}));
    QCOMPARE(texts(placedAll(out, u"Rand"_s)), (QStringList{u"1 p1 v1"_s, u"2 p1 v1"_s, u"3 p1 v1"_s, u"4 p1 v1"_s, u"5 p2 v2"_s, u"6 p2 v2"_s, u"7 p2 v2"_s, u"8 p2 v2"_s}));
    QCOMPARE(placedAll(out, u"Rand"_s)[4], (Placed{1, 30, u"5 p2 v2"_s}));
    QCOMPARE(texts(placedAll(out, u"TotalGrupa"_s)), (QStringList{u"grupa 10 p1"_s, u"grupa 26 p2"_s}));
    const QString total = countsPages ? u" din 2"_s : QString();
    QCOMPARE(texts(placedAll(out, u"Subsol"_s)), (QStringList{u"10|4 pagina 1"_s + total, u"26|4 pagina 2"_s + total}));

    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    const QTemporaryDir dir;
    const QString text = pdfText(out, dir.path());
    QVERIFY2(text.contains(u"5 p2 v2"_s) && text.contains(u"Grupa B p2"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"5 p1"_s) && !text.contains(u"Grupa B p1"_s), qPrintable(text));
}

void TstKeptBlocks::groupHeaderPrintedAgainOnlyOverItsRows_data()
{
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<double>("groupFooterHeight");
    QTest::addColumn<bool>("oneGroup");
    QTest::addColumn<bool>("pageNumbers"); // without them, a group that moves is not laid out again
    QTest::addColumn<QList<Placed>>("headers");
    const QList<Placed> eachOnce{{0, 0, u"Grupa A p1"_s}, {1, 0, u"Grupa B p2"_s}};
    QTest::newRow("group moved whole") << true << 20.0 << false << true << eachOnce;
    QTest::newRow("group moved whole, no page numbers") << true << 20.0 << false << false << eachOnce;
    QTest::newRow("header starts the page") << false << 140.0 << false << true << eachOnce;
    QTest::newRow("rows go on over the page") << false << 20.0 << true << true
                                              << QList<Placed>{{0, 0, u"Grupa A p1"_s}, {1, 0, u"Grupa A p2"_s}};
}

// A group header printed again on every page stands above the rows of its group that go on; it
// is not printed twice where the group itself begins the page, moved there whole or not.
void TstKeptBlocks::groupHeaderPrintedAgainOnlyOverItsRows()
{
    QFETCH(bool, keepTogether);
    QFETCH(double, groupFooterHeight);
    QFETCH(bool, oneGroup);
    QFETCH(bool, pageNumbers);
    QFETCH(QList<Placed>, headers);
    MemoryDataSet rows = numberedRows(8);
    MemoryDataSet sameGroup({u"Grupa"_s, u"N"_s});
    for (int i = 1; i <= 8; ++i)
        sameGroup.append({u"A"_s, i});
    DataRegistry registry;
    registry.add(u"Date"_s, oneGroup ? &sameGroup : &rows);
    Report report = onlyPage(0);
    for (Band& band : report.pages[0].bands) {
        if (band.name == u"GroupHeader1"_s) {
            band.reprintOnNewPage = true;
            band.keepTogether = keepTogether;
        } else if (band.name == u"GroupFooter1"_s) {
            band.height = groupFooterHeight;
        }
    }
    if (!pageNumbers) {
        objectNamed(report, u"Grupa"_s).text = u"Grupa [Date.\"Grupa\"]"_s;
        objectNamed(report, u"Rand"_s).text = u"[Date.\"N\"]"_s;
        for (Placed& h : headers)
            h.text = h.text.section(u" p"_s, 0, 0);
    }
    const PreparedReport out = prepared(report, registry);
    QCOMPARE(placedAll(out, u"Grupa"_s), headers);
    QCOMPARE(placedAll(out, u"Rand"_s).size(), 8);
}

// The last row moves with the footer of its band to the next page and shows that page's number.
void TstKeptBlocks::rowMovedWithTheFooterShowsItsNewPage()
{
    MemoryDataSet rows = numberedRows(8);
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    const PreparedReport out = prepared(onlyPage(1), registry);
    QCOMPARE(out.pages.size(), std::size_t(2));
    const auto lines = placedAll(out, u"Linie"_s);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[6], (Placed{0, 240, u"7 p1"_s}));
    QCOMPARE(lines[7], (Placed{1, 0, u"8 p2"_s}));
    QCOMPARE(placedAll(out, u"Final"_s), (QList<Placed>{{1, 40, u"total 8 p2"_s}}));
    QCOMPARE(texts(placedAll(out, u"PeLista"_s)), (QStringList{u"pe pagina 7"_s, u"pe pagina 1"_s}));
}

void TstKeptBlocks::rowKeptTogetherAndWithTheFooter_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Placed>("lastRow");
    QTest::addColumn<Placed>("lastDetail");
    QTest::addColumn<Placed>("footer");
    QTest::addColumn<QStringList>("perPage");
    QTest::newRow("footer fits") << 3 << Placed{0, 160, u"3"_s} << Placed{0, 200, u"detaliu 3"_s} << Placed{0, 240, u"total 3"_s}
                                 << QStringList{u"pe pagina 3"_s};
    QTest::newRow("last row moves with the footer")
        << 4 << Placed{1, 0, u"4"_s} << Placed{1, 40, u"detaliu 4"_s} << Placed{1, 80, u"total 4"_s}
        << QStringList{u"pe pagina 3"_s, u"pe pagina 1"_s};
    QTest::newRow("last row does not fit itself")
        << 5 << Placed{1, 0, u"5"_s} << Placed{1, 40, u"detaliu 5"_s} << Placed{1, 80, u"total 5"_s}
        << QStringList{u"pe pagina 4"_s, u"pe pagina 1"_s};
    QTest::newRow("second page full") << 8 << Placed{2, 0, u"8"_s} << Placed{2, 40, u"detaliu 8"_s} << Placed{2, 80, u"total 8"_s}
                                      << QStringList{u"pe pagina 4"_s, u"pe pagina 3"_s, u"pe pagina 1"_s};
}

// A row kept together with its child band, whose band also keeps its footer with the last row:
// the footer never starts a page alone, and the row never splits from its child.
void TstKeptBlocks::rowKeptTogetherAndWithTheFooter()
{
    QFETCH(int, rows);
    QFETCH(Placed, lastRow);
    QFETCH(Placed, lastDetail);
    QFETCH(Placed, footer);
    QFETCH(QStringList, perPage);
    MemoryDataSet data = numberedRows(rows);
    DataRegistry registry;
    registry.add(u"Date"_s, &data);
    const PreparedReport out = prepared(onlyPage(2), registry);
    const auto articles = placedAll(out, u"Articol"_s);
    const auto details = placedAll(out, u"Detaliu"_s);
    QCOMPARE(articles.size(), rows);
    QCOMPARE(details.size(), rows);
    QCOMPARE(articles.last(), lastRow);
    QCOMPARE(details.last(), lastDetail);
    QCOMPARE(placedAll(out, u"Total"_s), QList<Placed>{footer});
    QCOMPARE(texts(placedAll(out, u"PePagina"_s)), perPage);
}

// A row with a child taller than a page cannot be kept on one page: it is printed as it comes,
// every row and child once, and the footer after the last of them.
void TstKeptBlocks::rowTallerThanAPageLosesNothing()
{
    MemoryDataSet data = numberedRows(3);
    DataRegistry registry;
    registry.add(u"Date"_s, &data);
    Report report = onlyPage(2);
    for (Band& band : report.pages[2].bands)
        if (band.name == u"Copil3"_s)
            band.height = 400;
    const PreparedReport out = prepared(report, registry);
    QCOMPARE(texts(placedAll(out, u"Articol"_s)), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    const auto details = placedAll(out, u"Detaliu"_s);
    QCOMPARE(texts(details), (QStringList{u"detaliu 1"_s, u"detaliu 2"_s, u"detaliu 3"_s}));
    const auto footer = placedAll(out, u"Total"_s);
    QCOMPARE(texts(footer), QStringList{u"total 3"_s});
    QVERIFY(footer[0].page > details.last().page || (footer[0].page == details.last().page && footer[0].top > details.last().top));
    QCOMPARE(int(out.pages.size()), footer[0].page + 1);
}

void TstKeptBlocks::footerTakesTheHeadersKeptWithTheRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Placed>("header");
    QTest::addColumn<Placed>("lastRow");
    QTest::addColumn<Placed>("footer");
    QTest::newRow("one row") << 1 << Placed{1, 0, u"numar"_s} << Placed{1, 40, u"1"_s} << Placed{1, 80, u"total 1"_s};
    QTest::newRow("two rows") << 2 << Placed{0, 250, u"numar"_s} << Placed{1, 0, u"2"_s} << Placed{1, 40, u"total 2"_s};
}

// Under a tall title, the header kept with the first row and the footer kept with the last: when
// the first row is also the last, the three go to the next page together.
void TstKeptBlocks::footerTakesTheHeadersKeptWithTheRow()
{
    QFETCH(int, rows);
    QFETCH(Placed, header);
    QFETCH(Placed, lastRow);
    QFETCH(Placed, footer);
    MemoryDataSet data = numberedRows(rows);
    DataRegistry registry;
    registry.add(u"Date"_s, &data);
    const PreparedReport out = prepared(onlyPage(3), registry);
    QCOMPARE(placedAll(out, u"Cap4"_s), QList<Placed>{header});
    const auto numbers = placedAll(out, u"Numar"_s);
    QCOMPARE(numbers.size(), rows);
    QCOMPARE(numbers.last(), lastRow);
    QCOMPARE(placedAll(out, u"Total4"_s), QList<Placed>{footer});
}

void TstKeptBlocks::footerTakesTheLastGroupKeptTogether_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Placed>("lastGroup");
    QTest::addColumn<Placed>("footer");
    QTest::addColumn<QStringList>("perPage");
    QTest::newRow("footer fits") << 5 << Placed{0, 210, u"Grupa B"_s} << Placed{0, 300, u"total 5"_s} << QStringList{u"pe pagina 5"_s};
    QTest::newRow("last group moves with the footer")
        << 6 << Placed{1, 0, u"Grupa B"_s} << Placed{1, 130, u"total 6"_s} << QStringList{u"pe pagina 4"_s, u"pe pagina 2"_s};
}

// A group kept together whose rows' band keeps its footer: the footer takes the last row along,
// and with it the rest of that row's group.
void TstKeptBlocks::footerTakesTheLastGroupKeptTogether()
{
    QFETCH(int, rows);
    QFETCH(Placed, lastGroup);
    QFETCH(Placed, footer);
    QFETCH(QStringList, perPage);
    MemoryDataSet data = numberedRows(rows);
    DataRegistry registry;
    registry.add(u"Date"_s, &data);
    const PreparedReport out = prepared(onlyPage(4), registry);
    QCOMPARE(placedAll(out, u"Grupa5"_s).last(), lastGroup);
    QCOMPARE(placedAll(out, u"Rand5"_s).size(), rows);
    QCOMPARE(placedAll(out, u"Total5"_s), QList<Placed>{footer});
    QCOMPARE(texts(placedAll(out, u"PePagina5"_s)), perPage);
}

void TstKeptBlocks::fixtureWrittenBackUnchanged()
{
    const QTemporaryDir dir;
    const QString copy = dir.filePath(u"kept_page_values.fr3"_s);
    saveTemplate(loadTemplate(fixture(u"kept_page_values.fr3"_s)), copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture(u"kept_page_values.fr3"_s)));
}

QTEST_MAIN(TstKeptBlocks)
#include "tst_keptblocks.moc"
