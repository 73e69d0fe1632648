// The .fr3 codec: the corpus and our own templates written back unchanged,
// the trip-sheet layout read with the right values, XML corners, unknown
// content kept, parent templates, emptying before a load, broken files.

#include "fixturefiles.h"
#include "modeldiff.h"
#include "report/codec.h"
#include "report/prepare.h"
#include "report/prepared.h"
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
using rpt::test::writeFile;

using namespace rpt;
using rpt::test::modelDifference;

namespace {

const Codec& fr3() { return codecFor(TemplateFormat::Fr3); }

// FastReport's own factor: 3.77953 units per millimetre.
double mm(double v) { return v * 3.77953; }
// A tolerance of 1e-4 absorbs rounding of stored decimals; for example, 56 mm is 211.65368 units.
bool near(double a, double b) { return std::abs(a - b) < 1e-4; }
// The arguments are left, top, width and height in millimetres, and all four must match.
bool nearRect(const QRectF& r, double l, double t, double w, double h)
{
    return near(r.left(), mm(l)) && near(r.top(), mm(t)) && near(r.width(), mm(w)) && near(r.height(), mm(h));
}

// Gives writable access to an object of the non-const report r, or null if the name is absent.
Object* object(Report& r, const QString& name) { return const_cast<Object*>(r.findObject(name)); }

} // namespace

// Each private slot runs as a test, and each _data slot supplies rows to its namesake.
class TstFr3Codec : public QObject {
    Q_OBJECT

private slots:
    void corpusWrittenBackUnchanged();
    void tripSheetLayout();
    void ownTemplateIsByteStable();
    void xmlCornersAndUnknownContent();
    void editsAreSaved();
    void modelBuiltInCodeSurvivesSaving();
    void parentTemplate();
    void bandsStandingInForAMissingParent_data();
    void bandsStandingInForAMissingParent();
    void loadEmptiesReportButKeepsPreviewSettings();
    void damagedFilesFailCleanly();
    void rejectsBrokenFiles_data();
    void rejectsBrokenFiles();
};

// Every corpus template loads (one whose parent is not there, without it, naming the parent);
// written back it gives the same bytes.
void TstFr3Codec::corpusWrittenBackUnchanged()
{
    // The corpus is the fr3 folder under ODEX_CORPUS_DIR; the test is skipped when that folder
    // does not exist.
    const QString corpus = qEnvironmentVariable("ODEX_CORPUS_DIR") + QStringLiteral("/fr3");
    if (!QDir(corpus).exists())
        QSKIP("corpus not present");
    int loaded = 0, missingParent = 0;
    for (const QString& name : QDir(corpus).entryList({u"*.fr3"_s}, QDir::Files)) {
        const QString path = corpus + QLatin1Char('/') + name;
        const Report report = loadTemplate(path);
        // A template whose parent is absent still loads and records the parent's name; only the
        // two names checked here are expected.
        if (report.source.missingParent) {
            QVERIFY(*report.source.missingParent == u"RelBase.fr3"_s || *report.source.missingParent == u"RelatorioBase.fr3"_s);
            ++missingParent;
        }
        ++loaded;
        const QByteArray saved = fr3().write(report);
        // The saved bytes must match the file exactly; the path is printed if they do not.
        QVERIFY2(saved == fileBytes(path), qPrintable(path));
        const Report reloaded = fr3().read(saved, path);
        // Reading the saved bytes must give the same model; otherwise the difference is printed.
        QVERIFY2(modelDifference(report, reloaded).isEmpty(), qPrintable(path + u": "_s + modelDifference(report, reloaded)));
    }
    // Exactly three corpus files lack their parent, and at least 22 files load.
    QCOMPARE(missingParent, 3);
    QVERIFY(loaded >= 22);
}

