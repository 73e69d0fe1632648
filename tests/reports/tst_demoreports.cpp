// The demonstration fleet made by `odexctl demo-data`: every report of the program run on it has
// rows on every page.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

int run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString odexctl() { return QCoreApplication::applicationDirPath() + QStringLiteral("/odexctl"); }

} // namespace

class TestDemoReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        m_db = m_dir.filePath(QStringLiteral("demo.sqlite"));
        QCOMPARE(run(odexctl(), {"demo-data", "--db", m_db, "--seed", "3", "--until", "2026-11-30"}), 0);
    }

    void everyPageHasRows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("fewestPages");
        QTest::newRow("fleet list") << QStringList{"masini"} << 1;
        QTest::newRow("car history") << QStringList{"istoricmasini", "--car", "CAR"} << 2;
        QTest::newRow("fleet consumption") << QStringList{"istoricparcmasini", "--from", "01.10.2026", "--to", "31.10.2026"} << 2;
        QTest::newRow("trip sheet") << QStringList{"cursa", "--car", "CAR", "--from", "01.10.2026", "--to", "31.10.2026"} << 1;
    }
    void everyPageHasRows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, fewestPages);
        // The first car of the fleet list.
        QString list;
        QCOMPARE(run(odexctl(), {"report", "masini", "--db", m_db, "--pdf", m_dir.filePath("first.pdf")}), 0);
        QCOMPARE(run(QStringLiteral("pdftotext"), {"-layout", m_dir.filePath("first.pdf"), "-"}, &list), 0);
        const QRegularExpression plate(QStringLiteral("\\b(CJ|B)-\\d{2,3}-[A-Z]{3}\\b"));
        const QString car = plate.match(list).captured(0);
        QVERIFY(!car.isEmpty());
        arguments.replaceInStrings(QRegularExpression("^CAR$"), car);

        const QString pdf = m_dir.filePath(arguments.first() + ".pdf");
        QCOMPARE(run(odexctl(), QStringList{"report"} + arguments + QStringList{"--db", m_db, "--pdf", pdf}), 0);
        QString info;
        run(QStringLiteral("pdfinfo"), {pdf}, &info);
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY2(pages >= fewestPages, qPrintable(info));
        // A row shows a date or a registration number.
        const QRegularExpression row(QStringLiteral("\\d{2}\\.\\d{2}\\.\\d{4}|\\b(CJ|B)-\\d{2,3}-[A-Z]{3}\\b"));
        for (int page = 1; page <= pages; ++page) {
            QString text;
            run(QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"}, &text);
            QVERIFY2(text.count(row) >= 5, qPrintable(QStringLiteral("page %1:\n%2").arg(page).arg(text)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDemoReports)
#include "tst_demoreports.moc"
