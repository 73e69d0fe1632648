// The .fr3 codec: the corpus and our own templates written back unchanged,
// the trip-sheet layout read with the right values, XML corners, unknown
// content kept, parent templates, emptying before a load, broken files.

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

using namespace rpt;
using rpt::test::modelDifference;

namespace {

QString fixture(const QString& name)
{
    return qEnvironmentVariable("ODEX_SOURCE_DIR") + QStringLiteral("/tests/report/fixtures/") + name;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const Codec& fr3() { return codecFor(TemplateFormat::Fr3); }

// FastReport's own factor: 3.77953 units per millimetre.
double mm(double v) { return v * 3.77953; }
bool near(double a, double b) { return std::abs(a - b) < 1e-4; }
bool nearRect(const QRectF& r, double l, double t, double w, double h)
{
    return near(r.left(), mm(l)) && near(r.top(), mm(t)) && near(r.width(), mm(w)) && near(r.height(), mm(h));
}

Object* object(Report& r, const QString& name) { return const_cast<Object*>(r.findObject(name)); }

} // namespace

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
    void loadEmptiesReportButKeepsPreviewSettings();
    void damagedFilesFailCleanly();
    void rejectsBrokenFiles_data();
    void rejectsBrokenFiles();
};

// Every corpus template loads, or (inheriting from a parent that is not
// there) fails naming the parent; written back it gives the same bytes.
void TstFr3Codec::corpusWrittenBackUnchanged()
{
    const QString corpus = qEnvironmentVariable("ODEX_CORPUS_DIR") + QStringLiteral("/fr3");
    if (!QDir(corpus).exists())
        QSKIP("corpus not present");
    int loaded = 0, missingParent = 0;
    for (const QString& name : QDir(corpus).entryList({"*.fr3"}, QDir::Files)) {
        const QString path = corpus + QLatin1Char('/') + name;
        Report report;
        try {
            report = loadTemplate(path);
        } catch (const TemplateError& e) {
            QVERIFY2(e.kind() == TemplateError::Kind::MissingParent, qPrintable(e.message()));
            QVERIFY(e.text().contains("RelBase.fr3") || e.text().contains("RelatorioBase.fr3"));
            ++missingParent;
            continue;
        }
        ++loaded;
        const QByteArray saved = fr3().write(report);
        QVERIFY2(saved == fileBytes(path), qPrintable(path));
        const Report reloaded = fr3().read(saved, path);
        QVERIFY2(modelDifference(report, reloaded).isEmpty(), qPrintable(path + ": " + modelDifference(report, reloaded)));
    }
    QCOMPARE(missingParent, 3);
    QVERIFY(loaded >= 20);
}

