// The totals of the car history and of the fleet consumption: a car's first refuelling only sets
// the odometer it starts from, so the litres, the average consumption and the average cost per
// 100 km count the refuellings with a distance, and the header agrees with the table.
#include "reportfixture.h"

#include <dataset/shortdate.h>
#include <reportui/previewwindow.h>
#include <widgets/messagebox.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

enum { BigFirstFill = 4 };

// A car whose first fill (100 litres) is larger than the two after it (40 each, 400 km each).
void carWithALargeFirstFill(TestDatabase& db)
{
    db.exec(u"insert into Masini (id, ProductName, SerialNumber, SoldKM, SoldLitri, KmParcursi, KmParcursiTotal, Id_firma) "
            "values (4, 'Dacia Duster', 'TM-04-TOT', 1800, 80, 400, 800, 2)"_s);
    db.exec(u"insert into Istoric (nrauto, DataAlimentarii, CantitateComb, KmTotal, KmParcursi, Prettotal, Pretpeunitate, "
            "Nrbon) values "
            "(4, '2010-01-04 00:00:00', 100, 1000, NULL, 500, 5, 'plin'),"
            "(4, '2010-01-10 00:00:00', 40, 1400, 400, 200, 5, 'a doua'),"
            "(4, '2010-01-20 00:00:00', 40, 1800, 400, 200, 5, 'a treia')"_s);
}

// The text placed right after `label` on the page.
QString after(const QStringList& texts, const QString& label)
{
    const qsizetype at = texts.indexOf(label);
    return at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QStringLiteral("<%1 lipseste>").arg(label);
}

// The figures that follow a totals label in the table (its empty cells left out).
QStringList totalsAfter(const QStringList& texts, const QString& label, qsizetype from = 0)
{
    const qsizetype at = texts.indexOf(label, from);
    if (at < 0)
        return {QStringLiteral("<%1 lipseste>").arg(label)};
    QStringList figures;
    for (qsizetype i = at + 1; i < texts.size() && figures.size() < 5; ++i)
        if (!texts.at(i).isEmpty())
            figures << texts.at(i);
    return figures;
}

} // namespace

class TestConsumptionTotals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));
        dw::MessageBox::setAutoAnswer(true);
    }

    void carHistory()
    {
        ReportFixture f(carWithALargeFirstFill);
        f.gotoCar(BigFirstFill);
        f.runner->PrintReport(QStringLiteral("istoricmasini"), QStringLiteral("-"));
        QCOMPARE(f.runner->printReportPreviews().size(), 1);
        const QStringList texts = pageTexts(f.runner->printReportPreviews().at(0)->prepared(), 0);

        // Every refuelling is listed and counted once in all.
        QCOMPARE(totalsAfter(texts, u"Toate alimentarile: 3"_s).mid(0, 3), (QStringList{u"180"_s, u"800"_s, u"900.00"_s}));
        // The averages: 80 litres and 400.00 lei over 800 km, not 180 litres and 900.00 lei.
        QCOMPARE(totalsAfter(texts, u"Cu km parcursi: 2"_s), (QStringList{u"80"_s, u"800"_s, u"400.00"_s, u"10.00"_s, u"50.00"_s}));
        // The header counts the same refuellings as the table and says so.
        QCOMPARE(after(texts, u"Litri alimentati (cu km parcursi):"_s), QStringLiteral("80"));
        QCOMPARE(after(texts, u"Km parcursi total:"_s), QStringLiteral("800"));
    }

    void fleetConsumption()
    {
        ReportFixture f(carWithALargeFirstFill);
        f.runner->runFleetConsumption(QDate(2010, 1, 1), QDate(2010, 1, 31));
        QCOMPARE(f.runner->printReportPreviews().size(), 1);
        const QStringList texts = pageTexts(f.runner->printReportPreviews().at(0)->prepared(), 0);
        // Per car and for the fleet, the same figures.
        QCOMPARE(texts.count(u"Toate alimentarile: 3"_s), 2);
        QCOMPARE(texts.count(u"Cu km parcursi: 2"_s), 2);
        const QStringList figures{u"80"_s, u"800"_s, u"400.00"_s, u"10.00"_s, u"50.00"_s};
        QCOMPARE(totalsAfter(texts, u"Cu km parcursi: 2"_s), figures);
        QCOMPARE(totalsAfter(texts, u"Cu km parcursi: 2"_s, texts.lastIndexOf(u"Cu km parcursi: 2"_s)), figures);
        QVERIFY(!texts.contains(u"22.50"_s));
    }
};

QTEST_MAIN(TestConsumptionTotals)
#include "tst_consumptiontotals.moc"
