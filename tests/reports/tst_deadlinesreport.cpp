// The deadlines report, prepared without windows through the catalogue: the deadlines due in the
// period (its whole first and last day), grouped by car, with each car's count and cost.
#include "reportfixture.h"

#include <dataset/shortdate.h>
#include <report/reportjob.h>
#include <reports/catalogue.h>
#include <data/termene.h>

#include <QTest>

namespace {

// Around May 2009: the Logan (car 1) and the Focus (car 2) each with deadlines inside, the
// Octavia (car 3) only outside; one by kilometres alone, which no period holds.
void deadlinesAroundMay(TestDatabase& db)
{
    db.exec("insert into Termene (id_masina, Tip, DataScadenta, KmScadenta, Emitent, Cost, Efectuat) values "
            "(1, 'RCA', '2009-04-30 23:59:59', null, 'inainte', 100, false),"
            "(2, 'ITP', '2009-05-01 00:00:00', null, 'prima zi', 200, true),"
            "(1, 'Rovinieta', '2009-05-20 00:00:00', null, 'CNAIR', 120, false),"
            "(2, 'CASCO', '2009-05-31 23:59:00', null, 'ultima zi', 300, false),"
            "(1, 'Extinctor', '2009-05-10 00:00:00', null, 'stingator', 45, false),"
            "(3, 'RCA', '2009-06-01 00:00:00', null, 'dupa', 400, false),"
            "(1, 'Revizie', null, 20000, 'fara data', 500, false)");
}

} // namespace

class TestDeadlinesReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy")); }

    void groupsThePeriodsDeadlinesByCar()
    {
        ReportFixture f(deadlinesAroundMay);
        const reports::ReportEntry* entry = reports::findReport(QStringLiteral("termene"));
        QVERIFY(entry);
        QVERIFY(entry->needsPeriod);
        QVERIFY(!entry->needsCar);
        QCOMPARE(entry, &reports::reportEntry(reports::ReportId::Deadlines));
        QCOMPARE(reports::catalogue().back().id, reports::ReportId::Deadlines);

        rpt::ReportJob job;
        QVERIFY(reports::prepareHeadless(*entry, *f.module, f.runner->data(), f.templateDirectory(),
                                         {QDate(2009, 5, 1), QDate(2009, 5, 31)}, job));
        QCOMPARE(int(job.prepared().pages.size()), 1);
        const QStringList texts = pageTexts(job.prepared(), 0);
        QVERIFY2(texts.contains(QStringLiteral("Perioada: 01.05.2009-31.05.2009")), qPrintable(texts.join('|')));

        // Only the period's deadlines, car by car in the order of their numbers, each car's rows
        // by due date, with the car's count and cost under them.
        QStringList kept;
        for (const QString& t : texts)
            if (t.startsWith("B-") || t.startsWith("CJ-") || t.startsWith("Total") || termene::denumiriTipuri().contains(t))
                kept << t;
        QCOMPARE(kept, (QStringList{"B-34-XYZ   Ford Focus   (proprietar: Ionescu Maria)", "ITP", "CASCO",
                                    "Total B-34-XYZ: 2 termene", "CJ-12-ABC   Dacia Logan   (proprietar: Popescu Ion)",
                                    "Extinctor", "Rovinieta", "Total CJ-12-ABC: 2 termene", "Total parc: 4 termene"}));
        for (const char* outside : {"inainte", "dupa", "fara data"})
            QVERIFY2(!texts.contains(QString::fromLatin1(outside)), outside);
        QVERIFY(texts.contains(QStringLiteral("prima zi")));
        QVERIFY(texts.contains(QStringLiteral("ultima zi")));
        QVERIFY(texts.contains(QStringLiteral("500.00")));    // the Focus: 200 + 300
        QVERIFY(texts.contains(QStringLiteral("165.00")));    // the Logan: 120 + 45
        QVERIFY(texts.contains(QStringLiteral("665.00")));    // the period
        QVERIFY(texts.contains(QStringLiteral("da")));        // the done ITP
    }

    void onePeriodOneDeadlineNoneAnother_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("one") << QDate(2009, 6, 1) << QDate(2009, 6, 30)
                             << QStringList{"Total B-120-OCT: 1 termen", "Total parc: 1 termen"};
        QTest::newRow("none") << QDate(2010, 1, 1) << QDate(2010, 12, 31) << QStringList{"Total parc: 0 termene"};
    }
    void onePeriodOneDeadlineNoneAnother()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, totals);
        ReportFixture f(deadlinesAroundMay);
        rpt::ReportJob job;
        QVERIFY(reports::prepareHeadless(reports::reportEntry(reports::ReportId::Deadlines), *f.module, f.runner->data(),
                                         f.templateDirectory(), {from, to}, job));
        const QStringList texts = pageTexts(job.prepared(), 0);
        QCOMPARE(texts.filter(QStringLiteral("Total")), totals);
        QCOMPARE(texts.filter(QStringLiteral("proprietar")).size(), totals.size() - 1);
    }
};

QTEST_MAIN(TestDeadlinesReport)
#include "tst_deadlinesreport.moc"