void TstFr3Codec::tripSheetLayout()
{
    Report r = loadTemplate(fixture("trip_sheet.fr3"));
    QCOMPARE(r.format, TemplateFormat::Fr3);
    QVERIFY(r.variables.isEmpty());
    QCOMPARE(r.script, QString("begin\n\nend."));
    QVERIFY(r.settings.previewModal);
    QCOMPARE(r.settings.previewButtons, qint64(4095));
    QCOMPARE(r.settings.previewZoom, 1.0);
    QVERIFY(r.settings.printerName.isEmpty()); // "Default"
    QStringList links;
    for (const DataSetLink& d : r.dataSets)
        links << d.component + "=" + d.name;
    QCOMPARE(links, QStringList({"frxDBCurse=Curse", "frxDBFirma=Firma", "frxDBService=Service"}));

    QCOMPARE(r.pages.size(), 2);
    QCOMPARE(r.pages[0].kind, PageKind::Data);
    const Page& page = r.pages[1];
    QCOMPARE(page.kind, PageKind::Report);
    QCOMPARE(page.paperSize, 9);
    QVERIFY(near(page.width, units::mmToPx(210)) && near(page.height, units::mmToPx(297)));
    QVERIFY(near(page.margins.left, units::mmToPx(10)) && near(page.margins.top, units::mmToPx(10)));

    QCOMPARE(page.bands.size(), 3);
    QCOMPARE(page.bands[0].kind, BandKind::ReportTitle);
    QCOMPARE(page.bands[1].kind, BandKind::MasterData);
    QCOMPARE(page.bands[2].kind, BandKind::DetailData);
    QVERIFY(near(page.bands[0].height, mm(56)));
    QVERIFY(near(page.bands[1].height, mm(10)));
    QVERIFY(near(page.bands[2].height, mm(5.11)));
    QVERIFY(near(page.bands[0].width, mm(190)));
    QVERIFY(page.bands[1].top < page.bands[2].top); // page coordinates, detail under master
    QCOMPARE(page.bands[1].dataSet, QString("Curse"));
    QCOMPARE(page.bands[1].dataSetComponent, QString("frxDBCurse"));
    QCOMPARE(page.bands[2].dataSet, QString("Curse"));

    const Object* firm = r.findObject("FirmaDenumire");
    QVERIFY(nearRect(firm->rect, 2, 2, 106, 5));
    QCOMPARE(firm->text, QString("[Firma.\"Denumire\"]"));
    QCOMPARE(firm->dataSet, QString("Firma"));
    QCOMPARE(firm->dataField, QString("Denumire"));
    QCOMPARE(firm->font.family, QString("Arial"));
    QCOMPARE(qRound(firm->font.pointSize()), 8);
    QCOMPARE(firm->font.color, QColor(Qt::black));

    const Object* heading = r.findObject("Memo1");
    QVERIFY(nearRect(heading->rect, 68, 18, 42, 5));
    QCOMPARE(heading->hAlign, HAlign::Center);
    QVERIFY(heading->font.bold);
    QCOMPARE(heading->font.pointSize(), 12.0);

    const Object* month = r.findObject("CurseData1");
    QCOMPARE(month->displayFormat.kind, QString("fkDateTime"));
    QCOMPARE(month->displayFormat.format, QString("mmmm yyyy"));
    QCOMPARE(month->vAlign, VAlign::Center);
    QVERIFY(month->dataField.isEmpty());

    const Object* logo = r.findObject("Picture1");
    QCOMPARE(logo->kind, ObjectKind::Picture);
    QVERIFY(nearRect(logo->rect, 143, 3, 39, 12));
    QCOMPARE(logo->pictureMode, PictureMode::Fit);
    QVERIFY(!logo->transparent);
    QCOMPARE(logo->imageClass, QString("TJPEGImage"));
    QVERIFY(!QImage::fromData(logo->image, "JPG").isNull());

    const Object* twoLines = r.findObject("Memo9");
    QCOMPARE(twoLines->text, QString("Inceputul activitatii\nora"));
    QCOMPARE(twoLines->stretchMode, StretchMode::MaxHeight);
    const Frame& f = twoLines->frame;
    QVERIFY(f.left.show && f.top.show && f.right.show && f.bottom.show);
    QCOMPARE(r.findObject("Memo14")->hAlign, HAlign::Left);
    QVERIFY(nearRect(r.findObject("Memo14")->rect, 151.2, 0, 35, 10));

    const Object* row = r.findObject("CurseDestinatia");
    QVERIFY(nearRect(row->rect, 0, 0.11, 50, 5));
    QCOMPARE(r.findObject("CurseData")->hAlign, HAlign::Center);
    QCOMPARE(r.findObject("Memo6")->text, QString());
}

void TstFr3Codec::ownTemplateIsByteStable()
{
    const QTemporaryDir dir;
    const QString copy = dir.filePath("cursa.fr3");
    saveTemplate(loadTemplate(fixture("trip_sheet.fr3")), copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture("trip_sheet.fr3")));
}

