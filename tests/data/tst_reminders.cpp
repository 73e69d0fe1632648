// The fleet's open deadlines, most urgent first, and odexctl reminders as a daily job runs it:
// exit 3 with the due ones listed, 0 when nothing is due.
#include <data/termenedeschise.h>
#include <odexctlrun.h>
#include <testdatabase.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString sqlDate(int daysFromToday)
{
    return QLatin1Char('\'') + QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate)
        + QStringLiteral(" 00:00:00'");
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT
    TestDatabase db;

private slots:
    void initTestCase()
    {
        db.exec(u"insert into Masini (id, SerialNumber, SoldKM) values (1, 'CJ-01-AAA', 16000), (2, 'B-22-BBB', 50000), "
                "(3, 'IS-03-CCC', 8000)"_s);
        // Car 1 drives 100 km a day: a reading every five days over the last sixty.
        for (int d = 60; d >= 0; d -= 5)
            db.exec(QStringLiteral("insert into Istoric (nrauto, DataAlimentarii, KmTotal, CantitateComb) "
                                   "values (1, %1, %2, 40)").arg(sqlDate(-d)).arg(16000 - d * 100));
        db.exec(QStringLiteral("insert into Termene (id_masina, Tip, DataScadenta, KmScadenta, Emitent, Efectuat) values "
                               "(1, 'RCA', %1, null, 'Allianz 123', false), "
                               "(2, 'ITP', %2, null, null, false), "
                               "(1, 'Revizie', null, 16600, null, false), "
                               "(3, 'Rovinieta', %3, null, null, false), "
                               "(2, 'CASCO', %4, null, null, true), "
                               "(3, 'Revizie', null, 20000, null, false)")
                    .arg(sqlDate(40), sqlDate(-3), sqlDate(10), sqlDate(-30)));
    }

    void openDeadlinesMostUrgentFirst()
    {
        const QDate today = QDate::currentDate();
        const QList<termenedeschise::Termen> all = termenedeschise::toate(db.connection().database(), today);
        QStringList seen;
        for (const termenedeschise::Termen& t : all)
            seen << t.nrAuto + QLatin1Char(' ') + termene::denumire(t.termen.tip) + QStringLiteral(": ") + t.stare.text;
        // The done CASCO is left out; the revision of a car with no recent readings, whose day
        // cannot be told, comes last.
        QCOMPARE(seen, QStringList({
                           u"B-22-BBB ITP: depasit cu 3 zile"_s,
                           u"CJ-01-AAA Revizie: in circa 600 km, estimat "_s + today.addDays(6).toString(u"dd.MM.yyyy"_s),
                           u"IS-03-CCC Rovinieta: expira in 10 zile"_s,
                           u"CJ-01-AAA RCA: expira in 40 zile"_s,
                           u"IS-03-CCC Revizie: in circa 12.000 km, estimare imposibila"_s,
                       }));
        QCOMPARE(termenedeschise::scadenteIn(all, today, 14).size(), 3);
        QCOMPARE(termenedeschise::scadenteIn(all, today, 40).size(), 4);
    }

    void commandExitsThreeWhenSomethingIsDue()
    {
        const OdexctlRun run = odexctl({u"reminders"_s, u"--db"_s, db.location()});
        QVERIFY2(run.exitCode == 3, qPrintable(run.errors));
        const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(u"B-22-BBB"_s) && lines[0].contains(u"ITP"_s) && lines[0].contains(u"depasit cu 3 zile"_s));

        const OdexctlRun csv = odexctl({u"reminders"_s, u"--days"_s, u"40"_s, u"--csv"_s, u"--db"_s, db.location()});
        QCOMPARE(csv.exitCode, 3);
        const QStringList rows = csv.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.first(), QStringLiteral("Masina;Tip;Scadenta;Cand;Emitent"));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.last(), QStringLiteral("CJ-01-AAA;RCA;%1;expira in 40 zile;Allianz 123")
                                  .arg(QDate::currentDate().addDays(40).toString(u"dd.MM.yyyy"_s)));
    }

    void commandExitsZeroWhenNothingIsDue()
    {
        TestDatabase quiet;
        quiet.exec(u"insert into Masini (id, SerialNumber) values (1, 'CJ-01-AAA')"_s);
        quiet.exec(QStringLiteral("insert into Termene (id_masina, Tip, DataScadenta, Efectuat) values "
                                  "(1, 'RCA', %1, false), (1, 'ITP', %2, true)").arg(sqlDate(100), sqlDate(-5)));
        const OdexctlRun run = odexctl({u"reminders"_s, u"--db"_s, quiet.location()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(run.output.isEmpty());
    }

    void badArguments()
    {
        QCOMPARE(odexctl({u"reminders"_s, u"--days"_s, u"paisprezece"_s}).exitCode, 2);
        QCOMPARE(odexctl({u"reminders"_s, u"--zile"_s}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
