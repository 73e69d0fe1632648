// The .prt codec: the corpus and our own templates written back unchanged,
// the fleet-list layout read with the right values, edits saved, unknown
// content kept, broken files rejected with the line.

#include "fixturefiles.h"
#include "modeldiff.h"
#include "report/codec.h"
#include "report/units.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using rpt::test::fileBytes;
using rpt::test::fixture;

using namespace rpt;
using rpt::test::modelDifference;

namespace {

// All tests share the .prt codec returned by codecFor, held by reference.
const Codec& prt() { return codecFor(TemplateFormat::Prt); }

// Casts away const so tests can edit an object found through findObject. The pointer points into r
// and is null when the name is not found.
Object* object(Report& r, const QString& name) { return const_cast<Object*>(r.findObject(name)); }

// Uses an absolute tolerance of 1e-6 because millimetre-to-pixel conversions are not whole
// numbers.
bool fuzzy(double a, double b) { return std::abs(a - b) < 1e-6; }

} // namespace

class TstPrtCodec : public QObject {
    Q_OBJECT

private slots:
    void corpusWrittenBackUnchanged();
    void fleetListLayout();
    void ownTemplateIsByteStable();
    void syntaxCornersAndUnknownContent();
    void editsAreSaved();
    void modelBuiltInCodeSurvivesSaving();
    void loadIntoExistingReportKeepsUnstatedSettings();
    void choosesCodecByExtensionOrContent();
    void damagedFilesFailCleanly();
    void rejectsBrokenFiles_data();
    void rejectsBrokenFiles();
};

// Every corpus template loads; written back it gives the same bytes, and the
// reloaded model is the same model.
void TstPrtCodec::corpusWrittenBackUnchanged()
{
    // The corpus location comes from the ODEX_CORPUS_DIR environment variable plus /prt. Without
    // it the test is skipped, not failed.
    const QString corpus = qEnvironmentVariable("ODEX_CORPUS_DIR") + QStringLiteral("/prt");
    if (!QDir(corpus).exists())
        QSKIP("corpus not present");
    QStringList files;
    // Scans the top folder and its txreport subfolder, without going deeper, and takes only .prt
    // files.
    for (const QString& dir : {corpus, corpus + QStringLiteral("/txreport")})
        for (const QString& name : QDir(dir).entryList({u"*.prt"_s}, QDir::Files))
            files << dir + QLatin1Char('/') + name;
    // A minimum count keeps a wrongly set directory from passing with few or no files.
    QVERIFY(files.size() >= 11);
    int textMode = 0;
    for (const QString& path : files) {
        const Report report = loadTemplate(path);
        const QByteArray saved = prt().write(report);
        // Writing must reproduce the file on disk byte for byte. The path names the failing
        // template.
        QVERIFY2(saved == fileBytes(path), qPrintable(path));
        const Report reloaded = prt().read(saved, path);
        // The reloaded model must equal the first one; modelDifference returns an empty string
        // when they match.
        QVERIFY2(modelDifference(report, reloaded).isEmpty(), qPrintable(path + u": "_s + modelDifference(report, reloaded)));
        QVERIFY(!report.pages.isEmpty());
        // textMode is summed as a count to check how many corpus reports set it.
        textMode += report.textMode;
    }
    QCOMPARE(textMode, 1); // the one text-mode report is flagged, and only it
}