// Entities, CRLF, comma decimals, text after the closing tag, per-side frame
// lines, the kinds of views and bands, and content the engine does not map.
void TstFr3Codec::xmlCornersAndUnknownContent()
{
    Report r = loadTemplate(fixture("corners.fr3"));
    QVERIFY(r.source.crlf);
    QCOMPARE(r.source.decimalSeparator, QChar(','));
    QCOMPARE(r.title, QString::fromUtf8("Situa\u021bie"));
    QVERIFY(r.script.contains("if <Line> > 1 then Memo1.Text := 'x';"));
    QVERIFY(!r.settings.previewModal);
    QVERIFY(!r.settings.canUserEdit);
    QCOMPARE(r.settings.previewZoom, 1.5);
    QCOMPARE(r.settings.printerName, QString("Kyocera"));
    QVERIFY(r.variables[0].isCategory());
    QCOMPARE(r.variables[1].value, QString("'Raport & co'"));
    QCOMPARE(r.pages.size(), 3);
    QCOMPARE(r.pages[2].kind, PageKind::Dialog);

    const Page& page = r.pages[1];
    QCOMPARE(page.orientation, Orientation::Landscape);
    QVERIFY(near(page.margins.left, units::mmToPx(12.5)));
    QCOMPARE(page.columns, 2);
    const Band& group = page.bands[0];
    QCOMPARE(group.kind, BandKind::GroupHeader);
    QCOMPARE(r.groupExpression(group), QString("Firma.\"CUI\""));
    QVERIFY(group.reprintOnNewPage);
    QCOMPARE(page.bands[1].childBand, QString("Child1"));
    QCOMPARE(page.bands[1].stretch, StretchMode::ActualHeight);
    QCOMPARE(page.bands[2].kind, BandKind::Child);
    QCOMPARE(page.bands[3].kind, BandKind::GroupFooter);
    QVERIFY(!page.bands[4].printOnFirstPage);

    const Object* memo = r.findObject("Memo1");
    QCOMPARE(memo->text, QString("Linia 1\nLinia <2> & \"3\""));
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
    QCOMPARE(memo->frame.top.style, QString("fsDash"));
    QCOMPARE(memo->displayFormat.format, QString("%2.2n"));
    const Object* memo2 = r.findObject("Memo2");
    QCOMPARE(memo2->fill, QColor(Qt::yellow));
    QVERIFY(memo2->frame.bottom.show && !memo2->frame.top.show);
    QCOMPARE(memo2->frame.bottom.width, 3.0);
    const Object* line = r.findObject("Line1");
    QCOMPARE(line->kind, ObjectKind::Line);
    QCOMPARE(line->pen.color, QColor(Qt::blue));
    QCOMPARE(line->pen.width, 1.5);
    QCOMPARE(r.findObject("Shape1")->shape, ShapeType::Ellipse);
    QCOMPARE(r.findObject("Picture2")->pictureMode, PictureMode::OwnSize);
    QVERIFY(r.findObject("Picture2")->centered && r.findObject("Picture2")->transparent);
    QCOMPARE(r.findObject("Picture3")->pictureMode, PictureMode::Stretch);
    QCOMPARE(r.findObject("Picture3")->dataField, QString("Sigla"));
    Object* barcode = object(r, "BarCode1");
    QCOMPARE(barcode->kind, ObjectKind::Barcode);
    QCOMPARE(barcode->barcodeType, QString("bcCode39"));
    QCOMPARE(barcode->expression, QString("<Firma.\"CUI\">"));
    QCOMPARE(barcode->text, QString("12345678"));

    // Change known values; everything unknown is still written, in place.
    barcode->rect.moveLeft(610.25);
    object(r, "Memo1")->text = "Alt\ntext";
    r.pages[1].bands[0].height = 30;
    const QString saved = QString::fromUtf8(fr3().write(r));
    for (const char* kept : {"BarType=\"bcCode39\"", "<Font Name=\"Arial\"/>", "<Styles Name=\"Stiluri\">",
                             "<TfrxADOQuery Name=\"Q1\" UserName=\"Q1\" SQL.Text=\"select * from Masini where a &#60; 3\"/>",
                             "<TfrxButtonControl Name=\"Button1\"", "DisplayFormat.DecimalSeparator=\",\"",
                             "Version=\"5.1.5\"", "</TfrxReport>\r\n[Window]\r\nLeft=10\r\n"})
        QVERIFY2(saved.contains(QLatin1String(kept)), kept);
    QVERIFY(saved.contains("Left=\"610,25\""));
    QVERIFY(saved.contains("Height=\"30\""));
    QVERIFY(saved.contains("Text=\"Alt&#13;&#10;text\""));
    QVERIFY(saved.indexOf("<Styles") < saved.indexOf("<TfrxDataPage"));
    QVERIFY(!saved.contains(QRegularExpression("[^\r]\n")));
    const Report reloaded = fr3().read(saved.toUtf8(), "corners.fr3");
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
    QCOMPARE(reloaded.findObject("BarCode1")->extras.unknownProperties(), barcode->extras.unknownProperties());
    QCOMPARE(reloaded.findObject("BarCode1")->extras.children, barcode->extras.children);
    QCOMPARE(reloaded.extras.children, r.extras.children);
    QCOMPARE(reloaded.pages[2].extras.children, r.pages[2].extras.children);
}

