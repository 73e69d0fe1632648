// odexctl report: the four reports written to PDF without a window, read back with pdftotext,
// and the refusals of bad command lines.
#include <fleetfixture.h>
#include <odexctlrun.h>
#include <testdatabase.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOdexctlReport : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Receives the PDFs of all rows and is removed with the test object.
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // The small fleet is loaded once into m_db and shared by all rows of both tests.
        fleet::load(m_db);
    }

    void writesTheReports_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // Each row has strings the PDF text must contain and strings it must not contain.
        QTest::newRow("fleet list") << QStringList{u"masini"_s}
                                    << QStringList{u"Parc auto"_s, u"Nr. inmatriculare"_s, u"CJ-12-ABC"_s, u"B-34-XYZ"_s, u"B-120-OCT"_s, u"Pagina 1 din 1"_s}
                                    << QStringList{};
        // The absent strings include another car's plate, so the history holds only CJ-12-ABC.
        QTest::newRow("car history") << QStringList{u"istoricmasini"_s, u"--car"_s, u"CJ-12-ABC"_s}
                                     << QStringList{u"Istoric masina CJ-12-ABC"_s, u"Dacia Logan"_s, u"Revizie"_s, u"Placute frana"_s, u"B2"_s}
                                     << QStringList{u"Anvelope"_s, u"B-34-XYZ"_s};
        // The period line repeats --from and --to as given; B-120-OCT must not appear for this
        // period.
        QTest::newRow("fleet consumption") << QStringList{u"istoricparcmasini"_s, u"--from"_s, u"04.03.2008"_s, u"--to"_s, u"31.03.2008"_s}
                                           << QStringList{u"Perioada: 04.03.2008-31.03.2008"_s, u"CJ-12-ABC"_s, u"B-34-XYZ"_s, u"TOTAL PARC"_s}
                                           << QStringList{u"B-120-OCT"_s};
        QTest::newRow("trip sheet") << QStringList{u"cursa"_s, u"--car"_s, u"CJ-12-ABC"_s, u"--from"_s, u"01.03.2008"_s, u"--to"_s, u"03.03.2008"_s}
                                    << QStringList{u"Foaie de parcurs"_s, u"Transport Nord SRL"_s, u"Turda"_s, u"Dej"_s, u"Popescu Ion"_s}
                                    << QStringList{u"Oradea"_s};
    }
    void writesTheReports()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // The PDF is named after the report, so each row writes its own file.
        const QString pdf = m_out.filePath(arguments.first() + u".pdf"_s);
        const OdexctlRun run = odexctl(QStringList{u"report"_s} + arguments + QStringList{u"--db"_s, m_db.location(), u"--pdf"_s, pdf});
        // On failure, odexctl's error text is printed.
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QString text = pdfText(pdf);
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + u" missing in:\n"_s + text));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a + u" should not be in:\n"_s + text));
    }

    void refusesBadRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Command-line refusals (unknown report, missing --pdf or --car, bad date, an option of
        // another report) end with exit code 2. Failures found while running (unknown car, missing
        // template, missing database) end with 1.
        QTest::newRow("unknown report") << QStringList{u"parc"_s} << 2 << "Raport necunoscut";
        QTest::newRow("no pdf") << QStringList{u"masini"_s, u"--db"_s, u"DB"_s} << 2 << "--pdf";
        QTest::newRow("car missing") << QStringList{u"istoricmasini"_s, u"--db"_s, u"DB"_s, u"--pdf"_s, u"OUT"_s} << 2 << "--car";
        // An ISO date is refused, and the message names the expected form zz.ll.aaaa.
        QTest::newRow("bad date") << QStringList{u"istoricparcmasini"_s, u"--from"_s, u"2008-03-01"_s, u"--to"_s, u"31.03.2008"_s, u"--db"_s, u"DB"_s, u"--pdf"_s, u"OUT"_s}
                                  << 2 << "zz.ll.aaaa";
        // --car is refused for masini, which takes no car.
        QTest::newRow("option of another report") << QStringList{u"masini"_s, u"--car"_s, u"X"_s, u"--db"_s, u"DB"_s, u"--pdf"_s, u"OUT"_s} << 2 << "--car";
        QTest::newRow("unknown car") << QStringList{u"istoricmasini"_s, u"--car"_s, u"XX-99-ZZZ"_s, u"--db"_s, u"DB"_s, u"--pdf"_s, u"OUT"_s} << 1 << "XX-99-ZZZ";
        QTest::newRow("missing template") << QStringList{u"cursa"_s, u"--car"_s, u"CJ-12-ABC"_s, u"--from"_s, u"01.03.2008"_s, u"--to"_s, u"31.03.2008"_s,
                                                         u"--templates"_s, u"EMPTY"_s, u"--db"_s, u"DB"_s, u"--pdf"_s, u"OUT"_s}
                                          << 1 << "Cannot open file";
        QTest::newRow("missing database") << QStringList{u"masini"_s, u"--db"_s, u"NODB"_s, u"--pdf"_s, u"OUT"_s} << 1 << "nu exista";
    }
    void refusesBadRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A fresh empty directory; as the --templates value it holds no template, so cursa's
        // template cannot be opened.
        QTemporaryDir empty;
        const QString pdf = m_out.filePath(u"refused.pdf"_s);
        // Only whole arguments are replaced: DB becomes the fleet database, NODB a file in m_out
        // that is never created, OUT the PDF path and EMPTY the empty directory.
        arguments.replaceInStrings(QRegularExpression(u"^DB$"_s), m_db.location());
        arguments.replaceInStrings(QRegularExpression(u"^NODB$"_s), m_out.filePath(u"nu.sqlite"_s));
        arguments.replaceInStrings(QRegularExpression(u"^OUT$"_s), pdf);
        arguments.replaceInStrings(QRegularExpression(u"^EMPTY$"_s), empty.path());
        const OdexctlRun run = odexctl(QStringList{u"report"_s} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // Every row shares refused.pdf, so a file left by one refusal would also fail every later
        // row.
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_GUILESS_MAIN(TestOdexctlReport)
#include "tst_odexctlreport.moc"
