// The direct PDF writer against the painter: the same pages look the same, their text can be
// extracted, and reports holding what the direct writer does not draw go through the painter.

#include "report/datainterface.h"
#include "report/pdfdirect.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/units.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace rpt;

// Lets Object values sit in QTest data columns, as otherObjectsGoThroughThePainter_data does.
Q_DECLARE_METATYPE(rpt::Object)

namespace {

// Used for all four margins of every page built here, in the same pixel units as the object
// rectangles.
const double Margin = units::mmToPx(10);

// Only name, rectangle, text and horizontal alignment are set; every other field keeps Object's
// default, so callers turn on word wrap, fills, frames or fonts afterwards.
Object text(const QString& name, const QRectF& rect, const QString& t, HAlign align = HAlign::Left)
{
    Object o;
    o.kind = ObjectKind::Text;
    o.name = name;
    o.rect = rect;
    o.text = t;
    o.hAlign = align;
    return o;
}

// The name is "band" plus the kind's number, so names stay distinct only while each kind appears
// once in a report, as in every report built here.
Band band(BandKind kind, double height, QList<Object> objects, const QString& dataSet = {})
{
    Band b;
    b.kind = kind;
    b.name = QStringLiteral("band%1").arg(int(kind));
    b.height = height;
    b.objects = objects;
    b.dataSet = dataSet;
    return b;
}

// Wraps the bands in a one-page Prt report and prepares it, reading field expressions from the
// optional registry. A false return (cancelled preparation) aborts the whole run through qFatal,
// since no test here expects to cancel.
PreparedReport prepared(const QList<Band>& bands, const DataRegistry* data = nullptr)
{
    Report r = Report::empty(TemplateFormat::Prt);
    Page p;
    p.margins = {Margin, Margin, Margin, Margin};
    p.bands = bands;
    r.pages.append(p);
    PreparedReport out;
    PrepareOptions options;
    options.data = data;
    if (!prepareReport(r, options, out))
        qFatal("preparation cancelled");
    return out;
}

// Waits up to 120 seconds. On a timeout or a nonzero exit it returns a marker holding the program
// name and its error output instead of stopping the test, so the failure shows up in the caller's
// comparison or message.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The output name carries the page number, so the renders of one PDF do not overwrite each other.
// With -singlefile the tool adds only ".png" to that name. The conversion to RGB32 lets pixels be
// compared with qRgb values whatever format the PNG was saved in. If the tool fails, the file is
// missing and the image is null.
QImage pageImage(const QString& pdf, int page, int dpi = 96)
{
    const QString base = pdf + QStringLiteral("-%1").arg(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                                     QStringLiteral("-png"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// 64 is a quarter of the 0 to 255 range. All three channels must be within it for the pixels to
// count as equal.
bool close(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 64 && std::abs(qGreen(a) - qGreen(b)) <= 64 && std::abs(qBlue(a) - qBlue(b)) <= 64;
}

// Share of the pixels of `a` that differ clearly (by more than a quarter of the range in a
// channel) from the pixels of `b` within `reach` pixels: a reach of 1 forgives a glyph that the
// rasteriser snapped to the next pixel row.
double differingShare(const QImage& a, const QImage& b, int reach = 0)
{
    // A size mismatch, or a null first image, counts as a fully different page (share 1), so a
    // failed render cannot pass a threshold.
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            if (close(pa, b.pixel(x, y)))
                continue;
            // b.valid skips neighbours outside the image at the edges. With reach 0 the only
            // candidate is the same pixel that already failed, so every mismatch counts.
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && close(pa, b.pixel(x + dx, y + dy));
            if (!near)
                ++differing;
        }
    // The count is divided by all pixels of the page, not by the ink, so a small text on a large
    // page gives small shares.
    return double(differing) / (qint64(a.width()) * a.height());
}

// Share of the pixels that are not white: what a page draws.
double inkShare(const QImage& a)
{
    // The comparison is exact against pure white, so anti-aliased edges count as ink too.
    qint64 ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
    return double(ink) / (qint64(a.width()) * a.height());
}

// All four sides of the frame are shown with their default width and colour; only c3 changes one
// side afterwards.
Object framed(const QString& name, const QRectF& rect, const QString& t, HAlign align, const QColor& fill)
{
    Object o = text(name, rect, t, align);
    o.fill = fill;
    o.frame.left.show = o.frame.bottom.show = o.frame.top.show = o.frame.right.show = true;
    return o;
}

// A table as reports print them: a header of bold cells (one too narrow for its title), rows
// of framed cells of every alignment and colour, a line, shapes and a page footer.
PreparedReport table(int rows, MemoryDataSet** data, DataRegistry& registry)
{
    // Row i gives a zero-padded number, a distance and a name. For example, i = 7 gives
    // "B-07-ABC", 10.5 and "Sofer 7", and the test later searches for exactly that text.
    QList<QVariantList> values;
    for (int i = 0; i < rows; ++i)
        values.append({QStringLiteral("B-%1-ABC").arg(i, 2, 10, QLatin1Char('0')), i * 1.5,
                       QStringLiteral("Sofer %1").arg(i)});
    *data = new MemoryDataSet({QStringLiteral("nr"), QStringLiteral("km"), QStringLiteral("sofer")}, values);
    registry.add(QStringLiteral("dm.cars"), *data);
    // The header cells have the same x positions and widths as the data cells c1 to c3 below, so
    // the columns line up.
    Object h1 = framed(QStringLiteral("h1"), {0, 0, 150, 24}, QStringLiteral("Inmatriculare"), HAlign::Center, QColor(200, 220, 255));
    h1.font.bold = true;
    Object h2 = framed(QStringLiteral("h2"), {150, 0, 40, 24}, QStringLiteral("Kilometri parcursi"), HAlign::Center, QColor(200, 220, 255));
    h2.font.bold = true;
    h2.vAlign = VAlign::Center;
    Object h3 = framed(QStringLiteral("h3"), {190, 0, 200, 24}, QStringLiteral("Sofer"), HAlign::Left, QColor(200, 220, 255));
    h3.font.bold = true;
    h3.font.size = 12;
    // The bracketed field expressions are replaced by each row's values during preparation. The
    // cells cover every horizontal alignment, two vertical ones, a white, a yellow and an empty
    // fill, and a coloured italic font.
    Object c1 = framed(QStringLiteral("c1"), {0, 0, 150, 20}, QStringLiteral("[dm.cars.nr]"), HAlign::Center, Qt::white);
    Object c2 = framed(QStringLiteral("c2"), {150, 0, 40, 20}, QStringLiteral("[dm.cars.km]"), HAlign::Right, QColor(255, 255, 200));
    c2.vAlign = VAlign::Bottom;
    Object c3 = framed(QStringLiteral("c3"), {190, 0, 200, 20}, QStringLiteral("[dm.cars.sofer]"), HAlign::Left, {});
    c3.font.color = QColor(Qt::darkRed);
    c3.font.italic = true;
    c3.frame.left.width = 2;
    c3.frame.left.color = Qt::blue;
    // A zero-height rectangle gives a horizontal line from x 400 to 600, beside the cells.
    Object line;
    line.kind = ObjectKind::Line;
    line.name = QStringLiteral("line");
    line.rect = QRectF(400, 2, 200, 0);
    line.pen.show = true;
    line.pen.width = 3;
    line.pen.color = Qt::darkGreen;
    Object box;
    box.kind = ObjectKind::Shape;
    box.name = QStringLiteral("box");
    box.shape = ShapeType::Rectangle;
    box.rect = QRectF(620, 2, 60, 16);
    box.fill = QColor(Qt::green);
    box.pen.show = true;
    box.pen.width = 1;
    // [PagesCount] needs the total page count, so the footer checks that the count reaches every
    // page.
    Object footer = text(QStringLiteral("footer"), {0, 6, 700, 25}, QStringLiteral("Pagina [Page] din [PagesCount]"), HAlign::Right);
    // The header is 24 high, each data row 20 and the footer 40; with 60 rows the caller expects
    // at least two pages.
    return prepared({band(BandKind::PageHeader, 24, {h1, h2, h3}), band(BandKind::MasterData, 20, {c1, c2, c3, line, box}, QStringLiteral("dm.cars")),
                     band(BandKind::PageFooter, 40, {footer})},
                    &registry);
}

} // namespace

// Every slot runs the pdftoppm, pdfinfo, pdftotext and pdffonts command-line programs; without
// them, run returns failure markers and the comparisons fail.
class TstPdfDirect : public QObject {
    Q_OBJECT

private slots:
    // Both ways of writing give pages that look the same, pixel for pixel within the
    // smoothing of edges, with the same number of pages and the same words.
    void directPagesLookAsPainted()
    {
        MemoryDataSet* data = nullptr;
        DataRegistry registry;
        const PreparedReport out = table(60, &data, registry);
        // Takes ownership of the data set that table allocated, so it is deleted when the slot
        // returns.
        std::unique_ptr<MemoryDataSet> owner(data);
        QVERIFY(out.pages.size() >= 2);
        // A value from directPdf means the direct writer accepts every object, so the default
        // exportPdf below writes directly rather than falling back to the painter.
        QVERIFY(directPdf(out).has_value());
        QTemporaryDir dir;
        const QString direct = dir.filePath(QStringLiteral("direct.pdf")), painted = dir.filePath(QStringLiteral("painted.pdf"));
        QString error;
        QVERIFY2(exportPdf(out, direct, &error), qPrintable(error));
        QVERIFY2(exportPdf(out, painted, &error, PdfWriting::Painter), qPrintable(error));
        const QString info = run(QStringLiteral("pdfinfo"), {direct});
        // The newline after the number keeps, for example, 2 pages from matching "Pages: 20".
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(out.pages.size()))), qPrintable(info));
        // Compares the rest of the "Page size:" line of both files as text.
        QCOMPARE(info.section(QStringLiteral("Page size:"), 1).section(u'\n', 0, 0),
                 run(QStringLiteral("pdfinfo"), {painted}).section(QStringLiteral("Page size:"), 1).section(u'\n', 0, 0));
        for (int page = 1; page <= int(out.pages.size()); ++page) {
            const QImage a = pageImage(direct, page), b = pageImage(painted, page);
            QVERIFY(!a.isNull());
            // Requires at least 2% of the pixels to be ink, so that two blank renders cannot pass
            // the comparison below.
            QVERIFY2(inkShare(a) > 0.02, "the page draws its table");
            const double share = differingShare(a, b);
            // On a failing page, the direct render is saved and the temporary directory is kept,
            // and its path goes into the failure message.
            if (share > 0.001) {
                a.save(dir.filePath(QStringLiteral("a.png")));
                dir.setAutoRemove(false);
            }
            // 0.001 allows at most one pixel in a thousand to differ, with no neighbour search.
            QVERIFY2(share <= 0.001, qPrintable(QStringLiteral("page %1: %2% of the pixels differ (%3)")
                                                    .arg(page).arg(share * 100).arg(dir.path())));
        }
        // -layout keeps the words in their printed order; simplified() then evens out the spacing,
        // so the two writers must agree only on words and order.
        const QString words = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), direct, QStringLiteral("-")});
        QCOMPARE(words.simplified(), run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), painted, QStringLiteral("-")}).simplified());
        // Rows run from 0 to 59, so "Sofer 59" proves that the last row was written. "Pagina 2 din
        // N" proves that page numbers and the total reached page 2.
        QVERIFY(words.contains(QStringLiteral("B-07-ABC")));
        QVERIFY(words.contains(QStringLiteral("Sofer 59")));
        QVERIFY(words.contains(QStringLiteral("Pagina 2 din %1").arg(out.pages.size())));
    }

    // Letters beyond ASCII come back out of the PDF as they went in: the embedded faces carry
    // their map from glyphs to characters.
    void textIsSearchable_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("Romanian") << QStringLiteral("Șofer: Ștefan Țăranu, încă");
        QTest::newRow("Cyrillic") << QStringLiteral("Водитель Иванов");
        QTest::newRow("digits and signs") << QStringLiteral("1.234,50 lei (TVA 19%) #7");
    }
    void textIsSearchable()
    {
        QFETCH(QString, line);
        // One short line with no wrap and no HTML, which the direct writer accepts, as the next
        // check asserts.
        Object o = text(QStringLiteral("t"), {0, 0, 600, 30}, line);
        const PreparedReport out = prepared({band(BandKind::ReportTitle, 40, {o})});
        QVERIFY(directPdf(out).has_value());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("t.pdf")), painted = dir.filePath(QStringLiteral("p.pdf"));
        QVERIFY(exportPdf(out, pdf));
        QVERIFY(exportPdf(out, painted, nullptr, PdfWriting::Painter));
        // An exact match after trimming fails if any glyph comes back without its character.
        QCOMPARE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).trimmed(), line);
        // The letters made of several outlines (accents) are drawn whole.
        const QImage a = pageImage(pdf, 1, 300);
        const double ink = inkShare(a);
        QVERIFY(ink > 0.0003);
        // A reach of 1 forgives glyphs snapped by one pixel. The limit is 5% of the ink share, so
        // the tolerance grows with the amount of text rather than with the page.
        const double differing = differingShare(a, pageImage(painted, 1, 300), 1);
        QVERIFY(differing < ink * 0.05);
        const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
        // One embedded subset of Liberation Sans, with its map to characters.
        QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("[A-Z]{6}\\+LiberationSans-Regular\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"))),
                 qPrintable(fonts));
    }

    // Objects the direct writer does not draw send the whole report through the painter, which
    // still draws all of it.
    void otherObjectsGoThroughThePainter_data()
    {
        QTest::addColumn<Object>("object");
        // Each row holds one object carrying a single feature: wrapping, HTML, a line break, a
        // dotted frame, a half-transparent fill, an ellipse or a picture.
        Object wrapped = text(QStringLiteral("memo"), {0, 0, 120, 60}, QStringLiteral("Un text lung care se rupe pe mai multe randuri"));
        wrapped.wordWrap = true;
        QTest::newRow("wrapped text") << wrapped;
        Object html = text(QStringLiteral("html"), {0, 0, 300, 20}, QStringLiteral("Total <b>gros</b>"));
        html.allowHtml = true;
        QTest::newRow("HTML text") << html;
        Object twoLines = text(QStringLiteral("lines"), {0, 0, 300, 40}, QStringLiteral("Rand unu\nRand doi"));
        QTest::newRow("two lines") << twoLines;
        Object dashed = framed(QStringLiteral("dashed"), {0, 0, 300, 20}, QStringLiteral("Linie punctata"), HAlign::Left, {});
        dashed.frame.bottom.style = QStringLiteral("psDot");
        QTest::newRow("dotted frame") << dashed;
        Object seeThrough = text(QStringLiteral("tint"), {0, 0, 300, 20}, QStringLiteral("Nuanta"));
        seeThrough.fill = QColor(255, 0, 0, 128);
        QTest::newRow("see-through fill") << seeThrough;
        Object ellipse;
        ellipse.kind = ObjectKind::Shape;
        ellipse.shape = ShapeType::Ellipse;
        ellipse.name = QStringLiteral("ellipse");
        ellipse.rect = QRectF(0, 0, 100, 40);
        ellipse.pen.show = true;
        QTest::newRow("ellipse") << ellipse;
        // The picture is an 8×8 blue image encoded as PNG into memory through a QBuffer;
        // Object.image holds those encoded bytes.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        Object pic;
        pic.kind = ObjectKind::Picture;
        pic.name = QStringLiteral("logo");
        pic.rect = QRectF(0, 0, 40, 40);
        pic.image = png;
        QTest::newRow("picture") << pic;
    }
    void otherObjectsGoThroughThePainter()
    {
        QFETCH(Object, object);
        // The plain label sits at x 400, clear of every test object (none reaches past x 300), so
        // finding its text shows the painter drew the rest of the report too.
        Object label = text(QStringLiteral("label"), {400, 0, 200, 20}, QStringLiteral("Eticheta"));
        const PreparedReport out = prepared({band(BandKind::ReportTitle, 80, {label, object})});
        // One object the direct writer cannot draw is enough for directPdf to return no value for
        // the whole report.
        QVERIFY(!directPdf(out).has_value());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("other.pdf"));
        QString error;
        // The default export still succeeds, by falling back to the painter.
        QVERIFY2(exportPdf(out, pdf, &error), qPrintable(error));
        QVERIFY(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Eticheta")));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstPdfDirect)
#include "tst_pdfdirect.moc"
