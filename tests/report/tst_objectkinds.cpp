// Objects and texts that templates of other programs use: barcodes, check boxes, files in a
// legacy code page. Each fixture is read, prepared over a small data set, drawn and checked
// by its pixels or its PDF text, and written back unchanged.

#include "fixturefiles.h"
#include "preparedreports.h"
#include "report/codec.h"
#include "report/datainterface.h"
#include "report/encoding.h"
#include "report/pdfexport.h"
#include "report/prepare.h"
#include "report/render.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using rpt::test::fileBytes;
using rpt::test::fixture;
using rpt::test::prepared;

using namespace rpt;

using rpt::test::pdfText;

namespace {

// The page drawn at 192 dpi (two image pixels per page unit).
QImage pageImage(const PreparedReport& report, int page = 0)
{
    const PreparedPage& p = report.pages[std::size_t(page)];
    QImage img((p.size * 2).toSize(), QImage::Format_RGB32);
    img.setDotsPerMeterX(7559);
    img.setDotsPerMeterY(7559);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.scale(2, 2);
    paintPage(painter, report, p);
    return img;
}

const PlacedObject* placed(const PreparedReport& report, const QString& name, int nth = 0)
{
    for (const PreparedPage& page : report.pages)
        for (const PlacedObject& o : page.objects)
            if (report.nameOf(o) == name && nth-- == 0)
                return &o;
    return nullptr;
}

bool dark(QRgb c) { return qGray(c) < 100; }

// Changes between dark and light along a line through the object's rectangle (page units),
// across at `fraction` of its height, or down at `fraction` of its width.
int transitions(const QImage& img, const QRectF& r, bool across, double fraction)
{
    int changes = 0;
    bool last = false;
    const int steps = int((across ? r.width() : r.height()) * 2);
    for (int i = 0; i < steps; ++i) {
        const double x = across ? r.left() + i / 2.0 : r.left() + r.width() * fraction;
        const double y = across ? r.top() + r.height() * fraction : r.top() + i / 2.0;
        const bool d = dark(img.pixel(int(x * 2), int(y * 2)));
        if (i > 0 && d != last)
            ++changes;
        last = d;
    }
    return changes;
}

// The most changes on lines at several heights (across) or several places (down).
int mostTransitions(const QImage& img, const QRectF& r, bool across)
{
    int most = 0;
    for (double f : {0.2, 0.35, 0.5, 0.65, 0.8})
        most = std::max(most, transitions(img, r, across, f));
    return most;
}

double inkShare(const QImage& img, const QRectF& r)
{
    int ink = 0;
    int all = 0;
    for (int y = int(r.top() * 2); y < int(r.bottom() * 2); ++y)
        for (int x = int(r.left() * 2); x < int(r.right() * 2); ++x, ++all)
            ink += dark(img.pixel(x, y));
    return all ? double(ink) / all : 0;
}

} // namespace

class TstObjectKinds : public QObject {
    Q_OBJECT

private slots:
    void barcodesAreDrawn_data();
    void barcodesAreDrawn();
    void barcodeTextAndDataEncodings();
    void checkBoxes();
    void unknownSymbologyAndBadDataDrawNothing();
    void fixturesWrittenBackUnchanged_data();
    void fixturesWrittenBackUnchanged();
    void legacyCodePages_data();
    void legacyCodePages();
    void codePageDecidedFromBytes_data();
    void codePageDecidedFromBytes();
};

void TstObjectKinds::barcodesAreDrawn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("twoDimensional");
    for (const char* n : {"Code39", "Code128", "Ean8", "Ean13", "UpcA", "Itf"})
        QTest::newRow(n) << n << false;
    for (const char* n : {"Qr", "DataMatrix", "Pdf417"})
        QTest::newRow(n) << n << true;
}

// Each symbology prints as bars (many changes between ink and paper across the symbol) or as a
// matrix (changes both ways), inside its own rectangle.
void TstObjectKinds::barcodesAreDrawn()
{
    QFETCH(QString, name);
    QFETCH(bool, twoDimensional);
    const Report report = loadTemplate(fixture(u"barcodes.fr3"_s));
    QCOMPARE(report.findObject(name)->kind, ObjectKind::Barcode);
    MemoryDataSet data({u"Cod"_s, u"Activ"_s}, {});
    DataRegistry registry;
    registry.add(u"Coduri"_s, &data);
    const PreparedReport out = prepared(report, registry);
    const PlacedObject* o = placed(out, name);
    QVERIFY(o);
    const QImage img = pageImage(out);
    const QRectF r = o->rect;
    QVERIFY2(mostTransitions(img, r, true) >= (twoDimensional ? 8 : 15), qPrintable(QString::number(mostTransitions(img, r, true))));
    if (twoDimensional)
        QVERIFY(mostTransitions(img, r, false) >= 4);
    else
        QVERIFY(transitions(img, r, false, 0.5) <= 4); // bars run from top to bottom
    const double share = inkShare(img, r);
    QVERIFY2(share > 0.15 && share < 0.85, qPrintable(QString::number(share)));
    // Nothing spills out of the rectangle.
    QCOMPARE(inkShare(img, r.adjusted(-8, -8, 8, 8)) * (r.width() + 16) * (r.height() + 16), share * r.width() * r.height());
}