void TstFr3Codec::tripSheetLayout()
{
    Report r = loadTemplate(fixture(u"trip_sheet.fr3"_s));
    QCOMPARE(r.format, TemplateFormat::Fr3);
    // No variables, and the script is kept exactly, blank line included.
    QVERIFY(r.variables.isEmpty());
    QCOMPARE(r.script, QString(u"begin\n\nend."_s));
    QVERIFY(r.settings.previewModal);
    QCOMPARE(r.settings.previewButtons, qint64(4095));
    QCOMPARE(r.settings.previewZoom, 1.0);
    QVERIFY(r.settings.printerName.isEmpty()); // "Default"
    QStringList links;
    for (const DataSetLink& d : r.dataSets)
        links << d.component + u"="_s + d.name;
    // Each entry joins the component name and the data set's name, in file order.
    QCOMPARE(links, QStringList({u"frxDBCurse=Curse"_s, u"frxDBFirma=Firma"_s, u"frxDBService=Service"_s}));

    // The first page holds data only; the report page comes second.
    QCOMPARE(r.pages.size(), 2);
    QCOMPARE(r.pages[0].kind, PageKind::Data);
    const Page& page = r.pages[1];
    QCOMPARE(page.kind, PageKind::Report);
    QCOMPARE(page.paperSize, 9);
    // Page size and margins are compared after conversion through units::mmToPx.
    QVERIFY(near(page.width, units::mmToPx(210)) && near(page.height, units::mmToPx(297)));
    QVERIFY(near(page.margins.left, units::mmToPx(10)) && near(page.margins.top, units::mmToPx(10)));

    QCOMPARE(page.bands.size(), 3);
    QCOMPARE(page.bands[0].kind, BandKind::ReportTitle);
    QCOMPARE(page.bands[1].kind, BandKind::MasterData);
    QCOMPARE(page.bands[2].kind, BandKind::DetailData);
    // Band sizes are compared through mm(), so a height of 56 mm must be 211.65368 units.
    QVERIFY(near(page.bands[0].height, mm(56)));
    QVERIFY(near(page.bands[1].height, mm(10)));
    QVERIFY(near(page.bands[2].height, mm(5.11)));
    QVERIFY(near(page.bands[0].width, mm(190)));
    QVERIFY(page.bands[1].top < page.bands[2].top); // page coordinates, detail under master
    QCOMPARE(page.bands[1].dataSet, QString(u"Curse"_s));
    // The band keeps both the data set's name and the name of its component.
    QCOMPARE(page.bands[1].dataSetComponent, QString(u"frxDBCurse"_s));
    QCOMPARE(page.bands[2].dataSet, QString(u"Curse"_s));

    const Object* firm = r.findObject(u"FirmaDenumire"_s);
    QVERIFY(nearRect(firm->rect, 2, 2, 106, 5));
    // The text holds the field expression, and dataSet and dataField name the same field.
    QCOMPARE(firm->text, QString(u"[Firma.\"Denumire\"]"_s));
    QCOMPARE(firm->dataSet, QString(u"Firma"_s));
    QCOMPARE(firm->dataField, QString(u"Denumire"_s));
    QCOMPARE(firm->font.family, QString(u"Arial"_s));
    // Rounded to a whole point size before comparing.
    QCOMPARE(qRound(firm->font.pointSize()), 8);
    QCOMPARE(firm->font.color, QColor(Qt::black));

    const Object* heading = r.findObject(u"Memo1"_s);
    QVERIFY(nearRect(heading->rect, 68, 18, 42, 5));
    QCOMPARE(heading->hAlign, HAlign::Center);
    QVERIFY(heading->font.bold);
    QCOMPARE(heading->font.pointSize(), 12.0);

    const Object* month = r.findObject(u"CurseData1"_s);
    QCOMPARE(month->displayFormat.kind, QString(u"fkDateTime"_s));
    QCOMPARE(month->displayFormat.format, QString(u"mmmm yyyy"_s));
    QCOMPARE(month->vAlign, VAlign::Center);
    // This object has a display format but no data field.
    QVERIFY(month->dataField.isEmpty());

    const Object* logo = r.findObject(u"Picture1"_s);
    QCOMPARE(logo->kind, ObjectKind::Picture);
    QVERIFY(nearRect(logo->rect, 143, 3, 39, 12));
    QCOMPARE(logo->pictureMode, PictureMode::Fit);
    QVERIFY(!logo->transparent);
    QCOMPARE(logo->imageClass, QString(u"TJPEGImage"_s));
    // The stored image bytes must decode as a JPEG with QImage.
    QVERIFY(!QImage::fromData(logo->image, "JPG").isNull());

    const Object* twoLines = r.findObject(u"Memo9"_s);
    // The text's two lines come back joined by a single \n.
    QCOMPARE(twoLines->text, QString(u"Inceputul activitatii\nora"_s));
    QCOMPARE(twoLines->stretchMode, StretchMode::MaxHeight);
    const Frame& f = twoLines->frame;
    // All four sides of the frame are shown.
    QVERIFY(f.left.show && f.top.show && f.right.show && f.bottom.show);
    QCOMPARE(r.findObject(u"Memo14"_s)->hAlign, HAlign::Left);
    QVERIFY(nearRect(r.findObject(u"Memo14"_s)->rect, 151.2, 0, 35, 10));

    const Object* row = r.findObject(u"CurseDestinatia"_s);
    // A top of 0.11 mm, within the band.
    QVERIFY(nearRect(row->rect, 0, 0.11, 50, 5));
    QCOMPARE(r.findObject(u"CurseData"_s)->hAlign, HAlign::Center);
    QCOMPARE(r.findObject(u"Memo6"_s)->text, QString());
}

