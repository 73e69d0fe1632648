#include "report/datainterface.h"
#include "report/model.h"
#include "report/prepare.h"
#include "report/units.h"

#include "i18n/translations.h"

#include <QtTest>

using namespace rpt;

namespace {

Object text(const QString& name, const QRectF& rect, const QString& t)
{
    Object o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = t;
    return o;
}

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

QStringList textsOf(const PreparedReport& r, const QString& objectName)
{
    QStringList out;
    for (const PreparedPage& p : r.pages)
        for (const PlacedObject& o : p.objects)
            if (o.name == objectName)
                out.append(o.text);
    return out;
}

std::unique_ptr<MemoryDataSet> cars(int count)
{
    auto ds = std::make_unique<MemoryDataSet>(QStringList{"id", "SerialNumber", "Marca", "Km"});
    for (int i = 0; i < count; ++i)
        ds->append({100 + i, QString("B-%1-XYZ").arg(i + 1), i < count / 2 ? "Dacia" : "Ford", (i + 1) * 10});
    return ds;
}

// The fleet list's shape: title, page header on every page, one row per car, page footer.
Report fleetList()
{
    return reportWith(TemplateFormat::Prt, {
        band(BandKind::ReportTitle, "prHTitleBand1", 167, {text("prMemoObj2", {82, 8, 215, 32}, "Parc auto"),
                                                           text("prMemoObj19", {594, 2, 105, 20}, "[:<dd mmmm yyyy hh:nn:ss>StartDateTime]")}),
        band(BandKind::PageHeader, "prHPageHeaderBand1", 23, {text("prMemoObj12", {2, 0, 45, 22}, "Nr. crt.")}),
        band(BandKind::MasterData, "prHDetailBand1", 20, {text("prMemoObj13", {2, -1, 45, 20}, "[dm.adoCar.LineNo()]"),
                                                          text("prMemoObj6", {47, -1, 139, 20}, "[dm.adoCar.SerialNumber]")},
             "dm.adoCar"),
        band(BandKind::PageFooter, "prHPageFooterBand1", 40, {text("prMemoObj11", {2, 6, 709, 25}, "Pagina [Page] din [PagesCount]")}),
    });
}

} // namespace