void TstFr3Codec::editsAreSaved()
{
    Report r = loadTemplate(fixture("trip_sheet.fr3"));
    Object* cell = object(r, "CurseData");
    cell->frame.right = LineStyle{false, 1, QColor(Qt::black), ""};
    cell->frame.bottom.color = QColor(Qt::red);
    cell->frame.bottom.width = 2;
    cell->fill = QColor(Qt::white);
    cell->font.bold = true;
    cell->hAlign = HAlign::Right;
    cell->displayFormat = {"fkDateTime", "dd.mm.yyyy"};
    r.settings.previewModal = false;
    r.dataSets.removeLast();
    r.variables.append(Variable{"Perioada", "'iunie'", "", {}});
    Object added;
    added.kind = ObjectKind::Line;
    added.name = "Line9";
    added.rect = QRectF(0, 18, 300, 0);
    added.pen = LineStyle{true, 2, QColor(Qt::blue), "fsDot"};
    r.pages[1].bands[2].objects.append(added);

    const QByteArray saved = fr3().write(r);
    const QString text = QString::fromUtf8(saved);
    QVERIFY(text.contains("Frame.Typ=\"13\""));
    QVERIFY(text.contains("Frame.BottomLine.Color=\"255\""));
    QVERIFY(text.contains("Frame.BottomLine.Width=\"2\""));
    QVERIFY(text.contains("Color=\"16777215\""));
    QVERIFY(text.contains("DisplayFormat.FormatStr=\"dd.mm.yyyy\""));
    QVERIFY(text.contains("PreviewOptions.Modal=\"False\""));
    QVERIFY(text.contains("<item Name=\"Perioada\" Value=\"'iunie'\"/>"));
    QVERIFY(!text.contains("frxDBService"));
    const Report reloaded = fr3().read(saved, "x.fr3");
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
}

