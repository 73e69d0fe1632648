/*
 * Tests prepareReport, which turns a Report template plus registered data sets into PreparedReport
 * pages of placed objects with final texts and rectangles. Each test builds bands from the helpers
 * below, registers MemoryDataSet instances under the names that band dataSet fields and bracketed
 * expressions use, and runs prepareReport with PrepareOptions. Placed objects are then found
 * through PreparedReport::nameOf or by their text, and their positions are checked against
 * arithmetic on band heights and margins. The tests cover pagination with repeated headers and
 * footers, multi-column bands, groups in both template formats, master-detail data, per-object
 * user data, expression errors, data-set display switching, cancellation and stretching rows.
 */
#include "report/datainterface.h"
#include "report/model.h"
#include "report/prepare.h"
#include "report/units.h"

#include "i18n/translations.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace rpt;

namespace {

// Builds a plain text object; alignment and the other fields keep Object's defaults.
Object text(const QString& name, const QRectF& rect, const QString& t)
{
    Object o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = t;
    return o;
}

// Takes an explicit band name, because expressions such as Count(prHDetailBand1) and the SUM band
// argument refer to bands by name.
Band band(BandKind kind, const QString& name, double height, QList<Object> objects, const QString& dataSet = {})
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.objects = objects;
    b.dataSet = dataSet;
    return b;
}

// Builds one page with 10 mm margins on every side; page size and orientation keep Page's defaults
// unless a test changes them.
Report reportWith(TemplateFormat format, QList<Band> bands)
{
    Report r = Report::empty(format);
    Page p;
    p.margins = {units::mmToPx(10), units::mmToPx(10), units::mmToPx(10), units::mmToPx(10)};
    p.bands = bands;
    r.pages.append(p);
    return r;
}

// Every placed text of a page, in placing order.
QStringList texts(const PreparedPage& page)
{
    QStringList out;
    for (const PlacedObject& o : page.objects)
        out.append(o.text);
    return out;
}

// Walks every page in order, so the list shows one entry per placement, for example one per row or
// one footer per page.
QStringList textsOf(const PreparedReport& r, const QString& objectName)
{
    QStringList out;
    for (const PreparedPage& p : r.pages)
        for (const PlacedObject& o : p.objects)
            if (r.nameOf(o) == objectName)
                out.append(o.text);
    return out;
}

// Car i has id 100 + i, serial number B-(i+1)-XYZ and Km (i+1)*10. The first count/2 cars are
// Dacia, by integer division, so 3 cars give 1 Dacia. For 40 cars the Km total is 10 × (1+…+40) =
// 8200.
std::unique_ptr<MemoryDataSet> cars(int count)
{
    auto ds = std::make_unique<MemoryDataSet>(QStringList{u"id"_s, u"SerialNumber"_s, u"Marca"_s, u"Km"_s});
    for (int i = 0; i < count; ++i)
        ds->append({100 + i, QString(u"B-%1-XYZ"_s).arg(i + 1), i < count / 2 ? u"Dacia"_s : u"Ford"_s, (i + 1) * 10});
    return ds;
}

// The fleet list's shape: title, page header on every page, one row per car, page footer.
Report fleetList()
{
    // Tests index these bands by position: 0 title, 1 page header, 2 data rows (its object 1 is
    // prMemoObj6), 3 footer.
    return reportWith(TemplateFormat::Prt, {
                                               band(BandKind::ReportTitle, u"prHTitleBand1"_s, 167, {text(u"prMemoObj2"_s, {82, 8, 215, 32}, u"Parc auto"_s), text(u"prMemoObj19"_s, {594, 2, 105, 20}, u"[:<dd mmmm yyyy hh:nn:ss>StartDateTime]"_s)}),
                                               band(BandKind::PageHeader, u"prHPageHeaderBand1"_s, 23, {text(u"prMemoObj12"_s, {2, 0, 45, 22}, u"Nr. crt."_s)}),
                                               band(BandKind::MasterData, u"prHDetailBand1"_s, 20, {text(u"prMemoObj13"_s, {2, -1, 45, 20}, u"[dm.adoCar.LineNo()]"_s), text(u"prMemoObj6"_s, {47, -1, 139, 20}, u"[dm.adoCar.SerialNumber]"_s)}, u"dm.adoCar"_s),
                                               band(BandKind::PageFooter, u"prHPageFooterBand1"_s, 40, {text(u"prMemoObj11"_s, {2, 6, 709, 25}, u"Pagina [Page] din [PagesCount]"_s)}),
                                           });
}

} // namespace

