// Bands taller than the room a page gives: what does not fit continues on the next pages, below
// the page bands, instead of running off the paper. Objects are not cut: one that would cross the
// page edge moves to the next page with everything below it, unless it is taller than a page.

#include "preparedreports.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/model.h"
#include "report/prepare.h"
#include "report/renderfont.h"
#include "report/units.h"

#include <QtTest>

using namespace rpt;
using namespace Qt::StringLiterals;

using rpt::test::prepared;

namespace {

const double Margin = units::mmToPx(10);
const double PageHeight = units::mmToPx(297);
constexpr double FooterHeight = 30;
// The room for bands on a page of the report built below: the paper less its margins and footer.
const double Room = PageHeight - 2 * Margin - FooterHeight;

struct Piece {
    QString name;
    double top;
    double height;
};

struct Where {
    QString name;
    int page;
    double top; // from the top margin
};

Object text(const QString& name, double top, double height)
{
    Object o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = QRectF(0, top, 200, height);
    o.text = name;
    return o;
}

// One data band printed once, as tall as `height`, holding `pieces`; a page footer with the page
// number and count (the count is taken in a first pass, which must break the pages alike) and a
// summary band after the tall band.
Report tallBandReport(double height, const QList<Piece>& pieces)
{
    Report r = Report::empty(TemplateFormat::Prt);
    Page page;
    page.margins = {Margin, Margin, Margin, Margin};
    Band tall;
    tall.kind = BandKind::MasterData;
    tall.name = u"Inalt"_s;
    tall.height = height;
    for (const Piece& p : pieces)
        tall.objects.append(text(p.name, p.top, p.height));
    Band summary;
    summary.kind = BandKind::ReportSummary;
    summary.name = u"Final"_s;
    summary.height = 20;
    summary.objects.append(text(u"Sfarsit"_s, 0, 20));
    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.name = u"Subsol"_s;
    footer.height = FooterHeight;
    Object pageNo = text(u"Pagina"_s, 0, 20);
    pageNo.text = u"Pagina [Page] din [PagesCount]"_s;
    footer.objects.append(pageNo);
    page.bands = {tall, summary, footer};
    r.pages.append(page);
    return r;
}

// Every placed copy of the named object as (page, object).
QList<QPair<int, const PlacedObject*>> placedAll(const PreparedReport& report, const QString& name)
{
    QList<QPair<int, const PlacedObject*>> all;
    for (std::size_t p = 0; p < report.pages.size(); ++p)
        for (const PlacedObject& o : report.pages[p].objects)
            if (report.nameOf(o) == name)
                all.append({int(p), &o});
    return all;
}

} // namespace

Q_DECLARE_METATYPE(QList<Piece>)
Q_DECLARE_METATYPE(QList<Where>)

class TstTallBands : public QObject {
    Q_OBJECT

private slots:
    void bandTallerThanAPage_data();
    void bandTallerThanAPage();
    void subreportTallerThanAPage();
    void textTallerThanAPageGoesOnByLines_data();
    void textTallerThanAPageGoesOnByLines();
};

void TstTallBands::bandTallerThanAPage_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<QList<Piece>>("pieces");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<Where>>("expected");

    // Over three pages, though the band is shorter than two: the object crossing the first
    // page's edge starts the second page, the one beside it that fits stays; the last page holds
    // the object crossing the second page's edge, the end of the band and the summary.
    QTest::newRow("three pages")
        << 2 * Room - 100
        << QList<Piece>{{u"A"_s, 0, 20}, {u"Alaturi"_s, Room - 230, 20}, {u"B"_s, Room - 200, 400}, {u"C"_s, Room + 480, 20}, {u"D"_s, 2 * Room - 210, 20}}
        << 3
        << QList<Where>{{u"A"_s, 0, 0}, {u"Alaturi"_s, 0, Room - 230}, {u"B"_s, 1, 0}, {u"C"_s, 1, 680}, {u"D"_s, 2, 0}, {u"Sfarsit"_s, 2, 110}};
    // An object taller than a page stays where it is (the paper cuts it); the rest goes on.
    QTest::newRow("object taller than a page")
        << 2000.0 << QList<Piece>{{u"Lung"_s, 100, Room + 200}, {u"Dupa"_s, 1700, 20}} << 2
        << QList<Where>{{u"Lung"_s, 0, 100}, {u"Dupa"_s, 1, 1700 - Room}, {u"Sfarsit"_s, 1, 2000 - Room}};
    // A band that fits is not split.
    QTest::newRow("fits") << 300.0 << QList<Piece>{{u"A"_s, 0, 20}, {u"B"_s, 280, 20}} << 1
                          << QList<Where>{{u"A"_s, 0, 0}, {u"B"_s, 0, 280}, {u"Sfarsit"_s, 0, 300}};
}

