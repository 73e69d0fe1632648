// The shipped templates as the codecs read them: the fleet list and the trip sheet keep their
// designed layout, the two free layouts declare what the commands hand them.
#include <report/codec.h>
#include <report/model.h>
#include <report/renderfont.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Templates are read from the source tree named by the ODEX_SOURCE_DIR environment variable, so it
// has to be set when the test runs.
QString shipped(const QString& name)
{
    return qEnvironmentVariable("ODEX_SOURCE_DIR") + QStringLiteral("/reports/Rapoarte/") + name;
}

// One letter for each frame side that is shown, always in left, top, right, bottom order; for
// example a left and bottom frame gives "lb", and no frame gives "".
QString frameSides(const rpt::Frame& f)
{
    QString s;
    if (f.left.show) s += u'l';
    if (f.top.show) s += u't';
    if (f.right.show) s += u'r';
    if (f.bottom.show) s += u'b';
    return s;
}

// Returns the first band, in page and band order, that holds an object with that name, or nullptr
// when there is none.
const rpt::Band* bandOf(const rpt::Report& r, const QString& objectName)
{
    for (const rpt::Page& p : r.pages)
        for (const rpt::Band& b : p.bands)
            for (const rpt::Object& o : b.objects)
                if (o.name == objectName)
                    return &b;
    return nullptr;
}

constexpr double PxPerMm = 96.0 / 25.4;

} // namespace

// Both shipped templates are loaded once in initTestCase and shared by the test functions that
// follow.
class TestTemplates : public QObject {
    Q_OBJECT

    rpt::Report m_fleet;
    rpt::Report m_trips;

private slots:
    void initTestCase()
    {
        m_fleet = rpt::loadTemplate(shipped(u"masini.prt"_s));
        m_trips = rpt::loadTemplate(shipped(u"cursa.fr3"_s));
    }

    void fleetListReportAndBands()
    {
        QVERIFY(m_fleet.settings.showProgress);
        QVERIFY(m_fleet.settings.canUserEdit);
        QStringList variables;
        for (const rpt::Variable& v : m_fleet.variables) {
            variables << v.name;
            // Every declared variable starts with no value.
            QVERIFY(v.value.isEmpty());
        }
        QCOMPARE(variables, (QStringList{u"filtru"_s, u"USA"_s, u"euro"_s, u"operator"_s, u"cnp"_s}));
        QCOMPARE(m_fleet.pages.size(), 1);
        const rpt::Page& page = m_fleet.pages[0];
        QCOMPARE(page.paperSize, 9);
        QCOMPARE(qRound(page.width / PxPerMm), 210);
        QCOMPARE(qRound(page.margins.left / PxPerMm), 10);
        QStringList bands;
        for (const rpt::Band& b : page.bands)
            bands << QStringLiteral("%1 %2 %3").arg(b.name).arg(b.height).arg(b.dataSet).trimmed();
        QCOMPARE(bands, (QStringList{u"prHTitleBand1 167"_s, u"prHPageHeaderBand1 23"_s, u"prHDetailBand1 20 dm.adoCar"_s, u"prHPageFooterBand1 40"_s}));
        // Bands 1 and 3 are the page header and the page footer.
        QVERIFY(page.bands[1].printOnFirstPage && page.bands[3].printOnFirstPage);
        QCOMPARE(m_fleet.groups.size(), 1);
        QCOMPARE(m_fleet.groups[0].expression, u"dm.adoCar.SerialNumber"_s);
    }