void TstPrtCodec::fleetListLayout()
{
    Report r = loadTemplate(fixture(u"fleet_list.prt"_s));
    QCOMPARE(r.format, TemplateFormat::Prt);
    QCOMPARE(r.name, QString(u"prReport1"_s));
    QVERIFY(r.settings.showProgress);
    QVERIFY(r.settings.canUserEdit);
    QStringList names;
    for (const Variable& v : r.variables) {
        names << v.name;
        QCOMPARE(v.value, QString());
        QCOMPARE(v.type, QString(u"prvvtString"_s));
    }
    // Variables keep the order they have in the file.
    QCOMPARE(names, QStringList({u"filtru"_s, u"USA"_s, u"euro"_s, u"operator"_s, u"cnp"_s}));
    // findVariable ignores case, so OPERATOR finds operator.
    QVERIFY(r.findVariable(u"OPERATOR"_s));

    QCOMPARE(r.pages.size(), 1);
    const Page& page = r.pages[0];
    QCOMPARE(page.paperSize, 9);
    QCOMPARE(page.orientation, Orientation::Portrait);
    // Page dimensions and margins are stored in pixels, so they are compared fuzzily against
    // converted millimetres.
    QVERIFY(fuzzy(page.width, units::mmToPx(210)));
    QVERIFY(fuzzy(page.height, units::mmToPx(297)));
    QVERIFY(fuzzy(page.margins.left, units::mmToPx(10)) && fuzzy(page.margins.bottom, units::mmToPx(10)));

    QList<BandKind> kinds;
    QList<double> heights;
    for (const Band& b : page.bands) {
        kinds << b.kind;
        heights << b.height;
    }
    QCOMPARE(kinds, QList<BandKind>({BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData, BandKind::PageFooter}));
    // Heights are listed in band order: title, page header, master data and page footer.
    QCOMPARE(heights, QList<double>({167, 23, 20, 40}));
    QVERIFY(page.bands[1].printOnFirstPage);
    QVERIFY(page.bands[3].printOnFirstPage); // a page footer prints on the first page unless told not to
    QCOMPARE(page.bands[2].dataSet, QString(u"dm.adoCar"_s));
    QCOMPARE(r.groups.size(), 1);
    QCOMPARE(r.groups[0].name, QString(u"prGroup1"_s));
    QCOMPARE(r.groups[0].expression, QString(u"dm.adoCar.SerialNumber"_s));
    QCOMPARE(r.groups[0].detailBand, QString(u"prHDetailBand1"_s));

    const Object* title = r.findObject(u"prMemoObj2"_s);
    QVERIFY(title);
    // The rectangle is built from two corners: left 82, top 8, right 297, bottom 40.
    QCOMPARE(title->rect, QRectF(QPointF(82, 8), QPointF(297, 40)));
    QCOMPARE(title->text, QString(u"Parc auto"_s));
    QCOMPARE(title->font.family, QString(u"Arial"_s));
    QCOMPARE(title->font.pointSize(), 22.0);
    QVERIFY(title->font.bold);
    QCOMPARE(title->font.color, QColor(0x80, 0, 0)); // clMaroon
    // An object with no fill has an invalid QColor, not a transparent one.
    QVERIFY(!title->fill.isValid());
    QVERIFY(!title->frame.left.show && !title->frame.top.show && !title->frame.right.show && title->frame.bottom.show);
    QCOMPARE(title->frame.bottom.width, 1.0);

    const Object* stamp = r.findObject(u"prMemoObj19"_s);
    QVERIFY(stamp->autoWidth);
    QCOMPARE(stamp->fill, QColor(Qt::white));
    QCOMPARE(stamp->font.pointSize(), 8.0);
    // The date format and field reference stay in the text verbatim.
    QCOMPARE(stamp->text, QString(u"[:<dd mmmm yyyy hh:nn:ss>StartDateTime]"_s));

    const Object* picture = r.findObject(u"prImageObj1"_s);
    QCOMPARE(picture->kind, ObjectKind::Picture);
    QCOMPARE(picture->pictureMode, PictureMode::OwnSize);
    QVERIFY(picture->centered);
    QCOMPARE(picture->imageClass, QString(u"TBitmap"_s));
    // The picture bytes must decode with QImage.
    QVERIFY(!QImage::fromData(picture->image).isNull());

    const Object* heading = r.findObject(u"prMemoObj12"_s);
    QCOMPARE(heading->hAlign, HAlign::Center);
    QVERIFY(heading->frame.left.show && heading->frame.top.show && !heading->frame.right.show && heading->frame.bottom.show);

    const Object* cell = r.findObject(u"prMemoObj6"_s);
    // A negative top coordinate is kept as read.
    QCOMPARE(cell->rect.top(), -1.0);
    QCOMPARE(cell->text, QString(u"[dm.adoCar.SerialNumber]"_s));
    QVERIFY(!cell->font.bold);

    const Object* footer = r.findObject(u"prMemoObj11"_s);
    QCOMPARE(footer->hAlign, HAlign::Right);
    QCOMPARE(footer->rect.right(), 711.0);
}

// Our own template, loaded and saved unchanged, gives the same bytes.
void TstPrtCodec::ownTemplateIsByteStable()
{
    const QTemporaryDir dir;
    const QString copy = dir.filePath(u"masini.prt"_s);
    // The template goes through disk on both load and save, so the file path handling is tested
    // too.
    saveTemplate(loadTemplate(fixture(u"fleet_list.prt"_s)), copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture(u"fleet_list.prt"_s)));
}