void TstTallBands::bandTallerThanAPage()
{
    QFETCH(double, height);
    QFETCH(QList<Piece>, pieces);
    QFETCH(int, pages);
    QFETCH(QList<Where>, expected);
    const PreparedReport out = prepared(tallBandReport(height, pieces));
    QCOMPARE(int(out.pages.size()), pages);
    for (const Where& w : expected) {
        const auto all = placedAll(out, w.name);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].first, w.page);
        QVERIFY2(qAbs(all[0].second->rect.top() - (Margin + w.top)) < 0.01,
                 qPrintable(u"%1 at %2, expected %3"_s.arg(w.name).arg(all[0].second->rect.top()).arg(Margin + w.top)));
    }
    // Every page keeps its footer, and nothing that fits a page runs into it.
    const auto footers = placedAll(out, u"Pagina"_s);
    QCOMPARE(footers.size(), pages);
    for (int p = 0; p < pages; ++p) {
        QCOMPARE(footers[p].second->text, u"Pagina %1 din %2"_s.arg(p + 1).arg(pages));
        for (const PlacedObject& o : out.pages[std::size_t(p)].objects)
            if (out.nameOf(o) != u"Pagina"_s && o.rect.height() <= Room)
                QVERIFY2(o.rect.bottom() <= PageHeight - Margin - FooterHeight + 0.01, qPrintable(out.nameOf(o)));
    }
}

// A subreport with more rows than a page holds continues on the next pages, its rows in order,
// each row whole and inside the page; the next master row follows the end of the subreport.
void TstTallBands::subreportTallerThanAPage()
{
    const Report report = loadTemplate(qEnvironmentVariable("ODEX_SOURCE_DIR") + u"/tests/report/fixtures/subreport_table.fr3"_s);
    MemoryDataSet masters({u"Nume"_s}, {{u"Dacia"_s}, {u"Ford"_s}});
    MemoryDataSet lines({u"Text"_s});
    for (int i = 1; i <= 60; ++i)
        lines.append({u"linia %1"_s.arg(i)});
    DataRegistry registry;
    registry.add(u"Date"_s, &masters);
    registry.add(u"Linii"_s, &lines);
    const PreparedReport out = prepared(report, &registry);
    QVERIFY2(out.warnings.isEmpty(), qPrintable(out.warnings.join(u'\n')));

    const auto rows = placedAll(out, u"Linie"_s);
    QCOMPARE(rows.size(), 120);
    for (int i = 0; i < rows.size(); ++i) {
        const PlacedObject& o = *rows[i].second;
        QCOMPARE(o.text, u"linia %1"_s.arg(i % 60 + 1));
        QVERIFY2(o.rect.top() >= Margin - 0.01 && o.rect.bottom() <= PageHeight - Margin + 0.01,
                 qPrintable(u"row %1 at %2"_s.arg(i).arg(o.rect.top())));
        if (i % 60 == 0)
            continue;
        const auto& [page, previous] = rows[i - 1];
        if (page == rows[i].first)
            QCOMPARE(o.rect.top(), previous->rect.top() + 20);
        else
            QCOMPARE(rows[i].first, page + 1);
    }
    QVERIFY(rows.last().first >= 2);
    const auto counts = placedAll(out, u"NrLinii"_s);
    QCOMPARE(counts.size(), 2);
    for (const auto& [page, count] : counts)
        QCOMPARE(count->text, u"60 linii"_s);
    QCOMPARE(placedAll(out, u"TotalLinii"_s)[0].second->text, u"120 in total"_s);
    // The second car starts after the first car's lines, never over them.
    const auto heads = placedAll(out, u"Cap"_s);
    QCOMPARE(heads.size(), 2);
    QVERIFY(heads[1].first > counts[0].first
            || (heads[1].first == counts[0].first && heads[1].second->rect.top() >= counts[0].second->rect.bottom() - 0.01));
}