    void fleetListObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QRect>("rect"); // left, top, right, bottom as QRect(QPoint, QPoint) + 1
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("sides");
        auto row = [](const char* name, const char* band, int l, int t, int r, int b, const char* text, int pt, bool bold, const char* sides) {
            QTest::newRow(name) << name << band << QRect(QPoint(l, t), QPoint(r - 1, b - 1)) << text << pt << bold << sides;
        };
        row("prMemoObj2", "prHTitleBand1", 82, 8, 297, 40, "Parc auto", 22, true, "b");
        row("prMemoObj19", "prHTitleBand1", 594, 2, 699, 22, "[:<dd mmmm yyyy hh:nn:ss>StartDateTime]", 8, false, "");
        row("prMemoObj12", "prHPageHeaderBand1", 2, 0, 47, 22, "Nr. crt.", 10, true, "ltb");
        row("prMemoObj1", "prHPageHeaderBand1", 47, 0, 186, 22, "Nr. inmatriculare", 10, true, "ltb");
        row("prMemoObj4", "prHPageHeaderBand1", 185, 0, 325, 22, "Ultima alimentare", 10, true, "ltrb");
        row("prMemoObj9", "prHPageHeaderBand1", 324, 0, 463, 22, "Carburant alimentat", 10, true, "ltrb");
        row("prMemoObj10", "prHPageHeaderBand1", 462, 0, 601, 22, "Km parcursi", 10, true, "ltrb");
        // The detail objects start at -1, one pixel above their band's top.
        row("prMemoObj13", "prHDetailBand1", 2, -1, 47, 19, "[dm.adoCar.LineNo()]", 10, false, "lb");
        row("prMemoObj6", "prHDetailBand1", 47, -1, 186, 19, "[dm.adoCar.SerialNumber]", 10, false, "lb");
        row("prMemoObj8", "prHDetailBand1", 185, -1, 325, 19, "[dm.adoCar.Ultimaincarcare]", 10, false, "lrb");
        row("prMemoObj7", "prHDetailBand1", 324, -1, 463, 19, "[dm.adoCar.Combustibil]", 10, false, "lrb");
        row("prMemoObj3", "prHDetailBand1", 462, -1, 601, 19, "[dm.adoCar.KmParcursi]", 10, false, "lrb");
        row("prMemoObj11", "prHPageFooterBand1", 2, 6, 711, 31, "Pagina [Page] din [PagesCount]", 10, false, "b");
    }
    void fleetListObjects()
    {
        QFETCH(QString, name);
        QFETCH(QString, band);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(QString, sides);
        const rpt::Object* o = m_fleet.findObject(name);
        QVERIFY(o);
        QCOMPARE(bandOf(m_fleet, name)->name, band);
        QCOMPARE(o->rect, QRectF(QPointF(rect.left(), rect.top()), QPointF(rect.right() + 1, rect.bottom() + 1)));
        QCOMPARE(o->text, text);
        // The point size is rounded, because the font may hold a size that is not a whole number.
        QCOMPARE(qRound(o->font.pointSize()), points);
        QCOMPARE(o->font.bold, bold);
        QCOMPARE(o->font.family, u"Arial"_s);
        QCOMPARE(frameSides(o->frame), sides);
    }

    void fleetListPicture()
    {
        const rpt::Object* picture = m_fleet.findObject(u"prImageObj1"_s);
        QVERIFY(picture);
        QCOMPARE(picture->rect, QRectF(QPointF(3, 4), QPointF(90, 74)));
        QCOMPARE(picture->pictureMode, rpt::PictureMode::OwnSize);
        QVERIFY(picture->centered);
        QVERIFY(picture->image.startsWith("BM"));
        QCOMPARE(quint8(picture->image[28]), quint8(24)); // bits per pixel
        // The picture is checked as decoded, not only by its header bytes.
        QCOMPARE(QImage::fromData(picture->image).size(), QSize(75, 75));
    }

    void tripSheetBandsAndData()
    {
        QStringList links;
        for (const rpt::DataSetLink& d : m_trips.dataSets)
            links << d.name;
        QCOMPARE(links, (QStringList{u"Curse"_s, u"Firma"_s, u"Service"_s}));
        QVERIFY(m_trips.variables.isEmpty());
        QStringList bands;
        for (const rpt::Page& p : m_trips.pages)
            for (const rpt::Band& b : p.bands)
                bands << QStringLiteral("%1 %2 %3").arg(b.name).arg(b.height / PxPerMm, 0, 'f', 2).arg(b.dataSet).trimmed();
        QCOMPARE(bands, (QStringList{u"ReportTitle1 56.00"_s, u"MasterData1 10.00 Curse"_s, u"DetailData1 5.11 Curse"_s}));
        const rpt::Object* picture = m_trips.findObject(u"Picture1"_s);
        QVERIFY(picture && picture->image.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(picture->image).size(), QSize(168, 41));
        QCOMPARE(picture->pictureMode, rpt::PictureMode::Fit);
        QCOMPARE(m_trips.findObject(u"CurseData1"_s)->displayFormat.format, u"mmmm yyyy"_s);
        QVERIFY(m_trips.findObject(u"Memo1"_s)->font.bold);
        QCOMPARE(qRound(m_trips.findObject(u"Memo1"_s)->font.pointSize()), 12);
    }

    void tripSheetPlaces_data()
    {
        QTest::addColumn<QString>("name");
        // Unlike the fleet list's corners, these rows hold left, top, width and height in
        // millimetres.
        QTest::addColumn<QRectF>("mm");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("framed");
        auto row = [](const char* name, double l, double t, double w, double h, const char* text, bool framed) {
            QTest::newRow(name) << name << QRectF(l, t, w, h) << QString::fromUtf8(text) << framed;
        };
        row("FirmaDenumire", 2, 2, 106, 5, "[Firma.\"Denumire\"]", false);
        row("Memo1", 68, 18, 42, 6, "Foaie de parcurs", false);
        row("Memo4", 2, 31, 12, 5, "Nr auto:", false);
        row("Curseserialnumber", 14, 32, 44, 5, "[Curse.\"serialnumber\"]", false);
        row("Cursenume", 12, 46, 72, 5, "[Curse.\"nume\"]", false);
        row("Picture1", 143, 3, 39, 12, "", false);
        row("Memo9", 70, 0, 15, 10, "Inceputul activitatii\nora", true);
        row("Memo14", 151.2, 0, 36, 10, "Confirmare beneficiar\nNume/stampila/semnatura", true);
        row("CurseDestinatia", 0, 0.11, 50, 5, "[Curse.\"Destinatia\"]", true);
        row("CurseKminterespersonal", 130, 0.11, 21, 5, "[Curse.\"Kminterespersonal\"]", true);
        row("Memo6", 151.2, 0.11, 36, 5, "", true);
    }
    void tripSheetPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRectF, mm);
        QFETCH(QString, text);
        QFETCH(bool, framed);
        const rpt::Object* o = m_trips.findObject(name);
        QVERIFY(o);
        // Each pixel value is turned into millimetres and compared within 0.01 mm; on failure the
        // message shows the measured values.
        const QRectF inMm(o->rect.x() / PxPerMm, o->rect.y() / PxPerMm, o->rect.width() / PxPerMm, o->rect.height() / PxPerMm);
        QVERIFY2(qAbs(inMm.x() - mm.x()) < 0.01 && qAbs(inMm.y() - mm.y()) < 0.01 && qAbs(inMm.width() - mm.width()) < 0.01
                     && qAbs(inMm.height() - mm.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(inMm.x()).arg(inMm.y()).arg(inMm.width()).arg(inMm.height())));
        QCOMPARE(o->text, text);
        // A framed object has all four sides shown, an unframed one none.
        QCOMPARE(frameSides(o->frame), framed ? QString(u"ltrb"_s) : QString());
    }

    void freeLayoutsDeclareTheOperatorText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dataSet");
        QTest::newRow("car history") << "istoricmasini.prt"
                                     << "dm.adoIstoric";
        QTest::newRow("fleet consumption") << "istoricparcmasini.prt"
                                           << "dm.adoIstoricParc";
    }
    // Each free layout has to declare the operator variable, print "[operator]" in an object of
    // its first page, and run a band over the given data set.
    void freeLayoutsDeclareTheOperatorText()
    {
        QFETCH(QString, file);
        QFETCH(QString, dataSet);
        rpt::Report r = rpt::loadTemplate(shipped(file));
        QVERIFY(r.findVariable(u"operator"_s));
        bool printed = false, runsOver = false;
        // pages.value(0) yields an empty page when the template has none, so both flags stay false
        // and the test fails instead of reading out of range.
        for (const rpt::Band& b : r.pages.value(0).bands) {
            runsOver = runsOver || b.dataSet == dataSet;
            for (const rpt::Object& o : b.objects)
                printed = printed || o.text.contains(u"[operator]"_s);
        }
        QVERIFY(printed);
        QVERIFY(runsOver);
    }

    // Every fixed text of our templates fits its box as the engine measures and draws it, so
    // that nothing is cut off on paper: each line (each word, where the text wraps) fits the
    // width inside the text gaps, and a box that does not grow holds all its lines. Texts
    // filled in from data or expressions are left out.
    void fixedTextsFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("file");
        // One row per .prt and .fr3 file in the shipped directory, sorted by name; an empty list
        // fails the data function.
        const QStringList files = QDir(qEnvironmentVariable("ODEX_SOURCE_DIR") + QStringLiteral("/reports/Rapoarte"))
                                      .entryList({u"*.prt"_s, u"*.fr3"_s}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void fixedTextsFitTheirBoxes()
    {
        QFETCH(QString, file);
        const rpt::Report r = rpt::loadTemplate(shipped(file));
        QStringList cut;
        int checked = 0;
        auto check = [&](const rpt::Object& o) {
            // Skipped: non-text objects, hidden ones, boxes that size their own width, blank texts
            // and any text holding '[', which also skips a fixed text that merely contains that
            // character.
            if (o.kind != rpt::ObjectKind::Text || !o.visible || o.autoWidth || o.text.trimmed().isEmpty()
                || o.text.contains(u'['))
                return;
            ++checked;
            // The gaps are taken off both sides, so the text has the box's width less two
            // horizontal gaps.
            const rpt::TextGaps gaps = rpt::textGaps(o, r.format);
            const double width = o.rect.width() - 2 * gaps.x;
            const double height = o.rect.height() - 2 * gaps.y;
            // A wrapping text breaks only between words, so each word must fit on its own; any
            // other text must fit line by line.
            const QStringList pieces = o.wordWrap ? o.text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)
                                                  : o.text.split(u'\n');
            for (const QString& piece : pieces) {
                const double needed = rpt::measureText(o.font, piece, 0).width();
                // A 0.5 px tolerance: needing 100.4 px in a 100 px width passes, needing 100.6 px
                // fails.
                if (needed > width + 0.5)
                    cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(o.name, piece).arg(needed, 0, 'f', 1).arg(width, 0, 'f', 1);
            }
            // A box that can grow or stretch is not checked for height.
            const bool grows = o.canGrow || o.stretchMode != rpt::StretchMode::None;
            // Measures with the inner width when the text wraps; 0 is passed otherwise.
            const double tall = rpt::measureText(o.font, o.text, o.wordWrap ? width : 0).height();
            if (!grows && tall > height + 0.5)
                cut << QStringLiteral("%1 needs %2 px high, has %3").arg(o.name).arg(tall, 0, 'f', 1).arg(height, 0, 'f', 1);
        };
        for (const rpt::Page& p : r.pages) {
            for (const rpt::Band& b : p.bands)
                for (const rpt::Object& o : b.objects)
                    check(o);
            // Objects placed on the page itself, outside any band, are checked as well.
            for (const rpt::Object& o : p.objects)
                check(o);
        }
        // At least one fixed text has to be checked in each file, so a file whose texts are all
        // skipped does not pass without checking anything.
        QVERIFY(checked > 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));
    }
};

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