void TstFr3Codec::ownTemplateIsByteStable()
{
    // The temporary folder and the copy inside it are removed when the test ends.
    const QTemporaryDir dir;
    const QString copy = dir.filePath(u"cursa.fr3"_s);
    // Saves the loaded template and compares its bytes with the fixture's.
    saveTemplate(loadTemplate(fixture(u"trip_sheet.fr3"_s)), copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture(u"trip_sheet.fr3"_s)));
}

// Entities, CRLF, comma decimals, text after the closing tag, per-side frame
// lines, the kinds of views and bands, and content the engine does not map.
void TstFr3Codec::xmlCornersAndUnknownContent()
{
    Report r = loadTemplate(fixture(u"corners.fr3"_s));
    // The file's CRLF line ends and decimal comma are recorded so that writing can use them again.
    QVERIFY(r.source.crlf);
    QCOMPARE(r.source.decimalSeparator, QChar(u','));
    QCOMPARE(r.title, QString::fromUtf8("Situa\u021bie"));
    QVERIFY(r.script.contains(u"if <Line> > 1 then Memo1.Text := 'x';"_s));
    QVERIFY(!r.settings.previewModal);
    QVERIFY(!r.settings.canUserEdit);
    QCOMPARE(r.settings.previewZoom, 1.5);
    QCOMPARE(r.settings.printerName, QString(u"Kyocera"_s));
    // The first variable is a category; the second's value keeps its ampersand and quotes.
    QVERIFY(r.variables[0].isCategory());
    QCOMPARE(r.variables[1].value, QString(u"'Raport & co'"_s));
    QCOMPARE(r.pages.size(), 3);
    // The third page is a dialog.
    QCOMPARE(r.pages[2].kind, PageKind::Dialog);

    const Page& page = r.pages[1];
    QCOMPARE(page.orientation, Orientation::Landscape);
    QVERIFY(near(page.margins.left, units::mmToPx(12.5)));
    QCOMPARE(page.columns, 2);
    const Band& group = page.bands[0];
    QCOMPARE(group.kind, BandKind::GroupHeader);
    // The group's expression comes from Report::groupExpression.
    QCOMPARE(r.groupExpression(group), QString(u"Firma.\"CUI\""_s));
    QVERIFY(group.reprintOnNewPage);
    QCOMPARE(page.bands[1].childBand, QString(u"Child1"_s));
    QCOMPARE(page.bands[1].stretch, StretchMode::ActualHeight);
    QCOMPARE(page.bands[2].kind, BandKind::Child);
    QCOMPARE(page.bands[3].kind, BandKind::GroupFooter);
    QVERIFY(!page.bands[4].printOnFirstPage);

    const Object* memo = r.findObject(u"Memo1"_s);
    // Entities read back as <, >, & and quotes, and the line break reads back as \n.
    QCOMPARE(memo->text, QString(u"Linia 1\nLinia <2> & \"3\""_s));
    // A fractional width, read with a comma as the decimal separator.
    QCOMPARE(memo->rect.width(), 200.5);
    QVERIFY(memo->font.bold && memo->font.italic);
    QCOMPARE(memo->hAlign, HAlign::Justify);
    QCOMPARE(memo->vAlign, VAlign::Bottom);
    QVERIFY(!memo->wordWrap && memo->autoWidth);
    QCOMPARE(memo->stretchMode, StretchMode::ActualHeight);
    QCOMPARE(memo->fill, QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(memo->frame.top.color, QColor(Qt::red)); // Frame.Color = 255 (BGR)
    QCOMPARE(memo->frame.left.color, QColor(Qt::black));
    QCOMPARE(memo->frame.top.width, 2.0);
    QCOMPARE(memo->frame.top.style, QString(u"fsDash"_s));
    QCOMPARE(memo->displayFormat.format, QString(u"%2.2n"_s));
    const Object* memo2 = r.findObject(u"Memo2"_s);
    QCOMPARE(memo2->fill, QColor(Qt::yellow));
    QVERIFY(memo2->frame.bottom.show && !memo2->frame.top.show);
    QCOMPARE(memo2->frame.bottom.width, 3.0);
    const Object* line = r.findObject(u"Line1"_s);
    QCOMPARE(line->kind, ObjectKind::Line);
    QCOMPARE(line->pen.color, QColor(Qt::blue));
    QCOMPARE(line->pen.width, 1.5);
    QCOMPARE(r.findObject(u"Shape1"_s)->shape, ShapeType::Ellipse);
    QCOMPARE(r.findObject(u"Picture2"_s)->pictureMode, PictureMode::OwnSize);
    QVERIFY(r.findObject(u"Picture2"_s)->centered && r.findObject(u"Picture2"_s)->transparent);
    QCOMPARE(r.findObject(u"Picture3"_s)->pictureMode, PictureMode::Stretch);
    QCOMPARE(r.findObject(u"Picture3"_s)->dataField, QString(u"Sigla"_s));
    Object* barcode = object(r, u"BarCode1"_s);
    QCOMPARE(barcode->kind, ObjectKind::Barcode);
    QCOMPARE(barcode->barcodeType, QString(u"bcCode39"_s));
    QCOMPARE(barcode->expression, QString(u"<Firma.\"CUI\">"_s));
    QCOMPARE(barcode->text, QString(u"12345678"_s));

    // Change known values; everything unknown is still written, in place.
    barcode->rect.moveLeft(610.25);
    object(r, u"Memo1"_s)->text = u"Alt\ntext"_s;
    r.pages[1].bands[0].height = 30;
    const QString saved = QString::fromUtf8(fr3().write(r));
    // Unknown attributes, unknown elements and the text after the closing tag must all still be in
    // the saved file.
    for (const char* kept : {"BarType=\"bcCode39\"", "<Font Name=\"Arial\"/>", "<Styles Name=\"Stiluri\">",
                             "<TfrxADOQuery Name=\"Q1\" UserName=\"Q1\" SQL.Text=\"select * from Masini where a &#60; 3\"/>",
                             "<TfrxButtonControl Name=\"Button1\"", "DisplayFormat.DecimalSeparator=\",\"",
                             "Version=\"5.1.5\"", "</TfrxReport>\r\n[Window]\r\nLeft=10\r\n"})
        QVERIFY2(saved.contains(QLatin1String(kept)), kept);
    // 610.25 is written with the file's separator, as 610,25.
    QVERIFY(saved.contains(u"Left=\"610,25\""_s));
    QVERIFY(saved.contains(u"Height=\"30\""_s));
    // The \n in the text is written as the entities for CR and LF.
    QVERIFY(saved.contains(u"Text=\"Alt&#13;&#10;text\""_s));
    // Unknown elements stay where they were, before the data page.
    QVERIFY(saved.indexOf(u"<Styles"_s) < saved.indexOf(u"<TfrxDataPage"_s));
    // No LF appears without a CR before it.
    QVERIFY(!saved.contains(QRegularExpression(u"[^\r]\n"_s)));
    const Report reloaded = fr3().read(saved.toUtf8(), u"corners.fr3"_s);
    // Known values are compared after reload; unknown properties and children are compared one by
    // one after that.
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
    QCOMPARE(reloaded.findObject(u"BarCode1"_s)->extras.unknownProperties(), barcode->extras.unknownProperties());
    QCOMPARE(reloaded.findObject(u"BarCode1"_s)->extras.children, barcode->extras.children);
    QCOMPARE(reloaded.extras.children, r.extras.children);
    QCOMPARE(reloaded.pages[2].extras.children, r.pages[2].extras.children);
}

void TstFr3Codec::editsAreSaved()
{
    Report r = loadTemplate(fixture(u"trip_sheet.fr3"_s));
    Object* cell = object(r, u"CurseData"_s);
    // The right side is hidden and the other three sides are left as they were.
    cell->frame.right = LineStyle{false, 1, QColor(Qt::black), u""_s};
    cell->frame.bottom.color = QColor(Qt::red);
    cell->frame.bottom.width = 2;
    cell->fill = QColor(Qt::white);
    cell->font.bold = true;
    cell->hAlign = HAlign::Right;
    cell->displayFormat = {u"fkDateTime"_s, u"dd.mm.yyyy"_s};
    r.settings.previewModal = false;
    r.dataSets.removeLast();
    r.variables.append(Variable{u"Perioada"_s, u"'iunie'"_s, u""_s, {}});
    Object added;
    added.kind = ObjectKind::Line;
    added.name = u"Line9"_s;
    added.rect = QRectF(0, 18, 300, 0);
    added.pen = LineStyle{true, 2, QColor(Qt::blue), u"fsDot"_s};
    r.pages[1].bands[2].objects.append(added);

    const QByteArray saved = fr3().write(r);
    const QString text = QString::fromUtf8(saved);
    QVERIFY(text.contains(u"Frame.Typ=\"13\""_s));
    // Red is written as 255, in blue-green-red order, as elsewhere in the file.
    QVERIFY(text.contains(u"Frame.BottomLine.Color=\"255\""_s));
    QVERIFY(text.contains(u"Frame.BottomLine.Width=\"2\""_s));
    // White is written as 16777215, that is 0xFFFFFF.
    QVERIFY(text.contains(u"Color=\"16777215\""_s));
    QVERIFY(text.contains(u"DisplayFormat.FormatStr=\"dd.mm.yyyy\""_s));
    QVERIFY(text.contains(u"PreviewOptions.Modal=\"False\""_s));
    // The new variable is written as an item element.
    QVERIFY(text.contains(u"<item Name=\"Perioada\" Value=\"'iunie'\"/>"_s));
    // The removed last link is no longer written.
    QVERIFY(!text.contains(u"frxDBService"_s));
    const Report reloaded = fr3().read(saved, u"x.fr3"_s);
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
}

void TstFr3Codec::modelBuiltInCodeSurvivesSaving()
{
    // This report is built in code, not read from a file.
    Report r = Report::empty(TemplateFormat::Fr3);
    r.script = u"begin\nend."_s;
    r.scriptLanguage = u"PascalScript"_s;
    r.settings.previewModal = false;
    r.dataSets = {DataSetLink{u"frxDBCurse"_s, u"Curse"_s, {}}};
    r.variables = {Variable{u" Categorie"_s, u""_s, u""_s, {}}, Variable{u"a"_s, u"1 + 2"_s, u""_s, {}}};
    Page page;
    page.name = u"Page1"_s;
    page.margins = {units::mmToPx(10), units::mmToPx(10), units::mmToPx(10), units::mmToPx(10)};
    Band header;
    header.kind = BandKind::GroupHeader;
    header.name = u"GroupHeader1"_s;
    header.condition = u"Curse.\"Data\""_s;
    header.top = 20;
    header.width = 718.1107;
    header.height = 30.5;
    Object memo;
    memo.name = u"Memo1"_s;
    memo.rect = QRectF(1.5, 2, 100.25, 18.89765);
    memo.text = u"[Curse.\"Data\"]\nrand 2"_s;
    memo.font = Font{u"Arial"_s, 16, FontUnit::Pixel, true, false, true, false, QColor(0x80, 0, 0)};
    memo.frame.left = LineStyle{true, 1, QColor(Qt::black), u""_s};
    memo.frame.bottom = LineStyle{true, 2, QColor(Qt::red), u"fsDot"_s};
    memo.fill = QColor(Qt::yellow);
    memo.wordWrap = true;
    memo.stretchMode = StretchMode::MaxHeight;
    memo.canGrow = true;
    memo.displayFormat = {u"fkDateTime"_s, u"mmmm yyyy"_s};
    memo.dataSet = u"Curse"_s;
    memo.dataSetComponent = u"frxDBCurse"_s;
    memo.dataField = u"Data"_s;
    Object picture;
    picture.kind = ObjectKind::Picture;
    picture.name = u"Picture1"_s;
    picture.rect = QRectF(200, 0, 80, 30);
    QImage image(6, 2, QImage::Format_RGB888);
    image.fill(Qt::cyan);
    // The QBuffer writes the PNG into picture.image, the bytes saved with the object.
    QBuffer buffer(&picture.image);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture.imageClass = u"TPngImage"_s;
    picture.pictureMode = PictureMode::OwnSize;
    picture.centered = true;
    Object shape;
    shape.kind = ObjectKind::Shape;
    shape.name = u"Shape1"_s;
    shape.rect = QRectF(300, 0, 20, 20);
    shape.shape = ShapeType::Diamond;
    shape.pen = LineStyle{true, 1, QColor(Qt::black), u""_s};
    header.objects = {memo, picture, shape};
    Band data;
    data.kind = BandKind::MasterData;
    data.name = u"MasterData1"_s;
    data.dataSet = u"Curse"_s;
    data.dataSetComponent = u"frxDBCurse"_s;
    data.top = 60;
    data.height = 20;
    page.bands = {header, data};
    r.pages = {page};

    // The report is written, then read back, and the two models must match.
    const QByteArray written = fr3().write(r);
    const Report reloaded = fr3().read(written, u"new.fr3"_s);
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
    QCOMPARE(fr3().write(reloaded), written); // and saved again unchanged, it stays the same file
}

// A template that inherits from a parent. Without the parent beside it, the child reads as its
// own pages and objects (the changed pages and bands holding them standing in for the parent's),
// naming the missing parent for the preparation's warning; saved unchanged it keeps its bytes,
// and a change is refused rather than written without what it inherits. One with nothing of its
// own to print fails naming the parent. A
// parent beside it is read and the child's changes put on it: changed attributes, added objects
// and bands. Saved unchanged the child keeps its own bytes; changed, it is written whole.
void TstFr3Codec::parentTemplate()
{
    const QTemporaryDir dir;
    // The child changes Page1, ReportTitle1 and Memo1 of its parent and adds a memo of its own,
    // Nou.
    const QByteArray child = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<inherited ParentReport=\"Baza.fr3\" ReportOptions.Name=\"Copil\">\n"
                             "  <inherited Name=\"Page1\">\n"
                             "    <inherited Name=\"ReportTitle1\" Height=\"250\">\n"
                             "      <inherited Name=\"Memo1\" Text=\"Foaie mostenita\"/>\n"
                             "      <TfrxMemoView Name=\"Nou\" Left=\"0\" Top=\"200\" Width=\"100\" Height=\"20\" Text=\"Adaugat\"/>\n"
                             "    </inherited>\n"
                             "  </inherited>\n"
                             "</inherited>\n";
    QVERIFY(writeFile(dir.filePath(u"copil.fr3"_s), child));
    {
        // Without its parent, the changed page and band stand in for the parent's, holding the
        // child's own object; what only the parent holds is not there.
        const Report alone = loadTemplate(dir.filePath(u"copil.fr3"_s));
        // Without Baza.fr3 beside it, the child still loads and records its parent's name.
        QCOMPARE(alone.source.missingParent, std::optional<QString>(u"Baza.fr3"_s));
        QCOMPARE(alone.pages.size(), 1);
        const Band* title = alone.findBand(u"ReportTitle1"_s);
        QVERIFY(title);
        QCOMPARE(title->kind, BandKind::ReportTitle);
        QCOMPARE(title->height, 250.0);
        // Memo1 exists only in the parent.
        QVERIFY(!alone.findObject(u"Memo1"_s));
        PreparedReport out;
        // Preparing gives one warning naming the parent, and the page prints the child's own memo.
        prepareReport(alone, PrepareOptions(), out);
        QCOMPARE(out.warnings.filter(u"Baza.fr3"_s).size(), 1);
        QCOMPARE(out.pages.size(), std::size_t(1));
        QVERIFY(std::any_of(out.pages[0].objects.begin(), out.pages[0].objects.end(),
                            [](const PlacedObject& p) { return p.text == u"Adaugat"_s; }));
        const QString copy = dir.filePath(u"faraparinte.fr3"_s);
        // Saved unchanged, the child keeps its own bytes.
        saveTemplate(alone, copy);
        QCOMPARE(fileBytes(copy), child);
    }
    {
        // Nothing of its own to print: fails naming the parent.
        const QByteArray onlyChanges = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<inherited ParentReport=\"Baza.fr3\">\n"
                                       "  <inherited Name=\"Page1\" LeftMargin=\"5\">\n"
                                       "    <inherited Name=\"ReportTitle1\" Height=\"250\">\n"
                                       "      <inherited Name=\"Memo1\" Text=\"Foaie mostenita\"/>\n"
                                       "    </inherited>\n"
                                       "  </inherited>\n"
                                       "</inherited>\n";
        // This child only changes inherited parts, so it has nothing of its own to print.
        QVERIFY(writeFile(dir.filePath(u"schimbari.fr3"_s), onlyChanges));
        // The load must throw; QFAIL catches a load that returns normally.
        try {
            loadTemplate(dir.filePath(u"schimbari.fr3"_s));
            QFAIL("no error");
        } catch (const TemplateError& e) {
            QCOMPARE(e.kind(), TemplateError::Kind::MissingParent);
            QVERIFY(e.text().contains(u"Baza.fr3"_s));
        }
    }
    {
        // Page1 only has its margin changed, while Page2 belongs to the child.
        const QByteArray withPage = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<inherited ParentReport=\"Baza.fr3\" ReportOptions.Name=\"Copil\">\n"
                                    "  <inherited Name=\"Page1\" LeftMargin=\"5\"/>\n"
                                    "  <TfrxReportPage Name=\"Page2\">\n"
                                    "    <TfrxReportTitle Name=\"Titlu2\" Height=\"40\">\n"
                                    "      <TfrxMemoView Name=\"Propriu\" Width=\"100\" Height=\"20\" Text=\"Pagina proprie\"/>\n"
                                    "    </TfrxReportTitle>\n"
                                    "  </TfrxReportPage>\n"
                                    "</inherited>\n";
        QVERIFY(writeFile(dir.filePath(u"cupagina.fr3"_s), withPage));
        Report alone = loadTemplate(dir.filePath(u"cupagina.fr3"_s));
        QCOMPARE(alone.source.missingParent, std::optional<QString>(u"Baza.fr3"_s));
        QCOMPARE(alone.title, QString(u"Copil"_s));
        // Only Page2 remains, holding Propriu.
        QCOMPARE(alone.pages.size(), 1);
        QCOMPARE(alone.findObject(u"Propriu"_s)->text, QString(u"Pagina proprie"_s));
        PrepareOptions options;
        PreparedReport out;
        prepareReport(alone, options, out);
        QCOMPARE(out.warnings.filter(u"Baza.fr3"_s).size(), 1);
        QCOMPARE(out.pages.size(), std::size_t(1));
        const QString copy = dir.filePath(u"singur.fr3"_s);
        saveTemplate(alone, copy);
        QCOMPARE(fileBytes(copy), withPage);
        // Once the title changes, saving without the parent is refused.
        alone.title = u"Schimbat"_s;
        try {
            saveTemplate(alone, copy);
            QFAIL("a changed child was saved without its parent");
        } catch (const TemplateError& e) {
            QCOMPARE(e.kind(), TemplateError::Kind::CannotSave);
            QVERIFY2(e.text().contains(u"Baza.fr3"_s), qPrintable(e.text()));
        }
        // The refused save leaves the file as it was.
        QCOMPARE(fileBytes(copy), withPage);
    }
    // The fixture is copied as Baza.fr3 next to the child, where the loader finds it; the parent
    // is also loaded on its own for comparison.
    QFile::copy(fixture(u"trip_sheet.fr3"_s), dir.filePath(u"Baza.fr3"_s));
    const Report parent = loadTemplate(fixture(u"trip_sheet.fr3"_s));
    Report r = loadTemplate(dir.filePath(u"copil.fr3"_s));
    QCOMPARE(r.title, QString(u"Copil"_s));
    QCOMPARE(r.findObject(u"Memo1"_s)->text, QString(u"Foaie mostenita"_s));
    QCOMPARE(r.findObject(u"Memo1"_s)->font, parent.findObject(u"Memo1"_s)->font); // the rest of Memo1 from the parent
    QCOMPARE(r.findBand(u"ReportTitle1"_s)->height, 250.0);
    QCOMPARE(r.findObject(u"Nou"_s)->text, QString(u"Adaugat"_s));
    QCOMPARE(r.findObject(u"FirmaDenumire"_s)->text, parent.findObject(u"FirmaDenumire"_s)->text);
    // The child adds no page, so it has as many pages as its parent.
    QCOMPARE(r.pages.size(), parent.pages.size());
    // inheritedFrom names the parent that was found.
    QCOMPARE(r.source.inheritedFrom, QString(u"Baza.fr3"_s));

    const QString copy = dir.filePath(u"copie.fr3"_s);
    saveTemplate(r, copy);
    // Unchanged, and with its parent present, the child still saves as its own bytes.
    QCOMPARE(fileBytes(copy), child);
    // A change makes the save write the whole report with a TfrxReport root, which then loads on
    // its own.
    object(r, u"Nou"_s)->text = u"Schimbat"_s;
    saveTemplate(r, copy);
    const Report whole = loadTemplate(copy);
    QVERIFY(fileBytes(copy).contains("<TfrxReport"));
    QCOMPARE(whole.findObject(u"Nou"_s)->text, QString(u"Schimbat"_s));
    QCOMPARE(whole.findObject(u"Memo1"_s)->text, QString(u"Foaie mostenita"_s));
    QVERIFY2(test::semantic(whole) == test::semantic(r), qPrintable(modelDifference(test::semantic(whole), test::semantic(r))));

    // A template that inherits from itself stops with a message.
    QVERIFY(writeFile(dir.filePath(u"Baza.fr3"_s), "<?xml version=\"1.0\"?>\n<inherited ParentReport=\"Baza.fr3\"/>\n"));
    // copil.fr3 inherits from Baza.fr3, which now inherits from itself.
    QVERIFY_THROWS_EXCEPTION(TemplateError, loadTemplate(dir.filePath(u"copil.fr3"_s)));
}

void TstFr3Codec::bandsStandingInForAMissingParent_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("kind"); // -1: no band stands in
    const QString memo = u"<TfrxMemoView Name=\"Propriu\" Width=\"100\" Height=\"20\" Text=\"x\"/>"_s;
    // Named like its class: PageFooter2 stands in as a PageFooter.
    QTest::newRow("named as its class") << u"<inherited Name=\"PageFooter2\" Height=\"30\">"_s + memo + u"</inherited>"_s << int(BandKind::PageFooter);
    QTest::newRow("named as its class, data") << u"<inherited Name=\"MasterData1\" DataSet=\"x\">"_s + memo + u"</inherited>"_s << int(BandKind::MasterData);
    QTest::newRow("renamed, with a data set") << u"<inherited Name=\"Randuri\" DataSetName=\"x\">"_s + memo + u"</inherited>"_s << int(BandKind::MasterData);
    QTest::newRow("renamed, with a condition") << u"<inherited Name=\"Grupa\" Condition=\"x\">"_s + memo + u"</inherited>"_s << int(BandKind::GroupHeader);
    QTest::newRow("renamed, nothing to tell") << u"<inherited Name=\"Ceva\">"_s + memo + u"</inherited>"_s << -1;
    QTest::newRow("only inherited objects") << u"<inherited Name=\"Footer1\"><inherited Name=\"Memo1\" Text=\"y\"/></inherited>"_s << -1;
}