void TstTallBands::textTallerThanAPageGoesOnByLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<QString>("lineEnd"); // what the parts lose where they split
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("firstPage");
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines.append(u"linia %1"_s.arg(i));
    QTest::newRow("lines") << lines.join(u'\n') << false << u"\n"_s << 100.0 << 0;
    QTest::newRow("lines ending in CR LF") << lines.join(u"\r\n"_s) << false << u"\r\n"_s << 100.0 << 0;
    QTest::newRow("begins too low for one line") << lines.join(u'\n') << false << u"\n"_s << Room - 5 << 1;
    QStringList words;
    for (int i = 1; i <= 900; ++i)
        words.append(u"cuvant%1"_s.arg(i));
    QTest::newRow("wrapped paragraph") << words.join(u' ') << true << QString() << 100.0 << 0;
}

// A text object taller than a whole page goes on at the top of the next pages by its lines: each
// part holds whole lines that fit it, inside its page, and no line is lost or repeated; what lies
// below the text follows its last part.
void TstTallBands::textTallerThanAPageGoesOnByLines()
{
    QFETCH(QString, text);
    QFETCH(bool, wordWrap);
    QFETCH(QString, lineEnd);
    QFETCH(double, top);
    QFETCH(int, firstPage);
    const Font font;
    const double wrap = wordWrap ? 200 - 2 : 0; // the object's width less the gaps of a .prt text
    const double textHeight = measureText(font, text, wrap).height();
    QVERIFY(textHeight > 2 * Room);
    Report report = tallBandReport(top + textHeight + 40, {{u"Lung"_s, top, textHeight}, {u"Dupa"_s, top + textHeight + 10, 20}});
    Object& tall = report.pages[0].bands[0].objects[0];
    tall.text = text;
    tall.wordWrap = wordWrap;
    const PreparedReport out = prepared(report);

    const auto parts = placedAll(out, u"Lung"_s);
    QVERIFY(parts.size() >= 3);
    QStringList texts;
    for (int i = 0; i < parts.size(); ++i) {
        const auto& [page, part] = parts[i];
        texts.append(part->text);
        QCOMPARE(page, firstPage + i);
        QCOMPARE(part->rect.top(), Margin + (page == 0 ? top : 0));
        QVERIFY2(part->rect.bottom() <= PageHeight - Margin - FooterHeight + 0.01, qPrintable(u"part %1"_s.arg(i)));
        QVERIFY2(measureText(font, part->text, wrap).height() <= part->rect.height() + 0.01, qPrintable(u"part %1"_s.arg(i)));
    }
    QCOMPARE(texts.join(lineEnd), text);
    // Every part but the last is full: the line after it would not have fit.
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QString more = texts[i] + lineEnd + texts[i + 1].section(wordWrap ? u' ' : u'\n', 0, 0);
        QVERIFY2(measureText(font, more, wrap).height() > parts[i].second->rect.height(), qPrintable(u"part %1"_s.arg(i)));
    }
    const auto after = placedAll(out, u"Dupa"_s);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].first, parts.last().first);
    QCOMPARE(after[0].second->rect.top(), parts.last().second->rect.bottom() + 10);
    const auto footers = placedAll(out, u"Pagina"_s);
    QCOMPARE(footers.size(), int(out.pages.size()));
    QCOMPARE(footers.last().second->text, u"Pagina %1 din %1"_s.arg(out.pages.size()));
}

QTEST_MAIN(TstTallBands)
#include "tst_tallbands.moc"