class TstPrepare : public QObject {
    Q_OBJECT

private slots:
    void fleetListPagination()
    {
        const i18n::ScopedRomanian romanian; // month names as the program shows them
        auto data = cars(120);
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        Report report = fleetList();
        // Sets printOnFirstPage on band 0, the title band.
        report.pages[0].bands[0].printOnFirstPage = true;
        PrepareOptions options;
        options.data = &registry;
        // A fixed start moment makes the StartDateTime text in prMemoObj19 reproducible; the
        // expected string below is that moment in the object's pattern, with month names from the
        // scoped translation.
        options.startMoment = QDateTime(QDate(2026, 7, 1), QTime(9, 30, 5));
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));

        // Page height is taken from the prepared page, so the footer and row limits follow
        // whatever page size preparation used.
        const double pageHeight = out.pages[0].size.height();
        const double margin = units::mmToPx(10);
        // First page: (1122.5 - 2*37.8 - 40 footer - 167 title - 23 header) / 20 = 40 rows,
        // later pages 52 rows: 120 rows take 40 + 52 + 28, three pages.
        QCOMPARE(int(out.pages.size()), 3);
        QCOMPARE(textsOf(out, u"prMemoObj2"_s), QStringList{u"Parc auto"_s});
        QCOMPARE(textsOf(out, u"prMemoObj19"_s), QStringList{u"01 iulie 2026 09:30:05"_s});
        QCOMPARE(textsOf(out, u"prMemoObj11"_s), (QStringList{u"Pagina 1 din 3"_s, u"Pagina 2 din 3"_s, u"Pagina 3 din 3"_s}));
        QStringList expectedLines;
        for (int i = 1; i <= 120; ++i)
            expectedLines.append(QString::number(i));
        // LineNo() numbers rows from 1 and keeps counting across pages, giving 1 to 120 and not
        // restarting at each page.
        QCOMPARE(textsOf(out, u"prMemoObj13"_s), expectedLines);

        for (std::size_t p = 0; p < out.pages.size(); ++p) {
            const PreparedPage& page = out.pages[p];
            double headerBottom = 0;
            int headers = 0;
            for (const PlacedObject& o : page.objects) {
                if (out.nameOf(o) == u"prMemoObj12"_s) {
                    ++headers;
                    // 22 is the header object's height, so headerBottom is where rows may begin.
                    // The rows on this page are checked with a one-pixel tolerance below.
                    headerBottom = o.rect.top() + 22;
                    QCOMPARE(o.rect.top(), p == 0 ? margin + 167 : margin); // below the title on page 1
                }
                if (out.nameOf(o) == u"prMemoObj11"_s)
                    QCOMPARE(o.rect.top(), pageHeight - margin - 40 + 6); // footer at the bottom
                if (out.nameOf(o) == u"prMemoObj13"_s) {
                    QVERIFY(o.rect.top() >= headerBottom - 1);
                    // Every row must end above the top of the footer band, within 0.01 for
                    // floating-point rounding.
                    QVERIFY(o.rect.bottom() <= pageHeight - margin - 40 + 0.01);
                }
            }
            // Exactly one page header per page: repeated on every page, never doubled.
            QCOMPARE(headers, 1);
        }
    }

    void pageHeaderCanSkipFirstPage()
    {
        auto data = cars(60);
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        Report report = fleetList();
        // With printOnFirstPage false, the header is missing on page 1 but repeats from page 2 on;
        // 60 rows make sure there is a page 2.
        report.pages[0].bands[1].printOnFirstPage = false;
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QVERIFY(out.pages.size() >= 2);
        QVERIFY(!texts(out.pages[0]).contains(u"Nr. crt."_s));
        QVERIFY(texts(out.pages[1]).contains(u"Nr. crt."_s));
    }

    void bandThatDoesNotFitMovesToNextPage()
    {
        auto data = cars(40); // fills page 1 up to the footer exactly
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        Report report = fleetList();
        // The 100-high summary cannot fit below the 40 rows that fill page 1, so it must move
        // whole to page 2.
        report.pages[0].bands.append(band(BandKind::ReportSummary, u"Summary"_s, 100,
                                          {text(u"Total"_s, {0, 0, 200, 20}, u"Masini: [Count(prHDetailBand1)] / [Sum(dm.adoCar.Km)]"_s)}));
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(int(out.pages.size()), 2);
        // The summary must not also be left on page 1.
        QVERIFY(!texts(out.pages[0]).contains(u"Masini: 40 / 8200"_s));
        const auto& second = out.pages[1].objects;
        const auto total = std::find_if(second.begin(), second.end(), [&out](const PlacedObject& o) { return out.nameOf(o) == u"Total"_s; });
        QVERIFY(total != second.end());
        // Count and Sum are taken over all 40 rows, although the summary prints on a page with no
        // rows: 40 cars and 8200 km, as worked out in cars().
        QCOMPARE(total->text, QString(u"Masini: 40 / 8200"_s));
        QCOMPARE(total->rect.top(), units::mmToPx(10) + 23); // right below the repeated page header
        // The page moved to by the summary raises the total in every footer to 2.
        QCOMPARE(textsOf(out, u"prMemoObj11"_s), (QStringList{u"Pagina 1 din 2"_s, u"Pagina 2 din 2"_s}));
    }

    // A data band in three columns: each row's page, column and line, and the band after the
    // rows starting below the longest column.
    void dataBandInColumns_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QList<QList<int>>>("placed"); // per row: page, column, line
        QTest::addColumn<double>("summaryLine");       // lines below the top of the last page
        QTest::newRow("top to bottom, then left to right") << "prcdTopBottomLeftRight"
                                                           << QList<QList<int>>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 2, 0}, {0, 2, 1}, {0, 2, 2}, {1, 0, 0}, {1, 0, 1}} << 2.0;
        QTest::newRow("left to right, then top to bottom") << "prcdLeftRightTopBottom"
                                                           << QList<QList<int>>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {1, 0, 0}, {1, 1, 0}} << 1.0;
    }
    void dataBandInColumns()
    {
        QFETCH(QString, direction);
        QFETCH(QList<QList<int>>, placed);
        QFETCH(double, summaryLine);
        auto data = cars(11);
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        Band detail = band(BandKind::MasterData, u"Detail"_s, 30, {text(u"Nr"_s, {0, 0, 100, 30}, u"[dm.adoCar.SerialNumber]"_s)}, u"dm.adoCar"_s);
        detail.columnCount = 3;
        detail.columnDirection = direction;
        Report report = reportWith(TemplateFormat::Prt, {band(BandKind::ReportTitle, u"Title"_s, 10, {text(u"T"_s, {0, 0, 100, 10}, u"Delegati"_s)}), detail, band(BandKind::ReportSummary, u"Summary"_s, 20, {text(u"End"_s, {0, 0, 100, 20}, u"Sfarsit"_s)})});
        Page& page = report.pages[0];
        const double m = units::mmToPx(10);
        page.orientation = Orientation::Landscape;
        page.width = units::mmToPx(210);
        // 95 leaves room for three rows of 30 (90) but not four. After nine rows only 5 remain,
        // too little for the 20-high summary.
        page.height = 2 * m + 10 + 95; // the title and three rows of 30
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(int(out.pages.size()), 2);
        // Each column is a third of the printable width, so column c starts at m + c·step.
        const double step = (units::mmToPx(210) - 2 * m) / 3;
        for (int row = 0; row < placed.size(); ++row) {
            const int pageNo = placed[row][0], column = placed[row][1], line = placed[row][2];
            const QString serial = QString(u"B-%1-XYZ"_s).arg(row + 1);
            const auto& objects = out.pages[std::size_t(pageNo)].objects;
            const auto it = std::find_if(objects.begin(), objects.end(), [&](const PlacedObject& o) { return o.text == serial; });
            QVERIFY2(it != objects.end(), qPrintable(serial));
            // The 10-high title appears only on page 0, so only there are rows shifted down by it.
            const QPointF expected(m + column * step, m + (pageNo == 0 ? 10 : 0) + line * 30);
            QVERIFY2(std::abs(it->rect.left() - expected.x()) < 0.01 && std::abs(it->rect.top() - expected.y()) < 0.01,
                     qPrintable(QString(u"%1 at %2,%3"_s).arg(serial).arg(it->rect.left()).arg(it->rect.top())));
        }
        const auto& last = out.pages[1].objects;
        const auto end = std::find_if(last.begin(), last.end(), [&out](const PlacedObject& o) { return out.nameOf(o) == u"End"_s; });
        QVERIFY(end != last.end());
        // The summary starts at the left margin, summaryLine rows below the top margin of page 2.
        QCOMPARE(end->rect.topLeft(), QPointF(m, m + summaryLine * 30));
    }

    void groupsWithSums_data()
    {
        // The format is passed as int and cast back, so the enum needs no metatype declaration.
        QTest::addColumn<int>("format");
        QTest::newRow("prt group") << int(TemplateFormat::Prt);
        QTest::newRow("fr3 group") << int(TemplateFormat::Fr3);
    }
    void groupsWithSums()
    {
        QFETCH(int, format);
        // Pret holds strings. The expected sums 3.3, 0.05 and 4 show that they are added as
        // numbers and printed without trailing zeros.
        auto data = std::make_unique<MemoryDataSet>(QStringList{u"Marca"_s, u"Km"_s, u"Pret"_s},
                                                    QList<QVariantList>{{u"Dacia"_s, 10, u"1.10"_s}, {u"Dacia"_s, 20, u"2.20"_s}, {u"Ford"_s, 5, u"0.05"_s}, {u"Opel"_s, 7, u"3"_s}, {u"Opel"_s, 1, u"1"_s}});
        DataRegistry registry;
        registry.add(u"Masini"_s, data.get());
        const bool fr3 = TemplateFormat(format) == TemplateFormat::Fr3;
        Band header = band(BandKind::GroupHeader, u"GroupHeader1"_s, 20, {text(u"Head"_s, {0, 0, 200, 20}, u"[Masini.\"Marca\"]"_s)});
        Band row = band(BandKind::MasterData, u"MasterData1"_s, 20, {text(u"Row"_s, {0, 0, 200, 20}, u"[Masini.\"Km\"]"_s)}, u"Masini"_s);
        // Fr3 sums name the field in angle brackets and the band to sum over. Prt sums name the
        // field alone.
        const QString sum = fr3 ? u"[SUM(<Masini.\"Km\">, MasterData1)] [SUM(<Masini.\"Pret\">, MasterData1)]"_s : u"[Sum(Masini.Km)] [Sum(Masini.Pret)]"_s;
        Band footer = band(BandKind::GroupFooter, u"GroupFooter1"_s, 20, {text(u"Foot"_s, {0, 0, 300, 20}, u"[Masini.\"Marca\"]: "_s + sum)});
        Band summary = band(BandKind::ReportSummary, u"Summary1"_s, 20, {text(u"All"_s, {0, 0, 300, 20}, u"[Sum(Masini.Km)] in [Count(MasterData1)]"_s)});
        Report report;
        // In Fr3 the bands are listed backwards, and each header condition and band top decides
        // the order. In Prt the header and footer join a group through its name and a Group entry
        // giving the expression and the data band.
        if (fr3) {
            header.condition = u"Masini.\"Marca\""_s;
            header.top = 10;
            row.top = 40;
            footer.top = 70;
            summary.top = 100;
            report = reportWith(TemplateFormat::Fr3, {summary, footer, row, header}); // placed by their tops
        } else {
            header.group = footer.group = u"prGroup1"_s;
            report = reportWith(TemplateFormat::Prt, {header, row, footer, summary});
            report.groups.append(Group{u"prGroup1"_s, u"Masini.Marca"_s, u"MasterData1"_s, {}});
        }
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        // Each group prints its header, its rows, then its footer with sums over that group only.
        // The summary gives totals for all rows: 10+20+5+7+1 = 43 km over 5 rows.
        QCOMPARE(texts(out.pages[0]), (QStringList{u"Dacia"_s, u"10"_s, u"20"_s, u"Dacia: 30 3.3"_s, u"Ford"_s, u"5"_s, u"Ford: 5 0.05"_s, u"Opel"_s, u"7"_s, u"1"_s, u"Opel: 8 4"_s, u"43 in 5"_s}));
    }

    void nestedMasterDetailOverOneDataSet_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("expected");
        // The title reads the first row (Pop). The master band over the same data set prints once,
        // and the detail band lists all three trips. With no rows, the title's field prints empty
        // and neither data band prints.
        QTest::newRow("three trips") << 3 << QStringList{u"Sofer: Pop"_s, u"Destinatia"_s, u"Arad"_s, u"Brasov"_s, u"Cluj"_s};
        QTest::newRow("no trips") << 0 << QStringList{u"Sofer: "_s};
    }
    void nestedMasterDetailOverOneDataSet()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, expected);
        const QStringList places{u"Arad"_s, u"Brasov"_s, u"Cluj"_s};
        auto trips = std::make_unique<MemoryDataSet>(QStringList{u"Destinatia"_s, u"nume"_s});
        for (int i = 0; i < rows; ++i)
            trips->append({places[i], i == 0 ? u"Pop"_s : u"Ionescu"_s});
        DataRegistry registry;
        registry.add(u"Curse"_s, trips.get());
        Band title = band(BandKind::ReportTitle, u"ReportTitle1"_s, 40, {text(u"Cursenume"_s, {0, 0, 200, 20}, u"Sofer: [Curse.\"nume\"]"_s)});
        Band master = band(BandKind::MasterData, u"MasterData1"_s, 30, {text(u"Memo7"_s, {0, 0, 180, 30}, u"Destinatia"_s)}, u"Curse"_s);
        Band detail = band(BandKind::DetailData, u"DetailData1"_s, 20, {text(u"CurseDestinatia"_s, {0, 0, 180, 20}, u"[Curse.\"Destinatia\"]"_s)}, u"Curse"_s);
        title.top = 0;
        master.top = 60;
        detail.top = 110;
        Report report = reportWith(TemplateFormat::Fr3, {title, master, detail});
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(int(out.pages.size()), 1);
        QCOMPARE(texts(out.pages[0]), expected);
    }

    void userDataGoesToTheRightObjects()
    {
        auto data = cars(70);
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        int calls = 0;
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        // The callback runs during preparation: out is captured by reference so nameOf works on
        // the object being placed. The data set is positioned on the row being placed, so its id
        // belongs to that row.
        options.userData = [&](const Object& o, PlacedObject& placed) -> std::optional<qint32> {
            ++calls;
            if (o.name != u"prMemoObj6"_s)
                return std::nullopt;
            Q_ASSERT(out.nameOf(placed) == o.name);
            return data->value(u"id"_s).toInt();
        };
        // The default PrepareOptions has no cancelling progress, so this and the later calls
        // return true.
        QVERIFY(prepareReport(fleetList(), options, out));
        int placed = 0;
        int linked = 0;
        for (const PreparedPage& p : out.pages) {
            placed += int(p.objects.size());
            for (const PlacedObject& o : p.objects) {
                if (out.nameOf(o) == u"prMemoObj6"_s) {
                    ++linked;
                    QVERIFY(o.userData.has_value());
                    // The registration number B-n-XYZ belongs to the car with id 99 + n.
                    QCOMPARE(*o.userData, 99 + o.text.section(u'-', 1, 1).toInt());
                } else {
                    // Returning nullopt must leave userData empty for every other object.
                    QVERIFY(!o.userData.has_value());
                }
            }
        }
        QCOMPARE(linked, 70);
        QCOMPARE(calls, placed); // once per placed object, also with the second pass for PagesCount
    }

    void unknownFieldFailsOrPrintsEmpty()
    {
        auto data = cars(3);
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        Report report = fleetList();
        // bands[2].objects[1] is prMemoObj6; Culoare is not a column of cars().
        report.pages[0].bands[2].objects[1].text = u"[dm.adoCar.Culoare]"_s;
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        // Without an expressionErrors handler, an unknown field throws ReportError, and its
        // message names both the object and the field.
        try {
            prepareReport(report, options, out);
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(u"prMemoObj6"_s) && e.message().contains(u"Culoare"_s), qPrintable(e.message()));
        }
        QStringList reported;
        options.expressionErrors = [&](const QString& m) { reported.append(m); };
        QVERIFY(prepareReport(report, options, out));
        // With a handler, the error is reported once although three rows evaluate the field, and
        // the field prints as an empty text on each row.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(textsOf(out, u"prMemoObj6"_s), (QStringList{u""_s, u""_s, u""_s}));

        // An unknown data set name on the data band throws. The handler is cleared first, so this
        // checks the case without a handler.
        report.pages[0].bands[2].dataSet = u"dm.adoNimic"_s;
        options.expressionErrors = {};
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(report, options, out));
    }

    void boundControlsRestWhileRowsAreRead()
    {
        // Counts calls to disableDisplay and enableDisplay in off, and flags any value() read made
        // while display is on (off ≤ 0).
        struct Watched : MemoryDataSet {
            using MemoryDataSet::MemoryDataSet;
            int off = 0;
            bool readWhileShown = false;
            void disableDisplay() override { ++off; }
            void enableDisplay() override { --off; }
            QVariant value(const QString& f) const override
            {
                // value() is const, so a const_cast is needed to record the flag.
                if (off <= 0)
                    const_cast<Watched*>(this)->readWhileShown = true;
                return MemoryDataSet::value(f);
            }
        };
        Watched data(QStringList{u"id"_s, u"SerialNumber"_s}, {{1, u"B-1"_s}, {2, u"B-2"_s}});
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, &data);
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(fleetList(), options, out));
        // The calls must balance to zero after a successful run, and every read must fall inside
        // the disabled span.
        QCOMPARE(data.off, 0);
        QVERIFY(!data.readWhileShown);
        Report broken = fleetList();
        broken.pages[0].bands[2].objects[1].text = u"[dm.adoCar.Culoare]"_s;
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(broken, options, out));
        QCOMPARE(data.off, 0); // switched on again after a failure too
    }

    void cancelledPreparationKeepsNoPage()
    {
        struct CancelAfter : Progress {
            int left = 5;
            // --left > 0 is true on calls 1 to 4 and false on the 5th, so preparation is asked to
            // stop after four steps, well before 200 rows are done.
            bool step(int, int) override { return --left > 0; }
        } progress;
        auto data = cars(200);
        DataRegistry registry;
        registry.add(u"dm.adoCar"_s, data.get());
        PrepareOptions options;
        options.data = &registry;
        options.progress = &progress;
        PreparedReport out;
        QVERIFY(!prepareReport(fleetList(), options, out));
        // A cancelled run returns false and leaves no partial pages in out.
        QVERIFY(out.pages.empty());
    }

    void wordWrappedCellsGrowTheRow()
    {
        auto data = std::make_unique<MemoryDataSet>(QStringList{u"a"_s, u"b"_s},
                                                    QList<QVariantList>{{u"scurt"_s, u"un text destul de lung incat sa treaca pe mai multe randuri in celula"_s}, {u"x"_s, u"y"_s}});
        DataRegistry registry;
        registry.add(u"T"_s, data.get());
        Object a = text(u"A"_s, {0, 0, 80, 18}, u"[T.\"a\"]"_s);
        Object b = text(u"B"_s, {80, 0, 80, 18}, u"[T.\"b\"]"_s);
        for (Object* o : {&a, &b}) {
            o->wordWrap = true;
            o->stretchMode = StretchMode::MaxHeight;
        }
        // A stretches to the row's largest height and B to its own text height, while the band
        // itself grows to fit.
        b.stretchMode = StretchMode::ActualHeight;
        Band row = band(BandKind::MasterData, u"MasterData1"_s, 18, {a, b}, u"T"_s);
        row.stretch = StretchMode::ActualHeight;
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(reportWith(TemplateFormat::Fr3, {row}), options, out));
        const auto& objs = out.pages[0].objects;
        // Two rows of two cells give four placed objects, in row order.
        QCOMPARE(int(objs.size()), 4);
        QVERIFY(objs[1].rect.height() > 50);                    // the long text grew
        QCOMPARE(objs[0].rect.height(), objs[1].rect.height()); // its neighbour keeps the common height
        QCOMPARE(objs[2].rect.top(), objs[1].rect.bottom());    // the next row starts below
        QCOMPARE(objs[2].rect.height(), 18.0);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstPrepare)
#include "tst_prepare.moc"