// Without its parent, a changed band that holds objects of the child's own stands in for the
// parent's band, of the class its name or what the child states of it tells.
void TstFr3Codec::bandsStandingInForAMissingParent()
{
    QFETCH(QString, band);
    QFETCH(int, kind);
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"copil.fr3"_s);
    // Page1 holds the band under test, followed by the child's own report title, Titlu.
    QVERIFY(writeFile(path, (u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<inherited ParentReport=\"Baza.fr3\">\n<inherited Name=\"Page1\">\n"_s + band + u"\n<TfrxReportTitle Name=\"Titlu\" Height=\"20\"/>\n</inherited>\n</inherited>\n"_s).toUtf8()));
    const Report r = loadTemplate(path);
    // The first Name attribute in the row is the band's own, since the band's tag comes first.
    const QString name = QRegularExpression(u"Name=\"(\\w+)\""_s).match(band).captured(1);
    const Band* standIn = r.findBand(name);
    // A kind of -1 means no band by that name exists.
    QCOMPARE(standIn ? int(standIn->kind) : -1, kind);
    // The memo exists exactly when its band stands in.
    QCOMPARE(r.findObject(u"Propriu"_s) != nullptr, kind >= 0);
    // The child's own title is present in every row.
    QVERIFY(r.findBand(u"Titlu"_s));
}