void TstFr3Codec::modelBuiltInCodeSurvivesSaving()
{
    Report r = Report::empty(TemplateFormat::Fr3);
    r.script = "begin\nend.";
    r.scriptLanguage = "PascalScript";
    r.settings.previewModal = false;
    r.dataSets = {DataSetLink{"frxDBCurse", "Curse", {}}};
    r.variables = {Variable{" Categorie", "", "", {}}, Variable{"a", "1 + 2", "", {}}};
    Page page;
    page.name = "Page1";
    page.margins = {units::mmToPx(10), units::mmToPx(10), units::mmToPx(10), units::mmToPx(10)};
    Band header;
    header.kind = BandKind::GroupHeader;
    header.name = "GroupHeader1";
    header.condition = "Curse.\"Data\"";
    header.top = 20;
    header.width = 718.1107;
    header.height = 30.5;
    Object memo;
    memo.name = "Memo1";
    memo.rect = QRectF(1.5, 2, 100.25, 18.89765);
    memo.text = "[Curse.\"Data\"]\nrand 2";
    memo.font = Font{"Arial", 16, FontUnit::Pixel, true, false, true, false, QColor(0x80, 0, 0)};
    memo.frame.left = LineStyle{true, 1, QColor(Qt::black), ""};
    memo.frame.bottom = LineStyle{true, 2, QColor(Qt::red), "fsDot"};
    memo.fill = QColor(Qt::yellow);
    memo.wordWrap = true;
    memo.stretchMode = StretchMode::MaxHeight;
    memo.canGrow = true;
    memo.displayFormat = {"fkDateTime", "mmmm yyyy"};
    memo.dataSet = "Curse";
    memo.dataSetComponent = "frxDBCurse";
    memo.dataField = "Data";
    Object picture;
    picture.kind = ObjectKind::Picture;
    picture.name = "Picture1";
    picture.rect = QRectF(200, 0, 80, 30);
    QImage image(6, 2, QImage::Format_RGB888);
    image.fill(Qt::cyan);
    QBuffer buffer(&picture.image);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture.imageClass = "TPngImage";
    picture.pictureMode = PictureMode::OwnSize;
    picture.centered = true;
    Object shape;
    shape.kind = ObjectKind::Shape;
    shape.name = "Shape1";
    shape.rect = QRectF(300, 0, 20, 20);
    shape.shape = ShapeType::Diamond;
    shape.pen = LineStyle{true, 1, QColor(Qt::black), ""};
    header.objects = {memo, picture, shape};
    Band data;
    data.kind = BandKind::MasterData;
    data.name = "MasterData1";
    data.dataSet = "Curse";
    data.dataSetComponent = "frxDBCurse";
    data.top = 60;
    data.height = 20;
    page.bands = {header, data};
    r.pages = {page};

    const QByteArray written = fr3().write(r);
    const Report reloaded = fr3().read(written, "new.fr3");
    QVERIFY2(test::semantic(r) == test::semantic(reloaded),
             qPrintable(modelDifference(test::semantic(r), test::semantic(reloaded))));
    QCOMPARE(fr3().write(reloaded), written); // and saved again unchanged, it stays the same file
}

