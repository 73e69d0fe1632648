/*
 * Checks that a prepared report lands on paper where its layout puts it. A PDF export is read back
 * through pdftotext, and the word boxes are compared in points with the layout's pixel positions.
 * Single pages are painted into images to check that type scales with resolution, that fills,
 * frame lines and pictures hit the expected pixels, and that one reused ReportPainter gives the
 * same pixels as painting each page alone. The helpers build one-page Prt reports with 10 mm
 * margins and prepare them. The corpus test renders every template found under an
 * environment-named directory and accepts only the known warnings.
 */
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/render.h"
#include "report/renderfile.h"
#include "report/units.h"

#include <QBuffer>
#include <QDirIterator>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace rpt;

namespace {

// The page margin on all four sides, about 37.8 px. Expected page positions add it because object
// rects are relative to the area inside the margins.
const double Margin = units::mmToPx(10);

// Sets only kind, name, rect, text and horizontal alignment; font, frame and fill keep their
// defaults, which each test then changes as it needs.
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

// Puts the bands, in the order given, on the single page of an empty Prt report with Margin on
// every side.
Report layout(QList<Band> bands)
{
    Report r = Report::empty(TemplateFormat::Prt);
    Page p;
    p.margins = {Margin, Margin, Margin, Margin};
    p.bands = bands;
    r.pages.append(p);
    return r;
}

// The name is "band" plus the kind's integer value, so two bands of the same kind get the same
// name.
Band band(BandKind kind, double height, QList<Object> objects, const QString& dataSet = {})
{
    Band b;
    b.kind = kind;
    b.name = QString(u"band%1"_s).arg(int(kind));
    b.height = height;
    b.objects = objects;
    b.dataSet = dataSet;
    return b;
}

// Preparation returning false ends the whole test run through qFatal instead of failing a single
// test.
PreparedReport prepared(const Report& r, const DataRegistry* data = nullptr)
{
    PreparedReport out;
    PrepareOptions options;
    options.data = data;
    if (!prepareReport(r, options, out))
        qFatal("preparation cancelled");
    return out;
}

// The page field counts from 1, because pdfWords increments it at each page element before any
// word of that page.
struct Word {
    QString text;
    QRectF box; // points
    int page;
};

// Words of a PDF with their boxes, through pdftotext -bbox.
QList<Word> pdfWords(const QString& pdf)
{
    // If pdftotext fails or runs past 60 s, stdout is empty and the list comes back empty; find
    // then returns a default Word with an empty box at 0,0.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    // The alternation matches either the start of a page or one word element. Captures 1 to 4 are
    // the box corners and capture 5 is the word text, kept exactly as pdftotext wrote it.
    static const QRegularExpression re(uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<page"_s)) {
            ++page;
            continue;
        }
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())), page});
    }
    return words;
}

// Converts 96-per-inch pixels to 72-per-inch points: 96 px gives 72 pt, and Margin (about 37.8 px)
// gives about 28.3 pt.
double pt(double px) { return px * 72.0 / 96.0; }