// FastReport empties the report before loading: pages, data sets, variables
// and script go, the preview's settings stay unless the file states its own.
void TstFr3Codec::loadEmptiesReportButKeepsPreviewSettings()
{
    Report r = loadTemplate(fixture(u"corners.fr3"_s));
    // These preview settings are changed before the load; the file states neither of them.
    r.settings.previewButtons = 12;
    r.settings.previewModal = false;
    // Reads into the existing report r instead of a new one.
    fr3().read("<TfrxReport Version=\"4\" PreviewOptions.Zoom=\"2\"><TfrxReportPage Name=\"P\"/></TfrxReport>", u"m.fr3"_s, r);
    QCOMPARE(r.pages.size(), 1);
    QVERIFY(r.variables.isEmpty() && r.dataSets.isEmpty() && r.script.isEmpty());
    // The printer name is emptied too, unlike the preview settings.
    QVERIFY(r.settings.printerName.isEmpty());
    QCOMPARE(r.settings.previewButtons, qint64(12));
    QVERIFY(!r.settings.previewModal);
    // The zoom the file states replaces the old one.
    QCOMPARE(r.settings.previewZoom, 2.0);

    Report cleared = loadTemplate(fixture(u"trip_sheet.fr3"_s));
    cleared.settings.previewModal = false;
    // clear() empties the same parts and keeps previewModal.
    cleared.clear();
    QVERIFY(cleared.pages.isEmpty() && cleared.dataSets.isEmpty() && cleared.script.isEmpty());
    QVERIFY(!cleared.settings.previewModal);
}

