// Rows that move to the next page because they are kept together (a group kept on one page, a
// last row kept with its footer): where they land and on which page's totals they count.

#include "fixturefiles.h"
#include "pagedrows.h"
#include "preparedreports.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/pdfexport.h"
#include "report/prepare.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;
using namespace Qt::StringLiterals;
using rpt::test::fileBytes;
using rpt::test::fixture;
using rpt::test::numberedRows;
using rpt::test::Placed;
using rpt::test::placedAll;
using rpt::test::texts;

using rpt::test::pdfText;
using rpt::test::prepared;

namespace {

// The template with only its page `page` printed.
Report onlyPage(int page)
{
    return rpt::test::onlyPage(u"kept_rows.fr3"_s, page);
}

} // namespace

class TstKeptRows : public QObject {
    Q_OBJECT

private slots:
    void groupMovedCountsOnItsNewPage();
    void footerTakesTheLastRowAlong();
    void footerWithItsLastRow_data();
    void footerWithItsLastRow();
    void fixtureWrittenBackUnchanged();
};

// The second group does not fit under the first and moves whole to the next page: its rows
// count in that page's totals only; the running total (flag 2) counts every row once.
void TstKeptRows::groupMovedCountsOnItsNewPage()
{
    MemoryDataSet rows = numberedRows(8);
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    const PreparedReport out = prepared(onlyPage(0), registry);
    QCOMPARE(out.pages.size(), std::size_t(2));
    const auto groups = placedAll(out, u"Grupa"_s);
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[1], (Placed{1, 0, u"Grupa B"_s}));
    // Page total | rows on the page | largest on the page | running total.
    QCOMPARE(texts(placedAll(out, u"Subsol"_s)), (QStringList{u"10|4|4|10"_s, u"26|4|8|36"_s}));
    QCOMPARE(texts(placedAll(out, u"TotalGrupa"_s)), (QStringList{u"grupa 10"_s, u"grupa 26"_s}));

    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    const QTemporaryDir dir;
    const QString text = pdfText(out, dir.path());
    for (const char* shown : {"10|4|4|10", "26|4|8|36"})
        QVERIFY2(text.contains(QLatin1String(shown)), qPrintable(u"%1 not in:\n%2"_s.arg(QLatin1String(shown), text)));
}

// Eight rows of 40 fill the page above its footer but the data band's footer does not fit
// under them: the eighth row moves with it to the next page, and counts there.
void TstKeptRows::footerTakesTheLastRowAlong()
{
    MemoryDataSet rows = numberedRows(8);
    DataRegistry registry;
    registry.add(u"Date"_s, &rows);
    Report report = onlyPage(1);
    PreparedReport out = prepared(report, registry);
    QCOMPARE(out.pages.size(), std::size_t(2));
    const auto lines = placedAll(out, u"Linie"_s);
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[6], (Placed{0, 240, u"7"_s}));
    QCOMPARE(lines[7], (Placed{1, 0, u"8"_s}));
    QCOMPARE(placedAll(out, u"Final"_s), (QList<Placed>{{1, 40, u"total 8"_s}}));
    QCOMPARE(texts(placedAll(out, u"PeLista"_s)), (QStringList{u"pe pagina 7"_s, u"pe pagina 1"_s}));

    // Without KeepFooter the footer goes alone to the top of the next page.
    report.pages[1].bands[0].extras.properties.removeIf([](const RawProperty& p) { return p.name == u"KeepFooter"_s; });
    out = prepared(report, registry);
    QCOMPARE(placedAll(out, u"Linie"_s)[7], (Placed{0, 280, u"8"_s}));
    QCOMPARE(placedAll(out, u"Final"_s), (QList<Placed>{{1, 0, u"total 8"_s}}));
    QCOMPARE(texts(placedAll(out, u"PeLista"_s)), (QStringList{u"pe pagina 8"_s, u"pe pagina 0"_s}));
}

void TstKeptRows::footerWithItsLastRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Placed>("lastRow");
    QTest::addColumn<Placed>("footer");
    QTest::newRow("footer fits") << 7 << Placed{0, 240, u"7"_s} << Placed{0, 280, u"total 7"_s};
    QTest::newRow("last row moves") << 8 << Placed{1, 0, u"8"_s} << Placed{1, 40, u"total 8"_s};
    QTest::newRow("last row already on a new page") << 9 << Placed{1, 0, u"9"_s} << Placed{1, 40, u"total 9"_s};
    QTest::newRow("second page full") << 16 << Placed{2, 0, u"16"_s} << Placed{2, 40, u"total 16"_s};
}

// Where the last row and the footer land, for a footer that fits or not.
void TstKeptRows::footerWithItsLastRow()
{
    QFETCH(int, rows);
    QFETCH(Placed, lastRow);
    QFETCH(Placed, footer);
    MemoryDataSet data = numberedRows(rows);
    DataRegistry registry;
    registry.add(u"Date"_s, &data);
    PreparedReport out = prepared(onlyPage(1), registry);
    const auto lines = placedAll(out, u"Linie"_s);
    QCOMPARE(lines.size(), rows);
    QCOMPARE(lines.last(), lastRow);
    QCOMPARE(placedAll(out, u"Final"_s), QList<Placed>{footer});
    QCOMPARE(out.pages.size(), std::size_t(footer.page + 1));

    // The same band printed a number of times, without a data set.
    Report counted = onlyPage(1);
    Band& band = counted.pages[1].bands[0];
    band.dataSet.clear();
    band.dataSetComponent.clear();
    band.rowCount = rows;
    band.objects[0].text = u"[Line#]"_s;
    out = prepared(counted, registry);
    QCOMPARE(placedAll(out, u"Linie"_s).last(), lastRow);
    QCOMPARE(placedAll(out, u"Final"_s), QList<Placed>{footer});
}

void TstKeptRows::fixtureWrittenBackUnchanged()
{
    const QTemporaryDir dir;
    const QString copy = dir.filePath(u"kept_rows.fr3"_s);
    saveTemplate(loadTemplate(fixture(u"kept_rows.fr3"_s)), copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture(u"kept_rows.fr3"_s)));
}

QTEST_MAIN(TstKeptRows)
#include "tst_keptrows.moc"