// CRLF, #nnn, + joins, both decimal separators, collections, binary data, an
// unknown property, an unknown object class with two versions and a child,
// an unknown child of the report and text after the end.
void TstPrtCodec::syntaxCornersAndUnknownContent()
{
    Report r = loadTemplate(fixture(u"corners.prt"_s));
    QCOMPARE(r.title, QString::fromUtf8("Fi\u015fa auto"));
    // The codec records that the source used CRLF, so writing keeps that line ending, as the check
    // on bare LF below confirms.
    QVERIFY(r.source.crlf);
    QCOMPARE(r.settings.printerName, QString(u"HP LaserJet"_s));
    QCOMPARE(r.settings.previewToolbars, QStringList({u"prptPreviewCommon"_s, u"prptEdit"_s}));
    QCOMPARE(r.variables[0].value, QString(u"151"_s));
    QCOMPARE(r.variables[1].value, QString(u"38260d"_s));
    QCOMPARE(r.values[0].function, QString(u"prafSum"_s));
    QCOMPARE(r.values[0].formula, QString(u"dm.adoCar.KmParcursi"_s));

    const Page& page = r.pages[0];
    QCOMPARE(page.orientation, Orientation::Landscape);
    QVERIFY(fuzzy(page.width, units::mmToPx(297)));
    QVERIFY(fuzzy(page.margins.left, units::mmToPx(5.5)));
    QVERIFY(fuzzy(page.margins.right, units::mmToPx(5.5)));
    QCOMPARE(page.bands[0].columnCount, 2);
    QCOMPARE(page.bands[0].subBands, QStringList({u"prHDetailBand2"_s}));
    QCOMPARE(page.bands[1].kind, BandKind::DetailData);
    QCOMPARE(page.bands[1].parentBand, QString(u"prHDetailBand1"_s));
    QCOMPARE(page.bands[2].kind, BandKind::GroupHeader);
    QCOMPARE(r.groupExpression(page.bands[2]), QString(u"Master.Cod"_s));

    const Object* memo = r.findObject(u"prMemoObj1"_s);
    QCOMPARE(memo->text, QString::fromUtf8("Oca\u00f1a\n\nTotal: [Total]"));
    QCOMPARE(memo->font.color, QColor(0x00, 0x80, 0xFF)); // $00FF8000 is blue-green-red
    QCOMPARE(memo->fill, QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(memo->frame.left.color, QColor(Qt::red));
    QCOMPARE(memo->frame.left.width, 2.0);
    QCOMPARE(memo->hAlign, HAlign::Justify);
    QCOMPARE(memo->vAlign, VAlign::Bottom);
    QVERIFY(memo->font.italic && memo->font.underline && !memo->font.bold);
    QVERIFY(memo->wordWrap && memo->canGrow);
    QCOMPARE(r.findObject(u"prShapeObj1"_s)->shape, ShapeType::Rectangle);
    QCOMPARE(r.findObject(u"prShapeObj1"_s)->pen.width, 2.0);

    Object* barcode = object(r, u"prBarCodeObj1"_s);
    QCOMPARE(barcode->kind, ObjectKind::Unknown);
    QCOMPARE(barcode->className, QString(u"TprBarCodeObj"_s));
    QVERIFY(barcode->visible); // the default version (the second) is visible

    // Change known values everywhere; the unknown content is still written.
    barcode->rect.moveLeft(320);
    object(r, u"prMemoObj1"_s)->text = u"Alt text"_s;
    r.pages[0].margins.left = units::mmToPx(7);
    r.title = u"Nou"_s;
    const QString saved = QString::fromUtf8(prt().write(r));
    // Each fragment must appear verbatim in the output, including text that follows the end of the
    // template.
    for (const char* kept : {"CustomFlag = $0000FF00", "Code = '123'", "Code = '456'", "dRec.DefVersion = 1",
                             "object Inner1: TprSomething", "object prDesignInfo: TprCustomThing", "Note = 'kept'",
                             "Accumulate = True", "Font.Charset = DEFAULT_CHARSET",
                             "\r\nText after the end of the template is kept.\r\n"})
        QVERIFY2(saved.contains(QLatin1String(kept)), kept);
    QVERIFY(saved.contains(u"dRec.Left = 320"_s));
    // The margin is written back in millimetres: 7 mm goes to pixels and back to 7, followed by
    // CRLF.
    QVERIFY(saved.contains(u"lMargin = 7\r\n"_s));
    // Rejects any LF not preceded by CR, so every line break stays CRLF.
    QVERIFY(!saved.contains(QRegularExpression(u"[^\r]\n"_s)));
    const Report reloaded = prt().read(saved.toUtf8(), u"corners.prt"_s);
    // A semantic comparison is used here because the edits changed the bytes.
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
    const Object* barcodeAgain = reloaded.findObject(u"prBarCodeObj1"_s);
    // Unknown properties, children and item extras must survive the round trip at both object and
    // report level.
    QCOMPARE(barcodeAgain->extras.unknownProperties(), barcode->extras.unknownProperties());
    QCOMPARE(barcodeAgain->extras.children, barcode->extras.children);
    QCOMPARE(barcodeAgain->itemExtras, barcode->itemExtras);
    QCOMPARE(reloaded.extras.unknownProperties(), r.extras.unknownProperties());
    QCOMPARE(reloaded.extras.children, r.extras.children);
    // The second version stays the default one, in its place.
    QVERIFY(saved.indexOf(u"Code = '123'"_s) < saved.indexOf(u"Code = '456'"_s));
}

void TstPrtCodec::editsAreSaved()
{
    Report r = loadTemplate(fixture(u"fleet_list.prt"_s));
    Object* title = object(r, u"prMemoObj2"_s);
    // Writing a 24-point size gives FontSize = 24 and Font.Height = -32, which is -(24 × 96 / 72).
    title->font.size = 24;
    // Byte order is blue-green-red: 0x563412 is 5649426, the number the check below expects.
    title->font.color = QColor(0x12, 0x34, 0x56);
    title->frame.left.show = true;
    title->fill = QColor(Qt::white);
    title->rect = QRectF(QPointF(80, 10), QPointF(300, 44));
    // A multi-line text is written as a parenthesised list of quoted lines, with each further line
    // indented.
    title->text = u"Parc auto\nal firmei"_s;
    Object added = Object();
    added.name = u"prMemoObj99"_s;
    added.rect = QRectF(10, 10, 50, 20);
    added.text = u"Nou"_s;
    added.font.color = QColor(Qt::blue);
    // Band 3 is the page footer, so the new object lands in an existing band.
    r.pages[0].bands[3].objects.append(added);
    // Removing the first of five variables leaves four after reloading.
    r.variables.removeAt(0);
    r.settings.previewOptions = {u"prpoShowMenu"_s};

    const QByteArray saved = prt().write(r);
    const QString text = QString::fromUtf8(saved);
    QVERIFY(text.contains(u"Font.Color = 5649426"_s)); // no name: written as a number
    QVERIFY(text.contains(u"Font.Height = -32"_s));
    QVERIFY(text.contains(u"FontSize = 24"_s));
    // Colours that have a name are written by name, such as clWhite and clBlue.
    QVERIFY(text.contains(u"FillColor = clWhite"_s));
    QVERIFY(text.contains(u"Font.Color = clBlue"_s));
    QVERIFY(text.contains(u"'Parc auto'\n              'al firmei')"_s));
    QVERIFY(text.contains(u"PreviewParams.Options = [prpoShowMenu]"_s));
    const Report reloaded = prt().read(saved, u"x.prt"_s);
    QCOMPARE(reloaded.variables.size(), 4);
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
}

// A report made from nothing (as a designer would) is written in full and
// read back with the same values.
void TstPrtCodec::modelBuiltInCodeSurvivesSaving()
{
    Report r = Report::empty(TemplateFormat::Prt);
    r.name = u"prReport3"_s;
    r.settings.showProgress = true;
    r.variables = {Variable{u"operator"_s, u""_s, u"prvvtString"_s, {}}, Variable{u"n"_s, u"12"_s, u"prvvtInteger"_s, {}}};
    r.groups = {Group{u"prGroup1"_s, u"dm.adoCar.SerialNumber"_s, u"prHDetailBand1"_s, {}}};
    Page page;
    page.name = u"prPage1"_s;
    page.orientation = Orientation::Landscape;
    // 2970 tenths of a millimetre is 297 mm, the long side of the landscape page.
    page.width = units::tenthMmToPx(2970);
    page.height = units::tenthMmToPx(2100);
    page.margins = {units::mmToPx(10), units::mmToPx(12.5), units::mmToPx(10), units::mmToPx(8)};
    Band title;
    title.kind = BandKind::ReportTitle;
    title.name = u"prHTitleBand1"_s;
    title.height = 100;
    Object text;
    text.name = u"prMemoObj1"_s;
    text.rect = QRectF(QPointF(1, 2), QPointF(300, 40));
    text.text = u"Raport\n[Page]"_s;
    text.font = Font{u"Arial"_s, 14, FontUnit::Point, true, true, false, false, QColor(0x80, 0, 0)};
    text.hAlign = HAlign::Center;
    text.vAlign = VAlign::Center;
    text.frame.top = LineStyle{true, 2, QColor(Qt::red), u"psDash"_s};
    text.fill = QColor(Qt::yellow);
    text.wordWrap = text.autoWidth = text.canGrow = true;
    Object picture;
    picture.kind = ObjectKind::Picture;
    picture.name = u"prImageObj1"_s;
    picture.rect = QRectF(QPointF(300, 0), QPointF(375, 75));
    // Builds a 5×5 BMP in memory and writes its bytes straight into picture.image through a
    // QBuffer.
    QImage image(5, 5, QImage::Format_RGB888);
    image.fill(Qt::green);
    QBuffer buffer(&picture.image);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    picture.pictureMode = PictureMode::Fit;
    picture.centered = true;
    Object shape;
    shape.kind = ObjectKind::Shape;
    shape.name = u"prShapeObj1"_s;
    shape.rect = QRectF(QPointF(0, 50), QPointF(700, 52));
    shape.shape = ShapeType::HorizontalLine;
    shape.pen = LineStyle{true, 3, QColor(Qt::blue), u""_s};
    title.objects = {text, picture, shape};
    Band detail;
    detail.name = u"prHDetailBand1"_s;
    detail.height = 20;
    detail.dataSet = u"dm.adoCar"_s;
    detail.subBands = {u"prHDetailBand2"_s};
    // The nested band starts as a copy of detail, then gets its own name and data set, and links
    // back through parentBand. Clearing subBands stops it from naming itself as a child.
    Band nested = detail;
    nested.kind = BandKind::DetailData;
    nested.name = u"prHDetailBand2"_s;
    nested.dataSet = u"dm.adoIstoric"_s;
    nested.subBands.clear();
    nested.parentBand = u"prHDetailBand1"_s;
    page.bands = {title, detail, nested};
    r.pages = {page};

    Band header;
    header.kind = BandKind::PageHeader;
    header.name = u"prHPageHeaderBand1"_s;
    header.height = 20;
    header.printOnFirstPage = true;
    Band footer = header;
    footer.kind = BandKind::PageFooter;
    footer.name = u"prHPageFooterBand1"_s;
    footer.printOnFirstPage = false;
    // Header and footer are appended last with opposite printOnFirstPage values, so both states
    // must survive.
    r.pages[0].bands << header << footer;

    const QByteArray written = prt().write(r);
    const Report reloaded = prt().read(written, u"new.prt"_s);
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
    // A second write from the reloaded model must match the first, so the writer depends only on
    // model values.
    QCOMPARE(prt().write(reloaded), written); // and saved again unchanged, it stays the same file

    // The format has no line: a line is kept as a shape's centre line.
    Object line;
    line.kind = ObjectKind::Line;
    line.name = u"prShapeObj2"_s;
    // A rectangle 2 wide and 80 tall comes back as a vertical-line shape with the same rectangle.
    line.rect = QRectF(10, 0, 2, 80);
    r.pages[0].bands[0].objects = {line};
    const Report withLine = prt().read(prt().write(r), u"new.prt"_s);
    const Object* back = withLine.findObject(u"prShapeObj2"_s);
    QVERIFY(back);
    QCOMPARE(back->kind, ObjectKind::Shape);
    QCOMPARE(back->shape, ShapeType::VerticalLine);
    QCOMPARE(back->rect, line.rect);
}

// Loading into a report object replaces its pages and groups; a setting the
// file does not state keeps the value it had.
void TstPrtCodec::loadIntoExistingReportKeepsUnstatedSettings()
{
    Report r = Report::empty(TemplateFormat::Prt);
    r.settings.showProgress = true;
    r.settings.printerName = u"Kept"_s;
    r.groups.append(Group{u"old"_s, u"x"_s, u""_s, {}});
    r.pages.append(Page());
    r.pages.append(Page());
    // The third argument reads into the existing report. The text states only CanUserEdit and one
    // page.
    prt().read("object prReport1: TprReport\n  CanUserEdit = True\n  object prPage1: TprPage\n  end\nend\n", u"t.prt"_s, r);
    QVERIFY(r.settings.showProgress);
    QVERIFY(r.settings.canUserEdit);
    QCOMPARE(r.settings.printerName, QString(u"Kept"_s));
    QCOMPARE(r.pages.size(), 1);
    // The old group is dropped even though the file declares no groups.
    QVERIFY(r.groups.isEmpty());
}

void TstPrtCodec::choosesCodecByExtensionOrContent()
{
    const QTemporaryDir dir;
    const QByteArray prtText = fileBytes(fixture(u"fleet_list.prt"_s));
    const QByteArray fr3Text = fileBytes(fixture(u"trip_sheet.fr3"_s));
    // The helper ignores open and write failures and always returns the path.
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return dir.filePath(name);
    };
    // Extensions match without regard to case.
    QCOMPARE(loadTemplate(write(u"MASINI.PRT"_s, prtText)).format, TemplateFormat::Prt);
    QCOMPARE(loadTemplate(write(u"Cursa.Fr3"_s, fr3Text)).format, TemplateFormat::Fr3);
    // With a .txt extension, the file content decides the format.
    QCOMPARE(loadTemplate(write(u"a.txt"_s, prtText)).format, TemplateFormat::Prt);
    QCOMPARE(loadTemplate(write(u"b.txt"_s, fr3Text)).format, TemplateFormat::Fr3);
    try {
        // Content that is in neither format gives NotATemplate.
        loadTemplate(write(u"c.txt"_s, "just text"));
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(e.kind(), TemplateError::Kind::NotATemplate);
    }
    // A missing directory gives CannotOpen, with the full path in the message.
    const QString missing = dir.filePath(u"Rapoarte/masini.prt"_s);
    try {
        loadTemplate(missing);
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(e.kind(), TemplateError::Kind::CannotOpen);
        QCOMPARE(e.text(), QString(u"Cannot open file %1"_s).arg(missing));
    }
    try {
        // Saving into a directory that does not exist gives CannotSave.
        saveTemplate(Report::empty(TemplateFormat::Prt), dir.filePath(u"no/such/dir/x.prt"_s));
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(e.kind(), TemplateError::Kind::CannotSave);
    }
}

