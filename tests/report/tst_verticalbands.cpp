// Vertical bands: the objects of a band lying across them print once for every column they
// make, side by side, and go on in a strip below when the page is too narrow.

#include "fixturefiles.h"
#include "preparedreports.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/prepare.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;
using namespace Qt::StringLiterals;
using rpt::test::fileBytes;
using rpt::test::fixture;

using rpt::test::pdfText;
using rpt::test::prepared;

namespace {

// Every placed copy of the named object: where it stands inside the page's margins, and its text.
struct Placed {
    int page;
    QPointF at;
    QString text;
    bool operator==(const Placed&) const = default;
};

QList<Placed> placedAll(const PreparedReport& report, const QString& name)
{
    const double margin = 5 / 25.4 * 96;
    QList<Placed> all;
    for (std::size_t p = 0; p < report.pages.size(); ++p)
        for (const PlacedObject& o : report.pages[p].objects)
            if (report.nameOf(o) == name) {
                const QPointF at = o.rect.topLeft() - QPointF(margin, margin);
                all.append({int(p), QPointF(std::round(at.x() * 100) / 100, std::round(at.y() * 100) / 100), o.text});
            }
    return all;
}

char* toString(const Placed& p)
{
    return qstrdup(qPrintable(u"page %1 at %2,%3: %4"_s.arg(p.page).arg(p.at.x()).arg(p.at.y()).arg(p.text)));
}

QStringList texts(const QList<Placed>& placed)
{
    QStringList all;
    for (const Placed& p : placed)
        all.append(p.text);
    return all;
}

Band& bandNamed(Report& report, const QString& name)
{
    for (Band& b : report.pages[0].bands)
        if (b.name == name)
            return b;
    qFatal("no band %s", qPrintable(name));
}

MemoryDataSet people(int count)
{
    static const QStringList names{u"Ana"_s, u"Bogdan"_s, u"Carmen"_s, u"Dan"_s, u"Elena"_s};
    static const QStringList towns{u"Arad"_s, u"Brasov"_s, u"Cluj"_s, u"Deva"_s, u"Iasi"_s};
    MemoryDataSet rows({u"Nume"_s, u"Oras"_s});
    for (int i = 0; i < count; ++i)
        rows.append({names[i], towns[i]});
    return rows;
}

} // namespace

