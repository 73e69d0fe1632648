// The demonstration fleet made by `odexctl demo-data`: every report of the program run on it has
// rows on every page.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Starts the program and waits up to 120000 ms for it; standard output is read only when output is
// non-null, and standard error is never read. The result is the exit code after a normal exit, or
// -1 after a crash.
int run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// odexctl is looked up in the directory of the test executable, so both must be built into the
// same directory.
QString odexctl() { return QCoreApplication::applicationDirPath() + QStringLiteral("/odexctl"); }

} // namespace

class TestDemoReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The path of the demo database inside m_dir. It is set once in initTestCase and used by every
    // data row of everyPageHasRows.
    QString m_db;

private slots:
    void initTestCase()
    {
        // Every check reads PDFs back with pdftotext, so without it the whole test is skipped
        // rather than failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        m_db = m_dir.filePath(QStringLiteral("demo.sqlite"));
        // The fixed seed 3 makes each run build the same fleet. Data runs up to 30.11.2026, which
        // covers the October 2026 periods of the rows below.
        QCOMPARE(run(odexctl(), {u"demo-data"_s, u"--db"_s, m_db, u"--seed"_s, u"3"_s, u"--until"_s, u"2026-11-30"_s}), 0);
    }

    void everyPageHasRows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // fewestPages is the least page count the PDF must reach. Rows with 2 make sure that pages
        // after the first are checked too.
        QTest::addColumn<int>("fewestPages");
        QTest::newRow("fleet list") << QStringList{u"masini"_s} << 1;
        QTest::newRow("car history") << QStringList{u"istoricmasini"_s, u"--car"_s, u"CAR"_s} << 2;
        QTest::newRow("fleet consumption") << QStringList{u"istoricparcmasini"_s, u"--from"_s, u"01.10.2026"_s, u"--to"_s, u"31.10.2026"_s} << 2;
        QTest::newRow("trip sheet") << QStringList{u"cursa"_s, u"--car"_s, u"CAR"_s, u"--from"_s, u"01.10.2026"_s, u"--to"_s, u"31.10.2026"_s} << 1;
    }
    void everyPageHasRows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, fewestPages);
        // The first car of the fleet list.
        QString list;
        // The fleet list is written first, only to pick a car that surely exists in the generated
        // fleet.
        QCOMPARE(run(odexctl(), {u"report"_s, u"masini"_s, u"--db"_s, m_db, u"--pdf"_s, m_dir.filePath(u"first.pdf"_s)}), 0);
        // With "-" as the output file, pdftotext writes the text to standard output, which run
        // captures into list; -layout keeps each row on one line.
        QCOMPARE(run(QStringLiteral("pdftotext"), {u"-layout"_s, m_dir.filePath(u"first.pdf"_s), u"-"_s}, &list), 0);
        // A plate is CJ or B, a dash, two or three digits, a dash and three capitals, e.g.
        // B-120-OCT. The word boundaries keep it from matching inside longer tokens.
        const QRegularExpression plate(QStringLiteral("\\b(CJ|B)-\\d{2,3}-[A-Z]{3}\\b"));
        const QString car = plate.match(list).captured(0);
        QVERIFY(!car.isEmpty());
        // Only arguments exactly equal to CAR are replaced, because ^ and $ anchor the whole
        // string; "--car" stays as it is.
        arguments.replaceInStrings(QRegularExpression(u"^CAR$"_s), car);

        // The PDF is named after the report, e.g. istoricmasini.pdf, so each row writes its own
        // file.
        const QString pdf = m_dir.filePath(arguments.first() + u".pdf"_s);
        QCOMPARE(run(odexctl(), QStringList{u"report"_s} + arguments + QStringList{u"--db"_s, m_db, u"--pdf"_s, pdf}), 0);
        QString info;
        run(QStringLiteral("pdfinfo"), {pdf}, &info);
        // If pdfinfo is missing or prints no Pages line, the captured text is empty and toInt
        // gives 0. The next check then fails, since every row asks for at least 1 page, and it
        // prints pdfinfo's output.
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY2(pages >= fewestPages, qPrintable(info));
        // A row shows a date or a registration number.
        const QRegularExpression row(QStringLiteral("\\d{2}\\.\\d{2}\\.\\d{4}|\\b(CJ|B)-\\d{2,3}-[A-Z]{3}\\b"));
        // Pages are counted from 1, as pdftotext's -f and -l expect. The same page number is given
        // to both so that only one page is extracted.
        for (int page = 1; page <= pages; ++page) {
            QString text;
            run(QStringLiteral("pdftotext"), {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), u"-layout"_s, pdf, u"-"_s}, &text);
            // A page with fewer than five dates or plates fails, and the message shows its number
            // and its full text.
            QVERIFY2(text.count(row) >= 5, qPrintable(QStringLiteral("page %1:\n%2").arg(page).arg(text)));
        }
    }
};

// QTEST_GUILESS_MAIN creates the QCoreApplication that applicationDirPath in odexctl() relies on.
QTEST_GUILESS_MAIN(TestDemoReports)
#include "tst_demoreports.moc"