// Bounding box of the non-white pixels of an image.
QRect inkBox(const QImage& img)
{
    // Starts as a null rect and grows by uniting each non-white pixel, so an all-white image
    // yields an empty rect; the title check relies on this.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage renderPage(const PreparedReport& r, double dpi)
{
    // Page sizes are in 96-dpi units. Scaling the painter by dpi/96 lets paintPage draw in those
    // units: at 288 dpi the scale is 3 and a 794 x 1123 page becomes a 2382 x 3369 image. Only the
    // first page is rendered.
    const double scale = dpi / 96.0;
    QImage img((r.pages[0].size * scale).toSize(), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintPage(p, r, r.pages[0]);
    return img;
}

} // namespace

class TstRender : public QObject {
    Q_OBJECT

private slots:
    // Needs pdftotext and pdfinfo on the PATH; the skip checks only pdftotext.
    void pdfTextSitsWhereTheLayoutPutsIt()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext is not installed");
        // The registry keeps a raw pointer. rows is declared first, so it outlives both the
        // registry and the preparation.
        auto rows = std::make_unique<MemoryDataSet>(QStringList{u"nr"_s}, QList<QVariantList>{{u"B-01-AAA"_s}, {u"B-02-BBB"_s}});
        DataRegistry data;
        data.add(u"dm.adoCar"_s, rows.get());
        Object title = text(u"title"_s, {82, 8, 215, 32}, u"Parc auto"_s);
        title.font.size = 22;
        title.font.bold = true;
        Object heading = text(u"heading"_s, {47, 0, 139, 22}, u"Inmatriculare"_s, HAlign::Center);
        heading.frame.left.show = heading.frame.bottom.show = true;
        // The band heights fix the vertical positions: the title takes 167 and the page header 23,
        // so the first data row starts at Margin + 190 less the cell's -1 offset.
        Report r = layout({band(BandKind::ReportTitle, 167, {title}),
                           band(BandKind::PageHeader, 23, {heading}),
                           band(BandKind::MasterData, 20, {text(u"cell"_s, {47, -1, 139, 20}, u"[dm.adoCar.nr]"_s, HAlign::Center)}, u"dm.adoCar"_s),
                           band(BandKind::PageFooter, 40, {text(u"footer"_s, {2, 6, 709, 25}, u"Pagina [Page] din [PagesCount]"_s, HAlign::Right)})});
        const PreparedReport out = prepared(r, &data);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"layout.pdf"_s);
        QString error;
        QVERIFY2(exportPdf(out, pdf, &error), qPrintable(error));

        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        info.waitForFinished(30000);
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        // A4 is 595 x 841.89 pt, so the pattern accepts 841 or 842 with an optional fraction.
        QVERIFY2(infoText.contains(QRegularExpression(u"Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"_s)), qPrintable(infoText));

        const QList<Word> words = pdfWords(pdf);
        // Returns the first word with that exact text, or a default Word when none matches.
        auto find = [&](const QString& w) {
            for (const Word& word : words)
                if (word.text == w)
                    return word;
            return Word{};
        };
        const double tolerance = 2.5;
        // Left-aligned title: starts at margin + left + inner gap.
        const Word parc = find(u"Parc"_s);
        // A left-aligned text starts 1 px inside its rect: (37.8 + 82 + 1) × 0.75 ≈ 90.6 pt.
        QVERIFY2(std::abs(parc.box.left() - pt(Margin + 82 + 1)) < tolerance, qPrintable(QString::number(parc.box.left())));
        QVERIFY(std::abs(parc.box.top() - pt(Margin + 8)) < 6);
        QVERIFY(parc.box.height() > 18 && parc.box.height() < 30); // 22 pt type
        // Centred heading and cells: their middle is the middle of the column.
        const double columnMiddle = pt(Margin + 47 + 139 / 2.0);
        QVERIFY(std::abs(find(u"Inmatriculare"_s).box.center().x() - columnMiddle) < tolerance);
        const Word second = find(u"B-02-BBB"_s);
        QVERIFY(std::abs(second.box.center().x() - columnMiddle) < tolerance);
        // Rows follow the page header: the second row starts 20 px below the first.
        const Word first = find(u"B-01-AAA"_s);
        QVERIFY(std::abs((second.box.top() - first.box.top()) - pt(20)) < 0.5);
        // The cell rect's top is -1 in its band, hence Margin + 167 + 23 - 1.
        QVERIFY(std::abs(first.box.top() - pt(Margin + 167 + 23 - 1)) < 4);
        // Right-aligned footer ends at the right of its rectangle, at the page's bottom.
        const Word total = find(u"1"_s);
        // The single page ends with "din 1", so the last word is the page count. Its right edge is
        // at the rect's right (2 + 709 = 711) less the 1 px inner gap.
        QVERIFY(words.last().text == u"1"_s);
        QVERIFY(std::abs(words.last().box.right() - pt(Margin + 711 - 1)) < tolerance);
        // The footer band sits at the page bottom: page height less the bottom margin less its
        // height of 40, plus the object's top of 6.
        QVERIFY(std::abs(find(u"Pagina"_s).box.top() - pt(out.pages[0].size.height() - Margin - 40 + 6)) < 4);
        (void)total;
    }

    // Renders the same page at 96 and 288 dpi and expects the ink box to grow threefold. The few
    // pixels of slack allow for glyph rounding, and the check that the width is over 80 rules out
    // text that was never drawn.
    void typeScalesWithTheDevice()
    {
        Object o = text(u"t"_s, {10, 10, 300, 30}, u"Foaie de parcurs"_s);
        o.font.size = 12;
        const PreparedReport out = prepared(layout({band(BandKind::ReportTitle, 60, {o})}));
        const QRect at96 = inkBox(renderPage(out, 96));
        const QRect at288 = inkBox(renderPage(out, 288));
        QVERIFY(at96.width() > 80);
        QVERIFY(std::abs(at288.width() - 3 * at96.width()) <= 6);
        QVERIFY(std::abs(at288.height() - 3 * at96.height()) <= 6);
        QVERIFY(std::abs(at288.left() - 3 * at96.left()) <= 4);
    }

    void framesFillsAndPictures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("centered");
        // Both points are page units, which equal image pixels at 96 dpi.
        QTest::addColumn<QPoint>("blue");  // a point inside the drawn picture (page units)
        QTest::addColumn<QPoint>("white"); // a point of the rectangle the picture leaves empty
        // Picture 20 x 10 in the rectangle 100,100 - 200,160.
        QTest::newRow("own size, centred") << int(PictureMode::OwnSize) << true << QPoint(150, 130) << QPoint(105, 105);
        QTest::newRow("own size, corner") << int(PictureMode::OwnSize) << false << QPoint(105, 105) << QPoint(150, 130);
        // A stretched picture leaves no empty area; -1,-1 tells the test function to skip the
        // white check.
        QTest::newRow("stretched") << int(PictureMode::Stretch) << false << QPoint(195, 155) << QPoint(-1, -1);
        // The 20 x 10 picture is scaled by 5 to 100 x 50 in the 100 x 60 rect. Centred, it leaves
        // 5 px strips at y 100 to 105 and 155 to 160, so 150,104 stays white.
        QTest::newRow("fit, proportions kept") << int(PictureMode::Fit) << true << QPoint(150, 130) << QPoint(150, 104);
    }
    void framesFillsAndPictures()
    {
        QFETCH(int, mode);
        QFETCH(bool, centered);
        QFETCH(QPoint, blue);
        QFETCH(QPoint, white);
        // A 20 x 10 solid blue image encoded as PNG bytes for the picture object.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        Object pic;
        pic.kind = ObjectKind::Picture;
        pic.name = u"logo"_s;
        // Subtracting Margin puts the picture at page position 100,100, which the data rows
        // assume.
        pic.rect = QRectF(100 - Margin, 100 - Margin, 100, 60);
        pic.image = png;
        pic.pictureMode = PictureMode(mode);
        pic.centered = centered;
        // The cell covers page x 300 to 400 and y 100 to 140. Only the bottom side is framed (2 px
        // red), so y 140 is red while x 300 on the left edge stays yellow.
        Object cell = text(u"cell"_s, {300 - Margin, 100 - Margin, 100, 40}, u""_s);
        cell.fill = QColor(Qt::yellow);
        cell.frame.bottom.show = true;
        cell.frame.bottom.width = 2;
        cell.frame.bottom.color = Qt::red;
        const PreparedReport out = prepared(layout({band(BandKind::ReportTitle, 200, {pic, cell})}));
        const QImage img = renderPage(out, 96);
        QCOMPARE(QColor(img.pixel(blue)), QColor(Qt::blue));
        if (white.x() >= 0)
            QCOMPARE(QColor(img.pixel(white)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(350, 120)), QColor(Qt::yellow)); // fill
        QCOMPARE(QColor(img.pixel(350, 140)), QColor(Qt::red));    // bottom frame line
        QCOMPARE(QColor(img.pixel(300, 120)), QColor(Qt::yellow)); // no left line
    }

    // The painter that exports many pages keeps fonts and pens from page to page and sends
    // fills of one colour out together: each page must still look as when painted alone,
    // and overlapping fills keep the order of their objects.
    void pagesPaintedInTurnLookAsPaintedAlone()
    {
        Object yellow = text(u"yellow"_s, {0, 0, 200, 40}, u"Rand"_s);
        yellow.fill = QColor(Qt::yellow);
        yellow.frame.bottom.show = true;
        yellow.frame.bottom.color = Qt::red;
        yellow.frame.bottom.width = 2;
        Object white = text(u"white"_s, {100, 0, 200, 40}, u""_s);
        white.fill = QColor(Qt::white);
        Object bold = text(u"bold"_s, {320, 0, 100, 40}, u"Titlu lung care nu incape"_s, HAlign::Center);
        bold.font.bold = true;
        Object plain = text(u"plain"_s, {0, 0, 300, 20}, u"[data.Name]"_s, HAlign::Right);
        plain.fill = QColor(Qt::cyan);
        MemoryDataSet data({u"Name"_s}, {{u"Ionescu"_s}, {u"Popescu"_s}});
        DataRegistry registry;
        registry.add(u"data"_s, &data);
        Band detail = band(BandKind::MasterData, 20, {plain}, u"data"_s);
        // With startNewPage on the detail band, the test expects two pages, one per data row, each
        // repeating the page header.
        detail.startNewPage = true;
        const PreparedReport out = prepared(layout({band(BandKind::PageHeader, 40, {yellow, white, bold}), detail}), &registry);
        QCOMPARE(int(out.pages.size()), 2);

        // 3780 dots per metre is about 96 dpi, so the images use the same resolution as page
        // units.
        auto blank = [&](const PreparedPage& page) {
            QImage img(page.size.toSize(), QImage::Format_RGB32);
            img.setDotsPerMeterX(3780);
            img.setDotsPerMeterY(3780);
            img.fill(Qt::white);
            return img;
        };
        // One painter paints every page in turn and carries its state from page to page; each
        // result must equal a fresh paintPage of the same page.
        ReportPainter inTurn(out);
        for (const PreparedPage& page : out.pages) {
            QImage alone = blank(page);
            QImage reused = blank(page);
            {
                QPainter p(&alone);
                paintPage(p, out, page);
            }
            {
                QPainter p(&reused);
                inTurn.paintPage(p, page);
            }
            QCOMPARE(reused, alone);
            // Reads a pixel at an offset from the top-left margin corner, in page units.
            auto at = [&](double x, double y) { return QColor(alone.pixel(int(Margin + x), int(Margin + y))); };
            QCOMPARE(at(50, 10), QColor(Qt::yellow));
            // The white object comes after the yellow one in the band, so its fill covers their
            // overlap at x 100 to 200.
            QCOMPARE(at(150, 10), QColor(Qt::white)); // the later fill lies on top
            QCOMPARE(at(50, 40), QColor(Qt::red));    // frame lines over the fills
            // The detail row lies just below the 40-high page header, inside its cyan fill.
            QCOMPARE(at(5, 45), QColor(Qt::cyan));
            // Crops the bold object's 100 x 40 cell; it must hold some ink even though its text is
            // wider than the cell.
            QVERIFY(!inkBox(alone.copy(int(Margin) + 320, int(Margin), 100, 40)).isEmpty()); // the title cut to its cell
        }
    }

    // Every template of the corpus renders through the companion tool's path, text-mode reports
    // as their grid of characters, with no object or band left out; a template whose parent
    // file is missing fails with a message naming the file and the parent.
    void corpusTemplatesRender_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent"); // the template it inherits from, not in the corpus
        // The corpus directory comes from ODEX_CORPUS_DIR; QSKIP in a data function skips every
        // row of the test.
        const QString corpus = qEnvironmentVariable("ODEX_CORPUS_DIR");
        if (corpus.isEmpty() || !QDir(corpus).exists())
            QSKIP("no corpus");
        QDirIterator it(corpus, {u"*.prt"_s, u"*.fr3"_s}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        // Sorting gives the rows a stable order; rows are named by file name only, so names from
        // different subdirectories can repeat.
        files.sort();
        for (const QString& f : files) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            const QByteArray data = file.readAll();
            QString parent;
            // The parent is the first ParentReport attribute value in the file, or empty when
            // there is none.
            if (data.contains("ParentReport=\""))
                parent = QRegularExpression(u"ParentReport=\"([^\"]+)\""_s).match(QString::fromUtf8(data)).captured(1);
            QTest::newRow(qPrintable(QFileInfo(f).fileName())) << f << parent;
        }
    }
    void corpusTemplatesRender()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"out.pdf"_s);
        QStringList errors;
        // The callback collects every message, so the checks below can look for repeats and syntax
        // errors.
        const RenderFileResult r = renderTemplateFile(path, pdf, [&](const QString& m) { errors.append(m); });
        QVERIFY(r.pages >= 1);
        QVERIFY(QFileInfo(pdf).size() > 500);
        // Compares the list's size with its deduplicated size, so any repeated message fails the
        // test.
        QCOMPARE(errors.size(), QSet<QString>(errors.begin(), errors.end()).size()); // each reported once
        // Everything is drawn but charts; a script is left unrun. A template whose parent is
        // not there prints what it holds of its own and says so, once.
        static const QRegularExpression leftOut(uR"(^Object '\w+' \(TfrxChartView\) is not drawn$)"_s);
        // The exact warning for a template whose parent file is missing. It must appear exactly
        // once when the template names a parent.
        const QString withoutParent = u"The template inherits from \"%1\", which is not beside it: printed without what it inherits"_s.arg(parent);
        if (!parent.isEmpty())
            QCOMPARE(r.warnings.count(withoutParent), 1);
        for (const QString& warning : r.warnings)
            QVERIFY2(warning == u"The report's script was not run"_s || warning == withoutParent || leftOut.match(warning).hasMatch(),
                     qPrintable(warning));
        for (const QString& error : errors)
            QVERIFY2(!error.contains(u"Syntax error"_s), qPrintable(error));
    }
};

QTEST_MAIN(TstRender)
#include "tst_render.moc"