class TstVerticalBands : public QObject {
    Q_OBJECT
private slots:
    // The band runs over the data set its vertical band runs over: the rows go across, once.
    // The page holds the header and three people; the other two go on in a strip below, which
    // begins with the header (printed on every page) and the object outside the columns again.
    void rowsGoAcrossAndWrapBelow()
    {
        MemoryDataSet rows = people(5);
        DataRegistry registry;
        registry.add(u"Oameni"_s, &rows);
        const PreparedReport out = prepared(loadTemplate(fixture(u"vertical_bands.fr3"_s)), registry);
        QCOMPARE(out.pages.size(), std::size_t(1));
        const double top = 30; // under the title
        const QList<Placed> names = placedAll(out, u"Nume"_s);
        QCOMPARE(texts(names), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Carmen"_s, u"Dan"_s, u"Elena"_s}));
        QCOMPARE(names, (QList<Placed>{{0, {70, top}, u"Ana"_s}, {0, {150, top}, u"Bogdan"_s}, {0, {230, top}, u"Carmen"_s}, {0, {70, top + 60}, u"Dan"_s}, {0, {150, top + 60}, u"Elena"_s}}));
        const QList<Placed> towns = placedAll(out, u"Oras"_s);
        QCOMPARE(texts(towns), (QStringList{u"Arad"_s, u"Brasov"_s, u"Cluj"_s, u"Deva"_s, u"Iasi"_s}));
        QCOMPARE(towns[3].at, QPointF(70, top + 80));
        QCOMPARE(placedAll(out, u"CapNume"_s), (QList<Placed>{{0, {10, top}, u"Nume"_s}, {0, {10, top + 60}, u"Nume"_s}}));
        QCOMPARE(placedAll(out, u"CapOras"_s).size(), 2);
        QCOMPARE(placedAll(out, u"Semn"_s), (QList<Placed>{{0, {0, top + 40}, u"*"_s}, {0, {0, top + 100}, u"*"_s}}));
        const QTemporaryDir dir;
        const QString text = pdfText(out, dir.path());
        for (const QString& name : {u"Ana"_s, u"Elena"_s, u"Iasi"_s, u"Lista oamenilor"_s})
            QVERIFY2(text.contains(name), qPrintable(text));
    }

    // A strip that would cross the foot of the page but fits on a page begins the next page
    // whole instead of being cut between its objects.
    void aStripIsNotCutAtThePageFoot()
    {
        MemoryDataSet rows = people(5);
        DataRegistry registry;
        registry.add(u"Oameni"_s, &rows);
        Report report = loadTemplate(fixture(u"vertical_bands.fr3"_s));
        bandNamed(report, u"Randuri"_s).height = 300; // two strips need 600 of the page's 529
        const PreparedReport out = prepared(report, registry);
        QCOMPARE(out.pages.size(), std::size_t(2));
        QCOMPARE(placedAll(out, u"Nume"_s),
                 (QList<Placed>{{0, {70, 30}, u"Ana"_s}, {0, {150, 30}, u"Bogdan"_s}, {0, {230, 30}, u"Carmen"_s}, {1, {70, 0}, u"Dan"_s}, {1, {150, 0}, u"Elena"_s}}));
        QCOMPARE(placedAll(out, u"Semn"_s), (QList<Placed>{{0, {0, 70}, u"*"_s}, {1, {0, 40}, u"*"_s}}));
    }

    // A band over another data set prints every column on each of its rows; with no row for the
    // vertical band, only the header is left.
    void columnsRepeatOnEveryRow()
    {
        MemoryDataSet rows = people(2);
        MemoryDataSet months({u"Luna"_s});
        months.append({u"Ianuarie"_s});
        months.append({u"Februarie"_s});
        MemoryDataSet nobody = people(0);
        DataRegistry registry;
        registry.add(u"Oameni"_s, &rows);
        registry.add(u"Luni"_s, &months);
        registry.add(u"Nimeni"_s, &nobody);
        Report report = loadTemplate(fixture(u"vertical_bands.fr3"_s));
        Band& band = bandNamed(report, u"Randuri"_s);
        band.dataSet = u"Luni"_s;
        band.objects[0].text = u"[Luni.\"Luna\"]"_s;
        PreparedReport out = prepared(report, registry);
        QCOMPARE(texts(placedAll(out, u"Nume"_s)), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Ana"_s, u"Bogdan"_s}));
        QCOMPARE(texts(placedAll(out, u"Semn"_s)), (QStringList{u"Ianuarie"_s, u"Februarie"_s}));
        QCOMPARE(placedAll(out, u"Nume"_s)[3].at, QPointF(150, 30 + 60));

        bandNamed(report, u"Coloane"_s).dataSet = u"Nimeni"_s;
        out = prepared(report, registry);
        QVERIFY(placedAll(out, u"Nume"_s).isEmpty());
        QCOMPARE(placedAll(out, u"CapNume"_s).size(), 2);
    }

    // Saved unchanged the template keeps its bytes, and read again its vertical bands still make
    // columns instead of printing down the page.
    void keptOnSave()
    {
        const Report report = loadTemplate(fixture(u"vertical_bands.fr3"_s));
        QVERIFY(report.findBand(u"Coloane"_s)->extras.statesTrue(u"Vertical"_s));
        const QTemporaryDir dir;
        const QString copy = dir.filePath(u"copie.fr3"_s);
        saveTemplate(report, copy);
        QCOMPARE(fileBytes(copy), fileBytes(fixture(u"vertical_bands.fr3"_s)));
        MemoryDataSet rows = people(1);
        DataRegistry registry;
        registry.add(u"Oameni"_s, &rows);
        const PreparedReport out = prepared(loadTemplate(copy), registry);
        QCOMPARE(out.pages.size(), std::size_t(1));
        QCOMPARE(texts(placedAll(out, u"Nume"_s)), QStringList{u"Ana"_s});
    }

    // An object put on a vertical band itself has no row to print in: it is named once, and the
    // rest of the report prints.
    void objectsOfAVerticalBandAreNamed()
    {
        Report report = loadTemplate(fixture(u"vertical_bands.fr3"_s));
        Object stray = report.findBand(u"Randuri"_s)->objects[0];
        stray.name = u"Ratacit"_s;
        bandNamed(report, u"Coloane"_s).objects.append(stray);
        MemoryDataSet rows = people(2);
        DataRegistry registry;
        registry.add(u"Oameni"_s, &rows);
        const PreparedReport out = prepared(report, registry);
        QCOMPARE(out.warnings.filter(u"Coloane"_s), QStringList{u"The objects of the vertical band 'Coloane' are not drawn"_s});
        QVERIFY(placedAll(out, u"Ratacit"_s).isEmpty());
        QCOMPARE(texts(placedAll(out, u"Nume"_s)), (QStringList{u"Ana"_s, u"Bogdan"_s}));
    }
};

QTEST_MAIN(TstVerticalBands)
#include "tst_verticalbands.moc"