// The human-readable text of linear codes reaches the PDF as text; the encoded value may come
// from an expression over the data, and a turned code runs its bars the other way.
void TstObjectKinds::barcodeTextAndDataEncodings()
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext is not installed");
    const Report report = loadTemplate(fixture(u"barcodes.fr3"_s));
    MemoryDataSet data({u"Cod"_s, u"Activ"_s}, {{u"12345678"_s, true}, {u""_s, false}});
    DataRegistry registry;
    registry.add(u"Coduri"_s, &data);
    QStringList errors;
    const PreparedReport out = prepared(report, registry, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QCOMPARE(placed(out, u"Rotit"_s)->text, QString(u"12345678"_s));
    QCOMPARE(placed(out, u"Rotit"_s, 1)->text, QString());
    const QImage img = pageImage(out);
    const QRectF turned = placed(out, u"Rotit"_s)->rect;
    QVERIFY(transitions(img, turned, false, 0.5) >= 15);
    QVERIFY(transitions(img, turned, true, 0.5) <= 4);
    QCOMPARE(inkShare(img, placed(out, u"Rotit"_s, 1)->rect), 0.0); // no data, no code

    const QTemporaryDir dir;
    const QString text = pdfText(out, dir.path());
    for (const char* shown : {"ODEX-39", "Odex 128", "5512", "901234", "36000"})
        QVERIFY2(text.contains(QLatin1String(shown)), qPrintable(QString(u"%1 not in:\n%2"_s).arg(QLatin1String(shown), text)));
    QVERIFY(!text.contains(u"odex.example"_s)); // 2D codes print no text
}

void TstObjectKinds::checkBoxes()
{
    const Report report = loadTemplate(fixture(u"barcodes.fr3"_s));
    QCOMPARE(report.findObject(u"Bifat"_s)->kind, ObjectKind::CheckBox);
    MemoryDataSet data({u"Cod"_s, u"Activ"_s}, {{u"1"_s, true}, {u"2"_s, false}});
    DataRegistry registry;
    registry.add(u"Coduri"_s, &data);
    const PreparedReport out = prepared(report, registry);
    const QImage img = pageImage(out);
    auto inside = [](const PlacedObject* o) { return o->rect.adjusted(4, 4, -4, -4); };
    auto redShare = [&](const QRectF& r) {
        int red = 0;
        for (int y = int(r.top() * 2); y < int(r.bottom() * 2); ++y)
            for (int x = int(r.left() * 2); x < int(r.right() * 2); ++x) {
                const QColor c = img.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    // A red cross: both diagonals inked.
    const QRectF cross = inside(placed(out, u"Bifat"_s));
    QVERIFY(redShare(cross) > 40);
    QVERIFY(transitions(img, cross, true, 0.25) >= 4); // the two strokes of the cross
    // Unchecked with a minus: ink across the middle only.
    const QRectF minus = inside(placed(out, u"Nebifat"_s));
    QVERIFY(inkShare(img, minus) > 0.02);
    QCOMPARE(transitions(img, minus, true, 0.2), 0);
    QVERIFY(transitions(img, minus, false, 0.5) >= 2);
    // Bound to the data: a tick in the first row, nothing inside the frame in the second.
    QVERIFY(inkShare(img, inside(placed(out, u"Activ"_s))) > 0.03);
    QCOMPARE(inkShare(img, inside(placed(out, u"Activ"_s, 1))), 0.0);
    QVERIFY(inkShare(img, placed(out, u"Activ"_s, 1)->rect) > 0); // its frame
}

// A symbology the engine does not know and data a symbology cannot hold leave the rectangle
// empty instead of failing the report.
void TstObjectKinds::unknownSymbologyAndBadDataDrawNothing()
{
    Report report = loadTemplate(fixture(u"barcodes.fr3"_s));
    for (Page& page : report.pages)
        for (Band& band : page.bands)
            for (Object& o : band.objects) {
                if (o.name == u"Code39"_s)
                    o.barcodeType = u"bcCodeNoSuchThing"_s;
                if (o.name == u"Ean13"_s)
                    o.text = u"not digits"_s;
            }
    MemoryDataSet data({u"Cod"_s, u"Activ"_s}, {});
    DataRegistry registry;
    registry.add(u"Coduri"_s, &data);
    const PreparedReport out = prepared(report, registry);
    const QImage img = pageImage(out);
    QCOMPARE(inkShare(img, placed(out, u"Code39"_s)->rect), 0.0);
    QCOMPARE(inkShare(img, placed(out, u"Ean13"_s)->rect), 0.0);
    QVERIFY(inkShare(img, placed(out, u"Ean8"_s)->rect) > 0.1);
    QVERIFY(out.warnings.join(u'\n').contains(u"bcCodeNoSuchThing"_s));
}

void TstObjectKinds::fixturesWrittenBackUnchanged_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"barcodes.fr3", "legacy_cp1251.fr3", "legacy_cp1256.fr3"})
        QTest::newRow(n) << n;
}