class TstPrepare : public QObject {
    Q_OBJECT

private slots:
    void fleetListPagination()
    {
        const i18n::ScopedRomanian romanian;   // month names as the program shows them
        auto data = cars(120);
        DataRegistry registry;
        registry.add("dm.adoCar", data.get());
        Report report = fleetList();
        report.pages[0].bands[0].printOnFirstPage = true;
        PrepareOptions options;
        options.data = &registry;
        options.startMoment = QDateTime(QDate(2026, 7, 1), QTime(9, 30, 5));
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));

        const double pageHeight = out.pages[0].size.height();
        const double margin = units::mmToPx(10);
        // First page: (1122.5 - 2*37.8 - 40 footer - 167 title - 23 header) / 20 = 40 rows,
        // later pages 52 rows: 120 rows take 40 + 52 + 28, three pages.
        QCOMPARE(int(out.pages.size()), 3);
        QCOMPARE(textsOf(out, "prMemoObj2"), QStringList{"Parc auto"});
        QCOMPARE(textsOf(out, "prMemoObj19"), QStringList{"01 iulie 2026 09:30:05"});
        QCOMPARE(textsOf(out, "prMemoObj11"), (QStringList{"Pagina 1 din 3", "Pagina 2 din 3", "Pagina 3 din 3"}));
        QStringList expectedLines;
        for (int i = 1; i <= 120; ++i)
            expectedLines.append(QString::number(i));
        QCOMPARE(textsOf(out, "prMemoObj13"), expectedLines);

        for (std::size_t p = 0; p < out.pages.size(); ++p) {
            const PreparedPage& page = out.pages[p];
            double headerBottom = 0;
            int headers = 0;
            for (const PlacedObject& o : page.objects) {
                if (o.name == "prMemoObj12") {
                    ++headers;
                    headerBottom = o.rect.top() + 22;
                    QCOMPARE(o.rect.top(), p == 0 ? margin + 167 : margin); // below the title on page 1
                }
                if (o.name == "prMemoObj11")
                    QCOMPARE(o.rect.top(), pageHeight - margin - 40 + 6); // footer at the bottom
                if (o.name == "prMemoObj13") {
                    QVERIFY(o.rect.top() >= headerBottom - 1);
                    QVERIFY(o.rect.bottom() <= pageHeight - margin - 40 + 0.01);
                }
            }
            QCOMPARE(headers, 1);
        }
    }

    void pageHeaderCanSkipFirstPage()
    {
        auto data = cars(60);
        DataRegistry registry;
        registry.add("dm.adoCar", data.get());
        Report report = fleetList();
        report.pages[0].bands[1].printOnFirstPage = false;
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QVERIFY(out.pages.size() >= 2);
        QVERIFY(!texts(out.pages[0]).contains("Nr. crt."));
        QVERIFY(texts(out.pages[1]).contains("Nr. crt."));
    }

    void bandThatDoesNotFitMovesToNextPage()
    {
        auto data = cars(40); // fills page 1 up to the footer exactly
        DataRegistry registry;
        registry.add("dm.adoCar", data.get());
        Report report = fleetList();
        report.pages[0].bands.append(band(BandKind::ReportSummary, "Summary", 100,
                                          {text("Total", {0, 0, 200, 20}, "Masini: [Count(prHDetailBand1)] / [Sum(dm.adoCar.Km)]")}));
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(int(out.pages.size()), 2);
        QVERIFY(!texts(out.pages[0]).contains("Masini: 40 / 8200"));
        const auto& second = out.pages[1].objects;
        const auto total = std::find_if(second.begin(), second.end(), [](const PlacedObject& o) { return o.name == "Total"; });
        QVERIFY(total != second.end());
        QCOMPARE(total->text, QString("Masini: 40 / 8200"));
        QCOMPARE(total->rect.top(), units::mmToPx(10) + 23); // right below the repeated page header
        QCOMPARE(textsOf(out, "prMemoObj11"), (QStringList{"Pagina 1 din 2", "Pagina 2 din 2"}));
    }

    // A data band in three columns: each row's page, column and line, and the band after the
    // rows starting below the longest column.
    void dataBandInColumns_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QList<QList<int>>>("placed"); // per row: page, column, line
        QTest::addColumn<double>("summaryLine");       // lines below the top of the last page
        QTest::newRow("top to bottom, then left to right") << "prcdTopBottomLeftRight"
            << QList<QList<int>>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2},
                                 {0, 2, 0}, {0, 2, 1}, {0, 2, 2}, {1, 0, 0}, {1, 0, 1}} << 2.0;
        QTest::newRow("left to right, then top to bottom") << "prcdLeftRightTopBottom"
            << QList<QList<int>>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1},
                                 {0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {1, 0, 0}, {1, 1, 0}} << 1.0;
    }
    void dataBandInColumns()
    {
        QFETCH(QString, direction);
        QFETCH(QList<QList<int>>, placed);
        QFETCH(double, summaryLine);
        auto data = cars(11);
        DataRegistry registry;
        registry.add("dm.adoCar", data.get());
        Band detail = band(BandKind::MasterData, "Detail", 30, {text("Nr", {0, 0, 100, 30}, "[dm.adoCar.SerialNumber]")}, "dm.adoCar");
        detail.columnCount = 3;
        detail.columnDirection = direction;
        Report report = reportWith(TemplateFormat::Prt, {band(BandKind::ReportTitle, "Title", 10, {text("T", {0, 0, 100, 10}, "Delegati")}),
                                                         detail, band(BandKind::ReportSummary, "Summary", 20, {text("End", {0, 0, 100, 20}, "Sfarsit")})});
        Page& page = report.pages[0];
        const double m = units::mmToPx(10);
        page.orientation = Orientation::Landscape;
        page.width = units::mmToPx(210);
        page.height = 2 * m + 10 + 95; // the title and three rows of 30
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(int(out.pages.size()), 2);
        const double step = (units::mmToPx(210) - 2 * m) / 3;
        for (int row = 0; row < placed.size(); ++row) {
            const int pageNo = placed[row][0], column = placed[row][1], line = placed[row][2];
            const QString serial = QString("B-%1-XYZ").arg(row + 1);
            const auto& objects = out.pages[std::size_t(pageNo)].objects;
            const auto it = std::find_if(objects.begin(), objects.end(), [&](const PlacedObject& o) { return o.text == serial; });
            QVERIFY2(it != objects.end(), qPrintable(serial));
            const QPointF expected(m + column * step, m + (pageNo == 0 ? 10 : 0) + line * 30);
            QVERIFY2(std::abs(it->rect.left() - expected.x()) < 0.01 && std::abs(it->rect.top() - expected.y()) < 0.01,
                     qPrintable(QString("%1 at %2,%3").arg(serial).arg(it->rect.left()).arg(it->rect.top())));
        }
        const auto& last = out.pages[1].objects;
        const auto end = std::find_if(last.begin(), last.end(), [](const PlacedObject& o) { return o.name == "End"; });
        QVERIFY(end != last.end());
        QCOMPARE(end->rect.topLeft(), QPointF(m, m + summaryLine * 30));
    }

    void groupsWithSums_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("prt group") << int(TemplateFormat::Prt);
        QTest::newRow("fr3 group") << int(TemplateFormat::Fr3);
    }
    void groupsWithSums()
    {
        QFETCH(int, format);
        auto data = std::make_unique<MemoryDataSet>(QStringList{"Marca", "Km", "Pret"},
            QList<QVariantList>{{"Dacia", 10, "1.10"}, {"Dacia", 20, "2.20"}, {"Ford", 5, "0.05"}, {"Opel", 7, "3"}, {"Opel", 1, "1"}});
        DataRegistry registry;
        registry.add("Masini", data.get());
        const bool fr3 = TemplateFormat(format) == TemplateFormat::Fr3;
        Band header = band(BandKind::GroupHeader, "GroupHeader1", 20, {text("Head", {0, 0, 200, 20}, "[Masini.\"Marca\"]")});
        Band row = band(BandKind::MasterData, "MasterData1", 20, {text("Row", {0, 0, 200, 20}, "[Masini.\"Km\"]")}, "Masini");
        const QString sum = fr3 ? "[SUM(<Masini.\"Km\">, MasterData1)] [SUM(<Masini.\"Pret\">, MasterData1)]" : "[Sum(Masini.Km)] [Sum(Masini.Pret)]";
        Band footer = band(BandKind::GroupFooter, "GroupFooter1", 20, {text("Foot", {0, 0, 300, 20}, "[Masini.\"Marca\"]: " + sum)});
        Band summary = band(BandKind::ReportSummary, "Summary1", 20, {text("All", {0, 0, 300, 20}, "[Sum(Masini.Km)] in [Count(MasterData1)]")});
        Report report;
        if (fr3) {
            header.condition = "Masini.\"Marca\"";
            header.top = 10; row.top = 40; footer.top = 70; summary.top = 100;
            report = reportWith(TemplateFormat::Fr3, {summary, footer, row, header}); // placed by their tops
        } else {
            header.group = footer.group = "prGroup1";
            report = reportWith(TemplateFormat::Prt, {header, row, footer, summary});
            report.groups.append(Group{"prGroup1", "Masini.Marca", "MasterData1", {}});
        }
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(texts(out.pages[0]), (QStringList{"Dacia", "10", "20", "Dacia: 30 3.3", "Ford", "5", "Ford: 5 0.05",
                                                   "Opel", "7", "1", "Opel: 8 4", "43 in 5"}));
    }

    void nestedMasterDetailOverOneDataSet_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three trips") << 3 << QStringList{"Sofer: Pop", "Destinatia", "Arad", "Brasov", "Cluj"};
        QTest::newRow("no trips") << 0 << QStringList{"Sofer: "};
    }
    void nestedMasterDetailOverOneDataSet()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, expected);
        const QStringList places{"Arad", "Brasov", "Cluj"};
        auto trips = std::make_unique<MemoryDataSet>(QStringList{"Destinatia", "nume"});
        for (int i = 0; i < rows; ++i)
            trips->append({places[i], i == 0 ? "Pop" : "Ionescu"});
        DataRegistry registry;
        registry.add("Curse", trips.get());
        Band title = band(BandKind::ReportTitle, "ReportTitle1", 40, {text("Cursenume", {0, 0, 200, 20}, "Sofer: [Curse.\"nume\"]")});
        Band master = band(BandKind::MasterData, "MasterData1", 30, {text("Memo7", {0, 0, 180, 30}, "Destinatia")}, "Curse");
        Band detail = band(BandKind::DetailData, "DetailData1", 20, {text("CurseDestinatia", {0, 0, 180, 20}, "[Curse.\"Destinatia\"]")}, "Curse");
        title.top = 0; master.top = 60; detail.top = 110;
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
        registry.add("dm.adoCar", data.get());
        int calls = 0;
        PrepareOptions options;
        options.data = &registry;
        options.userData = [&](const Object& o, PlacedObject& placed) -> std::optional<qint32> {
            ++calls;
            if (o.name != "prMemoObj6")
                return std::nullopt;
            Q_ASSERT(placed.name == o.name);
            return data->value("id").toInt();
        };
        PreparedReport out;
        QVERIFY(prepareReport(fleetList(), options, out));
        int placed = 0;
        int linked = 0;
        for (const PreparedPage& p : out.pages) {
            placed += int(p.objects.size());
            for (const PlacedObject& o : p.objects) {
                if (o.name == "prMemoObj6") {
                    ++linked;
                    QVERIFY(o.userData.has_value());
                    // The registration number B-n-XYZ belongs to the car with id 99 + n.
                    QCOMPARE(*o.userData, 99 + o.text.section('-', 1, 1).toInt());
                } else {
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
        registry.add("dm.adoCar", data.get());
        Report report = fleetList();
        report.pages[0].bands[2].objects[1].text = "[dm.adoCar.Culoare]";
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        try {
            prepareReport(report, options, out);
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains("prMemoObj6") && e.message().contains("Culoare"), qPrintable(e.message()));
        }
        QStringList reported;
        options.expressionErrors = [&](const QString& m) { reported.append(m); };
        QVERIFY(prepareReport(report, options, out));
        QCOMPARE(reported.size(), 1);
        QCOMPARE(textsOf(out, "prMemoObj6"), (QStringList{"", "", ""}));

        report.pages[0].bands[2].dataSet = "dm.adoNimic";
        options.expressionErrors = {};
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(report, options, out));
    }

    void boundControlsRestWhileRowsAreRead()
    {
        struct Watched : MemoryDataSet {
            using MemoryDataSet::MemoryDataSet;
            int off = 0;
            bool readWhileShown = false;
            void disableDisplay() override { ++off; }
            void enableDisplay() override { --off; }
            QVariant value(const QString& f) const override
            {
                if (off <= 0)
                    const_cast<Watched*>(this)->readWhileShown = true;
                return MemoryDataSet::value(f);
            }
        };
        Watched data(QStringList{"id", "SerialNumber"}, {{1, "B-1"}, {2, "B-2"}});
        DataRegistry registry;
        registry.add("dm.adoCar", &data);
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(fleetList(), options, out));
        QCOMPARE(data.off, 0);
        QVERIFY(!data.readWhileShown);
        Report broken = fleetList();
        broken.pages[0].bands[2].objects[1].text = "[dm.adoCar.Culoare]";
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(broken, options, out));
        QCOMPARE(data.off, 0); // switched on again after a failure too
    }

    void cancelledPreparationKeepsNoPage()
    {
        struct CancelAfter : Progress {
            int left = 5;
            bool step(int, int) override { return --left > 0; }
        } progress;
        auto data = cars(200);
        DataRegistry registry;
        registry.add("dm.adoCar", data.get());
        PrepareOptions options;
        options.data = &registry;
        options.progress = &progress;
        PreparedReport out;
        QVERIFY(!prepareReport(fleetList(), options, out));
        QVERIFY(out.pages.empty());
    }

    void wordWrappedCellsGrowTheRow()
    {
        auto data = std::make_unique<MemoryDataSet>(QStringList{"a", "b"},
            QList<QVariantList>{{"scurt", "un text destul de lung incat sa treaca pe mai multe randuri in celula"}, {"x", "y"}});
        DataRegistry registry;
        registry.add("T", data.get());
        Object a = text("A", {0, 0, 80, 18}, "[T.\"a\"]");
        Object b = text("B", {80, 0, 80, 18}, "[T.\"b\"]");
        for (Object* o : {&a, &b}) {
            o->wordWrap = true;
            o->stretchMode = StretchMode::MaxHeight;
        }
        b.stretchMode = StretchMode::ActualHeight;
        Band row = band(BandKind::MasterData, "MasterData1", 18, {a, b}, "T");
        row.stretch = StretchMode::ActualHeight;
        PrepareOptions options;
        options.data = &registry;
        PreparedReport out;
        QVERIFY(prepareReport(reportWith(TemplateFormat::Fr3, {row}), options, out));
        const auto& objs = out.pages[0].objects;
        QCOMPARE(int(objs.size()), 4);
        QVERIFY(objs[1].rect.height() > 50);                      // the long text grew
        QCOMPARE(objs[0].rect.height(), objs[1].rect.height());   // its neighbour keeps the common height
        QCOMPARE(objs[2].rect.top(), objs[1].rect.bottom());      // the next row starts below
        QCOMPARE(objs[2].rect.height(), 18.0);
    }
};

QTEST_MAIN(TstPrepare)
#include "tst_prepare.moc"
