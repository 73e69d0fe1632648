// odexctl report: the four reports written to PDF without a window, read back with pdftotext,
// and the refusals of bad command lines.
#include <fleetfixture.h>
#include <testdatabase.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString output;
    QString errors;
};

Run odexctl(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/odexctl"), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestOdexctlReport : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        fleet::load(m_db);
    }

    void writesTheReports_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("fleet list") << QStringList{"masini"}
                                    << QStringList{"Parc auto", "Nr. inmatriculare", "CJ-12-ABC", "B-34-XYZ", "B-120-OCT", "Pagina 1 din 1"}
                                    << QStringList{};
        QTest::newRow("car history") << QStringList{"istoricmasini", "--car", "CJ-12-ABC"}
                                     << QStringList{"Istoric masina CJ-12-ABC", "Dacia Logan", "Revizie", "Placute frana", "B2"}
                                     << QStringList{"Anvelope", "B-34-XYZ"};
        QTest::newRow("fleet consumption") << QStringList{"istoricparcmasini", "--from", "04.03.2008", "--to", "31.03.2008"}
                                           << QStringList{"Perioada: 04.03.2008-31.03.2008", "CJ-12-ABC", "B-34-XYZ", "TOTAL PARC"}
                                           << QStringList{"B-120-OCT"};
        QTest::newRow("trip sheet") << QStringList{"cursa", "--car", "CJ-12-ABC", "--from", "01.03.2008", "--to", "03.03.2008"}
                                    << QStringList{"Foaie de parcurs", "Transport Nord SRL", "Turda", "Dej", "Popescu Ion"}
                                    << QStringList{"Oradea"};
    }
    void writesTheReports()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const QString pdf = m_out.filePath(arguments.first() + ".pdf");
        const Run run = odexctl(QStringList{"report"} + arguments + QStringList{"--db", m_db.location(), "--pdf", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QString text = pdfText(pdf);
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + " missing in:\n" + text));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a + " should not be in:\n" + text));
    }

    void refusesBadRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown report") << QStringList{"parc"} << 2 << "Raport necunoscut";
        QTest::newRow("no pdf") << QStringList{"masini", "--db", "DB"} << 2 << "--pdf";
        QTest::newRow("car missing") << QStringList{"istoricmasini", "--db", "DB", "--pdf", "OUT"} << 2 << "--car";
        QTest::newRow("bad date") << QStringList{"istoricparcmasini", "--from", "2008-03-01", "--to", "31.03.2008", "--db", "DB", "--pdf", "OUT"}
                                  << 2 << "zz.ll.aaaa";
        QTest::newRow("option of another report") << QStringList{"masini", "--car", "X", "--db", "DB", "--pdf", "OUT"} << 2 << "--car";
        QTest::newRow("unknown car") << QStringList{"istoricmasini", "--car", "XX-99-ZZZ", "--db", "DB", "--pdf", "OUT"} << 1 << "XX-99-ZZZ";
        QTest::newRow("missing template") << QStringList{"cursa", "--car", "CJ-12-ABC", "--from", "01.03.2008", "--to", "31.03.2008",
                                                         "--templates", "EMPTY", "--db", "DB", "--pdf", "OUT"}
                                          << 1 << "Cannot open file";
        QTest::newRow("missing database") << QStringList{"masini", "--db", "NODB", "--pdf", "OUT"} << 1 << "nu exista";
    }
    void refusesBadRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir empty;
        const QString pdf = m_out.filePath("refused.pdf");
        arguments.replaceInStrings(QRegularExpression("^DB$"), m_db.location());
        arguments.replaceInStrings(QRegularExpression("^NODB$"), m_out.filePath("nu.sqlite"));
        arguments.replaceInStrings(QRegularExpression("^OUT$"), pdf);
        arguments.replaceInStrings(QRegularExpression("^EMPTY$"), empty.path());
        const Run run = odexctl(QStringList{"report"} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_GUILESS_MAIN(TestOdexctlReport)
#include "tst_odexctlreport.moc"