// A damaged file fails with a template error or loads; what loads is saved
// into a file that loads again to the same model. Nothing crashes.
void TstFr3Codec::damagedFilesFailCleanly()
{
    int loaded = 0;
    for (const char* name : {"trip_sheet.fr3", "corners.fr3"}) {
        // loaded goes up by the number of damaged copies that still loaded. The returned text is
        // empty when every copy either failed with a template error or loaded and round-tripped.
        const QString problem = test::damagedCopiesProblem(fr3(), fileBytes(fixture(QString::fromUtf8(name))), QString::fromUtf8(name), loaded);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // At least one copy must load, so the save-and-reload path was run.
    QVERIFY(loaded > 0);
}

void TstFr3Codec::rejectsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    // line is the 1-based line the error must name; kind is the TemplateError kind as an int.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("kind");
    const int syntax = int(TemplateError::Kind::Syntax), notTemplate = int(TemplateError::Kind::NotATemplate);
    QTest::newRow("not XML") << QByteArray("Foaie de parcurs\n") << 1 << notTemplate;
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?>\n<html>\n</html>\n") << 2 << notTemplate;
    QTest::newRow("mismatched tag") << QByteArray("<TfrxReport>\n  <TfrxReportPage Name=\"P\">\n  </TfrxReport>\n") << 3 << syntax;
    QTest::newRow("broken attribute, CRLF")
        << QByteArray("<TfrxReport>\r\n  <TfrxReportPage Name=\"P\">\r\n    <TfrxMemoView Text=\"a/>\r\n") << 4 << syntax;
    QTest::newRow("truncated") << QByteArray("<TfrxReport>\n  <TfrxReportPage Name=\"P\">\n") << 3 << syntax;
}

void TstFr3Codec::rejectsBrokenFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(int, kind);
    try {
        fr3().read(text, u"broken.fr3"_s);
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.line(), line);
        // The message begins with the file name, a colon and the line number.
        QVERIFY(e.message().startsWith(QString(u"broken.fr3:%1"_s).arg(line)));
    }
}

// Nothing here draws text, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TstFr3Codec)
#include "tst_fr3codec.moc"
