// odexctl chart and odexctl anomalies as a user runs them: the chart command handed on to
// odexchart (files written, errors and exit codes passed back), the flagged refuellings as a
// table and as CSV.
#include <chartfleet.h>
#include <odexctlrun.h>
#include <testdatabase.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each slot runs odexctl as a user would and checks its exit code, its output and the files left
// in out. The database is filled once in initTestCase.
class TstOdexctlCharts : public QObject {
    Q_OBJECT
    TestDatabase db;
    QTemporaryDir out;

private slots:
    void initTestCase()
    {
        chartfleet::load(db);
        // A fifth car whose third refuelling has both an odometer below the one before and a
        // price far above the fleet's in July 2025.
        db.exec(u"insert into Masini (id, SerialNumber) values (5, 'CJ-05-AUT')"_s);
        // The third row is 100 km below the second and costs 800 / 40 = 20.00 lei a litre, figures
        // the CSV test reads back.
        db.exec(u"insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, Prettotal) values "
                "(5, '2025-07-01 00:00:00', 40, 1000, 280), (5, '2025-07-08 00:00:00', 40, 1500, 280),"
                "(5, '2025-07-15 00:00:00', 40, 1400, 800)"_s);
    }

    void chartWrittenThroughOdexchart()
    {
        const QString png = out.filePath(QStringLiteral("km.png"));
        // The chart arguments are passed on. The output must name the written file, and --size
        // must set the image size.
        const OdexctlRun run = odexctl({u"chart"_s, u"fleet-km"_s, u"--from"_s, u"01.01.2025"_s, u"--to"_s, u"31.12.2025"_s, u"--png"_s, png,
                                        u"--size"_s, u"640x480"_s, u"--db"_s, db.location()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(run.output.contains(png));
        QCOMPARE(QImage(png).size(), QSize(640, 480));
    }

    void chartErrorsComeBack()
    {
        // A car chart without --car is a usage error, exit 2, with its message passed back. An
        // unknown car exits 1 and leaves no PDF behind.
        const OdexctlRun usage = odexctl({u"chart"_s, u"consumption"_s, u"--png"_s, out.filePath(QStringLiteral("x.png")), u"--db"_s, db.location()});
        QCOMPARE(usage.exitCode, 2);
        QVERIFY2(usage.errors.contains(QLatin1String("cere --car NR")), qPrintable(usage.errors));
        const OdexctlRun unknown = odexctl({u"chart"_s, u"cost"_s, u"--car"_s, u"ZZ-00-ZZZ"_s, u"--pdf"_s, out.filePath(QStringLiteral("x.pdf")),
                                            u"--db"_s, db.location()});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY(unknown.errors.contains(QLatin1String("Nu exista masina cu numarul ZZ-00-ZZZ.")));
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("x.pdf"))));
    }

    void anomaliesAsCsv()
    {
        const OdexctlRun run = odexctl({u"anomalies"_s, u"--csv"_s, u"--db"_s, db.location()});
        QCOMPARE(run.exitCode, 0);
        // Empty parts are skipped, so the final line end adds no line. That leaves a header and
        // three flagged refuellings: CJ-01, CJ-02 and CJ-05.
        const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Masina;Data;Kilometraj;Km parcursi;Carburant [L];Suma;Consum/100 km;Motiv"));
        QVERIFY(lines[1].startsWith(QLatin1String("CJ-01-AUT;")));
        QVERIFY(lines[2].startsWith(QLatin1String("CJ-02-AUT;")));
        // Two reasons are joined by a semicolon, so the field is quoted.
        QVERIFY2(lines[3].startsWith(QLatin1String("CJ-05-AUT;15.07.2025;1400;-100;40;800.00;;\"Kilometrajul 1400 nu este "
                                                   "mai mare decat la alimentarea anterioara (1500); Pret 20.00 lei/L")),
                 qPrintable(lines[3]));
        QVERIFY(lines[3].endsWith(u'"'));
    }

    void anomaliesOfAPeriodAsATable()
    {
        // July 2025 only: the car 5 refuelling is flagged and the table ends with the count line.
        // --from without --to is a usage error.
        const OdexctlRun run = odexctl({u"anomalies"_s, u"--from"_s, u"01.07.2025"_s, u"--to"_s, u"31.07.2025"_s, u"--db"_s, db.location()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.output.contains(QLatin1String("CJ-05-AUT")));
        QVERIFY(!run.output.contains(QLatin1String("CJ-01-AUT")));
        QVERIFY(run.output.endsWith(QLatin1String("Alimentari semnalate: 1\n")));
        const OdexctlRun bad = odexctl({u"anomalies"_s, u"--from"_s, u"01.07.2025"_s, u"--db"_s, db.location()});
        QCOMPARE(bad.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TstOdexctlCharts)
#include "tst_odexctlcharts.moc"