// A template that inherits from a parent: the message names the parent when it is missing; a
// parent beside it is read and the child's changes put on it: changed attributes, added
// objects and bands. Saved unchanged the child keeps its own bytes; changed, it is written whole.
void TstFr3Codec::parentTemplate()
{
    const QTemporaryDir dir;
    const QByteArray child = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<inherited ParentReport=\"Baza.fr3\" ReportOptions.Name=\"Copil\">\n"
                             "  <inherited Name=\"Page1\">\n"
                             "    <inherited Name=\"ReportTitle1\" Height=\"250\">\n"
                             "      <inherited Name=\"Memo1\" Text=\"Foaie mostenita\"/>\n"
                             "      <TfrxMemoView Name=\"Nou\" Left=\"0\" Top=\"200\" Width=\"100\" Height=\"20\" Text=\"Adaugat\"/>\n"
                             "    </inherited>\n"
                             "  </inherited>\n"
                             "</inherited>\n";
    QFile f(dir.filePath("copil.fr3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(child);
    f.close();
    try {
        loadTemplate(dir.filePath("copil.fr3"));
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(e.kind(), TemplateError::Kind::MissingParent);
        QVERIFY(e.text().contains(dir.filePath("Baza.fr3")));
    }
    QFile::copy(fixture("trip_sheet.fr3"), dir.filePath("Baza.fr3"));
    const Report parent = loadTemplate(fixture("trip_sheet.fr3"));
    Report r = loadTemplate(dir.filePath("copil.fr3"));
    QCOMPARE(r.title, QString("Copil"));
    QCOMPARE(r.findObject("Memo1")->text, QString("Foaie mostenita"));
    QCOMPARE(r.findObject("Memo1")->font, parent.findObject("Memo1")->font); // the rest of Memo1 from the parent
    QCOMPARE(r.findBand("ReportTitle1")->height, 250.0);
    QCOMPARE(r.findObject("Nou")->text, QString("Adaugat"));
    QCOMPARE(r.findObject("FirmaDenumire")->text, parent.findObject("FirmaDenumire")->text);
    QCOMPARE(r.pages.size(), parent.pages.size());
    QCOMPARE(r.source.inheritedFrom, QString("Baza.fr3"));

    const QString copy = dir.filePath("copie.fr3");
    saveTemplate(r, copy);
    QCOMPARE(fileBytes(copy), child);
    object(r, "Nou")->text = "Schimbat";
    saveTemplate(r, copy);
    const Report whole = loadTemplate(copy);
    QVERIFY(fileBytes(copy).contains("<TfrxReport"));
    QCOMPARE(whole.findObject("Nou")->text, QString("Schimbat"));
    QCOMPARE(whole.findObject("Memo1")->text, QString("Foaie mostenita"));
    QVERIFY2(test::semantic(whole) == test::semantic(r), qPrintable(modelDifference(test::semantic(whole), test::semantic(r))));

    // A template that inherits from itself stops with a message.
    QFile self(dir.filePath("Baza.fr3"));
    QVERIFY(self.open(QIODevice::WriteOnly | QIODevice::Truncate));
    self.write("<?xml version=\"1.0\"?>\n<inherited ParentReport=\"Baza.fr3\"/>\n");
    self.close();
    QVERIFY_THROWS_EXCEPTION(TemplateError, loadTemplate(dir.filePath("copil.fr3")));
}

// FastReport empties the report before loading: pages, data sets, variables
// and script go, the preview's settings stay unless the file states its own.
void TstFr3Codec::loadEmptiesReportButKeepsPreviewSettings()
{
    Report r = loadTemplate(fixture("corners.fr3"));
    r.settings.previewButtons = 12;
    r.settings.previewModal = false;
    fr3().read("<TfrxReport Version=\"4\" PreviewOptions.Zoom=\"2\"><TfrxReportPage Name=\"P\"/></TfrxReport>", "m.fr3", r);
    QCOMPARE(r.pages.size(), 1);
    QVERIFY(r.variables.isEmpty() && r.dataSets.isEmpty() && r.script.isEmpty());
    QVERIFY(r.settings.printerName.isEmpty());
    QCOMPARE(r.settings.previewButtons, qint64(12));
    QVERIFY(!r.settings.previewModal);
    QCOMPARE(r.settings.previewZoom, 2.0);

    Report cleared = loadTemplate(fixture("trip_sheet.fr3"));
    cleared.settings.previewModal = false;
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
        for (const QByteArray& damaged : test::damagedCopies(fileBytes(fixture(name)), 150)) {
            Report r;
            try {
                r = fr3().read(damaged, name);
            } catch (const TemplateError& e) {
                QVERIFY(!e.text().isEmpty());
                continue;
            }
            ++loaded;
            const QByteArray saved = fr3().write(r);
            try {
                const Report again = fr3().read(saved, name);
                QVERIFY2(test::semantic(r) == test::semantic(again), qPrintable(modelDifference(test::semantic(r), test::semantic(again))));
            } catch (const TemplateError& e) {
                QFAIL(qPrintable(QString("saved copy of a damaged %1 does not load: %2").arg(name, e.message())));
            }
        }
    }
    QVERIFY(loaded > 0);
}

void TstFr3Codec::rejectsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("text");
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
        fr3().read(text, "broken.fr3");
        QFAIL("no error");
    } catch (const TemplateError& e) {
        QCOMPARE(int(e.kind()), kind);
        QCOMPARE(e.line(), line);
        QVERIFY(e.message().startsWith(QString("broken.fr3:%1").arg(line)));
    }
}

QTEST_GUILESS_MAIN(TstFr3Codec)
#include "tst_fr3codec.moc"