// Loading and saving gives the file's bytes back; a changed object is written in the file's
// own code page and reads back the same.
void TstObjectKinds::fixturesWrittenBackUnchanged()
{
    QFETCH(QString, name);
    const QTemporaryDir dir;
    const QString copy = dir.filePath(name);
    Report report = loadTemplate(fixture(name));
    saveTemplate(report, copy);
    QCOMPARE(fileBytes(copy), fileBytes(fixture(name)));

    Object& first = report.pages.back().bands.front().objects.front();
    first.rect.moveLeft(first.rect.left() + 7);
    first.text += QStringLiteral(" \u0436\u0686\u20ac"); // Cyrillic, Persian and the euro sign
    if (first.kind == ObjectKind::Barcode)
        first.rotation = 180;
    saveTemplate(report, copy);
    const Report again = loadTemplate(copy);
    QCOMPARE(again.source.codePage, report.source.codePage);
    const Object& back = again.pages.back().bands.front().objects.front();
    QCOMPARE(back.text, first.text);
    QCOMPARE(back.rect, first.rect);
    QCOMPARE(back.rotation, first.rotation);
    QCOMPARE(back.kind, first.kind);
}

void TstObjectKinds::legacyCodePages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    QTest::newRow("1251 from the bytes") << "legacy_cp1251.fr3" << 1251 << QString::fromUtf8("Сотрудники")
                                         << QString::fromUtf8("Фамилия") << QString::fromUtf8("Иванов")
                                         << QString::fromUtf8("Фамилия: Иванов");
    QTest::newRow("1256 from the charset") << "legacy_cp1256.fr3" << 1256 << QString::fromUtf8("کارمندان")
                                           << QString::fromUtf8("نام\u200cخانوادگي") << QString::fromUtf8("احمدي")
                                           << QString::fromUtf8("احمدي - 1");
}

// A file in a legacy code page under a UTF-8 header: its names in another alphabet read right,
// its expressions find their data and print.
void TstObjectKinds::legacyCodePages()
{
    QFETCH(QString, name);
    QFETCH(int, codePage);
    QFETCH(QString, dataSet);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, printed);
    const Report report = loadTemplate(fixture(name));
    QCOMPARE(report.source.codePage, codePage);
    QCOMPARE(report.pages.back().bands.back().dataSet, dataSet);
    MemoryDataSet data({field}, {{value}});
    DataRegistry registry;
    registry.add(dataSet, &data);
    QStringList errors;
    const PreparedReport out = prepared(report, registry, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    const PlacedObject& row = out.pages[0].objects.back();
    QCOMPARE(row.text, printed);
}

void TstObjectKinds::codePageDecidedFromBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("codePage");
    QTest::newRow("Portuguese") << QString::fromUtf8("Relatório de vendas, São Paulo, ação") << 1252;
    QTest::newRow("Russian") << QString::fromUtf8("Отчёт о продажах за месяц, Итого") << 1251;
    QTest::newRow("Ukrainian") << QString::fromUtf8("Державний племінний реєстр") << 1251;
    QTest::newRow("Arabic") << QString::fromUtf8("تقرير المبيعات الشهري") << 1256;
    QTest::newRow("Polish") << QString::fromUtf8("Zażółć gęślą jaźń, łódź") << 1250;
    QTest::newRow("Greek") << QString::fromUtf8("Αναφορά πωλήσεων") << 1253;
}

void TstObjectKinds::codePageDecidedFromBytes()
{
    QFETCH(QString, text);
    QFETCH(int, codePage);
    const QByteArray bytes = encoding::encode(QStringLiteral("<Memo Text=\"%1\"/>").arg(text), codePage);
    QVERIFY(!encoding::isUtf8(bytes));
    QCOMPARE(encoding::detectCodePage(bytes), codePage);
    QCOMPARE(encoding::decode(bytes, codePage), QStringLiteral("<Memo Text=\"%1\"/>").arg(text));
}

QTEST_MAIN(TstObjectKinds)
#include "tst_objectkinds.moc"