// A damaged file fails with a template error or loads; what loads is saved
// into a file that loads again to the same model. Nothing crashes.
void TstPrtCodec::damagedFilesFailCleanly()
{
    int loaded = 0;
    for (const char* name : {"fleet_list.prt", "corners.prt"}) {
        // The helper returns an empty string when every damaged copy either fails with a template
        // error or loads and survives saving and reloading. It adds the copies that loaded to
        // loaded.
        const QString problem = test::damagedCopiesProblem(prt(), fileBytes(fixture(QString::fromUtf8(name))), QString::fromUtf8(name), loaded);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // At least one damaged copy must load, or the save-and-reload branch would go untested.
    QVERIFY(loaded > 0);
}

void TstPrtCodec::rejectsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("kind");
    // Kinds are stored as ints in the data table and compared as ints below.
    const int syntax = int(TemplateError::Kind::Syntax), notTemplate = int(TemplateError::Kind::NotATemplate);
    QTest::newRow("plain text") << QByteArray("Parc auto\n") << 1 << notTemplate;
    QTest::newRow("a form, not a report") << QByteArray("object Form1: TForm1\n  Left = 1\nend\n") << 1 << notTemplate;
    // A file starting with inherited fails with MissingParent, since the file alone does not give
    // the parent.
    QTest::newRow("inherited") << QByteArray("inherited prReport1: TprReport\nend\n") << 1
                               << int(TemplateError::Kind::MissingParent);
    QTest::newRow("truncated, CRLF")
        << QByteArray("object prReport1: TprReport\r\n  object prPage1: TprPage\r\n    Width = 2100\r\n") << 4 << syntax;
    QTest::newRow("broken string in a memo")
        << QByteArray("object prReport1: TprReport\n  object prPage1: TprPage\n    object B: TprHTitleBand\n"
                      "      object M: TprMemoObj\n        dRec.Versions = <\n          item\n"
                      "            Memo.Strings = (\n              'Parc auto)\n          end>\n")
        << 8 << syntax;
}

void TstPrtCodec::rejectsBrokenFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, kind);
    try {
        prt().read(text, u"broken.prt"_s);
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(int(e.kind()), kind);
        // The message begins with the given file name and the line, separated by a colon.
        QVERIFY(e.message().startsWith(QString(u"broken.prt:%1"_s).arg(line)));
    }
}

// QTEST_GUILESS_MAIN creates a non-GUI application object, since these tests open no windows.
QTEST_GUILESS_MAIN(TstPrtCodec)
#include "tst_prtcodec.moc"
