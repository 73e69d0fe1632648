// Template files at the edges: nesting deeper than any template writes is refused with the file
// and line, a .prt font keeps its size however often it is saved, a file too large to open is
// refused by its size, numbers beyond 64 bits come back unchanged from a save, and an export
// that cannot be written says so and leaves the old file.
#include "fixturefiles.h"
#include "modeldiff.h"
#include "report/codec.h"
#include "report/delphistream.h"
#include "report/pdfexport.h"
#include "report/prepared.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace rpt;
using rpt::test::fileBytes;
using rpt::test::modelDifference;

namespace {

// Builds a minimal .prt with one detail band holding one memo object at 0,0 to 200,18. fontLines
// is spliced inside the single version item, right after Memo.Strings, so each case states its own
// font lines there; an empty string leaves the font unstated.
QByteArray memoTemplate(const QString& fontLines)
{
    return QStringLiteral("object prReport1: TprReport\n"
                          "  object prPage1: TprPage\n"
                          "    object prHDetailBand1: TprHDetailBand\n"
                          "      Height = 18\n"
                          "      object prMemoObj1: TprMemoObj\n"
                          "        dRec.Versions = <\n"
                          "          item\n"
                          "            Visible = True\n"
                          "            Memo.Strings = (\n"
                          "              'Text')\n"
                          "%1"
                          "          end>\n"
                          "        dRec.Left = 0\n"
                          "        dRec.Top = 0\n"
                          "        dRec.Right = 200\n"
                          "        dRec.Bottom = 18\n"
                          "      end\n"
                          "    end\n"
                          "  end\n"
                          "end\n")
        .arg(fontLines)
        .toUtf8();
}

// Returns the TemplateError the codec throws. If the read succeeds, it returns a CannotOpen error
// with text "no error", so the Syntax check on the kind fails visibly.
TemplateError readError(TemplateFormat format, const QByteArray& data, const QString& name)
{
    try {
        codecFor(format).read(data, name);
    } catch (const TemplateError& e) {
        return e;
    }
    return TemplateError(TemplateError::Kind::CannotOpen, QString(), 0, 0, QStringLiteral("no error"));
}

// One empty 794 x 1123 page (A4 at 96 units per inch) with no objects, enough for exportPdf to
// write a document.
PreparedReport onePage()
{
    PreparedReport report;
    PreparedPage page;
    page.size = QSizeF(794, 1123);
    report.pages.push_back(page);
    return report;
}

// Writes beyond `bytes` fail (EFBIG) while it lives, for every user including root.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. Only the soft limit changes; the destructor restores the old limits so later writes
    // are unaffected.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

class TstTemplateLimits : public QObject {
    Q_OBJECT

private slots:
    void deepNestingIsRefusedWithTheLine_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("line");
        const int prt = int(TemplateFormat::Prt);
        const int fr3 = int(TemplateFormat::Fr3);
        QByteArray objects;
        for (int i = 0; i < 20000; ++i)
            objects += "object o" + QByteArray::number(i) + ": TprPage\n";
        objects += QByteArray("end\n").repeated(20000);
        QTest::newRow("prt objects") << prt << objects << 257;
        QTest::newRow("prt lists") << prt << "object r: TprReport\n  A = " + QByteArray("(").repeated(100000) + "\nend\n" << 2;
        QTest::newRow("prt sets") << prt << "object r: TprReport\n  A = " + QByteArray("[").repeated(100000) + "\nend\n" << 2;
        QTest::newRow("prt collections")
            << prt << "object r: TprReport\n  A = " + QByteArray("<item\n B = ").repeated(100000) + "\nend\n" << 257;
        QTest::newRow("fr3 elements") << fr3
                                      << "<?xml version=\"1.0\"?>\n<TfrxReport>\n" + QByteArray("<a>").repeated(50000)
                + QByteArray("</a>").repeated(50000) + "</TfrxReport>\n"
                                      << 3;
    }
    void deepNestingIsRefusedWithTheLine()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, data);
        QFETCH(int, line);
        // The name given to the reader must come back in the error as the file.
        const TemplateError e = readError(TemplateFormat(format), data, QStringLiteral("adanc.sablon"));
        QCOMPARE(e.kind(), TemplateError::Kind::Syntax);
        QCOMPARE(e.text(), QStringLiteral("too many levels"));
        QCOMPARE(e.file(), QStringLiteral("adanc.sablon"));
        QCOMPARE(e.line(), line);
    }

    void ordinaryNestingStillReads()
    {
        QByteArray objects;
        for (int i = 0; i < 40; ++i)
            objects += "object o" + QByteArray::number(i) + ": TprPage\n";
        objects += QByteArray("end\n").repeated(40);
        // Forty levels are well within what templates use; the root holds only the outermost
        // object as its child.
        const delphi::Node root = delphi::parse(QString::fromLatin1(objects), QStringLiteral("a.prt"));
        QCOMPARE(root.children.size(), 1);
    }

    // Every way a .prt states a font size keeps the size over save and load, and a saved file
    // saved again gives the same bytes.
    void prtFontSizeIsStable_data()
    {
        QTest::addColumn<QString>("fontLines");
        // Expected pixel sizes: a negative Font.Height of -14 gives 14 px, and a positive height
        // of 19 gives 19 px. FontSize is in points, so 12 gives 16 px and 9 gives 12 px. With
        // neither stated, the size is 40/3 px, the 10 pt default.
        QTest::addColumn<double>("pixels");
        // False where the save is expected to state the size differently from the input.
        QTest::addColumn<bool>("asWritten"); // the first save gives the file's own bytes
        QTest::newRow("height with a zero size") << "            Font.Height = -14\n            FontSize = 0\n" << 14.0 << true;
        QTest::newRow("height only") << "            Font.Height = -14\n" << 14.0 << true;
        QTest::newRow("cell height with a zero size") << "            Font.Height = 19\n            FontSize = 0\n" << 19.0 << true;
        QTest::newRow("negative size") << "            Font.Height = -11\n            FontSize = -3\n" << 11.0 << true;
        QTest::newRow("size wins") << "            Font.Height = -14\n            FontSize = 12\n" << 16.0 << false;
        QTest::newRow("size only") << "            FontSize = 9\n" << 12.0 << false;
        QTest::newRow("neither") << "" << 40.0 / 3.0 << true;
    }
    void prtFontSizeIsStable()
    {
        QFETCH(QString, fontLines);
        QFETCH(double, pixels);
        QFETCH(bool, asWritten);
        const Codec& prt = codecFor(TemplateFormat::Prt);
        const Report loaded = prt.read(memoTemplate(fontLines), QStringLiteral("font.prt"));
        QVERIFY(std::abs(loaded.findObject(QStringLiteral("prMemoObj1"))->font.pixelSize() - pixels) < 1e-6);
        const QByteArray saved = prt.write(loaded);
        if (asWritten)
            QVERIFY2(saved.contains(fontLines.toUtf8()), saved.constData());
        const Report reloaded = prt.read(saved, QStringLiteral("font.prt"));
        // An empty difference means the reloaded model matches; writing it again must give the
        // same bytes, so repeated saves never drift.
        QCOMPARE(modelDifference(rpt::test::semantic(loaded), rpt::test::semantic(reloaded)), QString());
        QCOMPARE(prt.write(reloaded), saved);
    }

    // Numbers far beyond what a whole number of 64 bits holds: read, saved and read again to the
    // same model and the same bytes (rounding one of them to a whole number used to be undefined).
    void hugeNumbersSurviveASave_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("fr3 colour") << int(TemplateFormat::Fr3)
                                    << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport><TfrxReportPage Name=\"Page1\">"
                                                  "<TfrxMasterData Name=\"MasterData1\" Height=\"20\"><TfrxMemoView Name=\"Memo1\" Width=\"50\" Height=\"20\" "
                                                  "Font.Color=\"7.7e64\" Color=\"-1e300\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        QTest::newRow("fr3 geometry") << int(TemplateFormat::Fr3)
                                      << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport><TfrxReportPage Name=\"Page1\">"
                                                    "<TfrxMasterData Name=\"MasterData1\" Height=\"1e300\"><TfrxMemoView Name=\"Memo1\" Left=\"-3e200\" Width=\"50\" "
                                                    "Height=\"20\" Font.Height=\"9e40\"/></TfrxMasterData></TfrxReportPage></TfrxReport>\n");
        // QByteArray::replace changes every match, but "Height = 18" occurs only as the band's
        // height, since the memo's bottom is written as dRec.Bottom.
        QTest::newRow("prt geometry") << int(TemplateFormat::Prt) << memoTemplate(QStringLiteral("            Font.Height = 9E40\n")).replace("dRec.Left = 0", "dRec.Left = 1E300").replace("Height = 18", "Height = -7.5E100");
    }
    void hugeNumbersSurviveASave()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, file);
        const Codec& codec = codecFor(TemplateFormat(format));
        const Report loaded = codec.read(file, QStringLiteral("huge"));
        const QByteArray saved = codec.write(loaded);
        const Report reloaded = codec.read(saved, QStringLiteral("huge"));
        QCOMPARE(modelDifference(rpt::test::semantic(loaded), rpt::test::semantic(reloaded)), QString());
        QCOMPARE(codec.write(reloaded), saved);
    }

    void oversizedFileIsRefusedBySize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mare.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing data; one byte over MaxTemplateFileSize must be
        // refused with CannotOpen by size alone.
        QVERIFY(file.resize(qint64(MaxTemplateFileSize) + 1));
        file.close();
        try {
            loadTemplate(path);
            QFAIL("no error");
        } catch (const TemplateError& e) {
            QCOMPARE(e.kind(), TemplateError::Kind::CannotOpen);
            QVERIFY2(e.text().contains(QLatin1String("too large")), qPrintable(e.text()));
        }
    }

    void failedPdfExportKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("raport.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old contents "vechi" must survive the failed export below.
            old.write("vechi");
        }
        QString error;
        {
            // A 200-byte limit makes the PDF write fail. The limit ends with this scope, so the
            // second export succeeds and replaces the file with a PDF.
            const FileSizeLimit limit(200);
            QVERIFY(!exportPdf(onePage(), path, &error));
        }
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(fileBytes(path), QByteArray("vechi"));
        QVERIFY(exportPdf(onePage(), path, &error));
        QVERIFY(fileBytes(path).startsWith("%PDF"));
    }

    void exportToAFullDeviceFails()
    {
        QString error;
        // Every write to /dev/full fails with ENOSPC, so the export must return false with a
        // message.
        QVERIFY(!exportPdf(onePage(), QStringLiteral("/dev/full"), &error));
        QVERIFY(!error.isEmpty());
    }

    void failedTemplateSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sablon.prt"));
        const QByteArray old = memoTemplate(QString());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        Report report = codecFor(TemplateFormat::Prt).read(old, path);
        // findObject returns a const pointer. The 4000-character text makes the saved file exceed
        // the limit of the old size plus 100, so saveTemplate throws and the file must still hold
        // the old bytes.
        const_cast<Object*>(report.findObject(QStringLiteral("prMemoObj1")))->text = QString(4000, u'x');
        {
            const FileSizeLimit limit(old.size() + 100);
            QVERIFY_THROWS_EXCEPTION(TemplateError, saveTemplate(report, path));
        }
        QCOMPARE(fileBytes(path), old);
    }
};

QTEST_MAIN(TstTemplateLimits)
#include "tst_templatelimits.moc"
