// Deadlines: the odometer projection over a car's recent readings, the words and urgency of a
// deadline, and the deadline that follows a done one.
#include <data/proiectiekm.h>
#include <data/scadenta.h>
#include <data/termene.h>

#include <QTest>

using proiectiekm::Citire;

namespace {

// A fixed today, so every projected date and count of days is the same on every run.
const QDate Azi(2027, 1, 10);

// A reading every `step` days over the last `days` days, from `start` km at `perDay` km a day.
QList<Citire> steady(int days, int step, qint64 start, qint64 perDay)
{
    QList<Citire> readings;
    // Readings from oldest to newest: steady(60, 5, 10000, 100) gives 13 readings, 10,000 km sixty
    // days ago up to 16,000 today.
    for (int d = days; d >= 0; d -= step)
        readings.append({Azi.addDays(-d), start + (days - d) * perDay});
    return readings;
}

} // namespace

class TestTermene : public QObject {
    Q_OBJECT
private slots:
    void projection_data()
    {
        QTest::addColumn<QList<Citire>>("history");
        QTest::addColumn<qint64>("dueKm");
        QTest::addColumn<bool>("possible");
        QTest::addColumn<qint64>("kmToday");
        QTest::addColumn<QDate>("date");

        // 100 km a day for 60 days from 10,000: today 16,000; 17,200 is 12 days away.
        QTest::newRow("steady") << steady(60, 5, 10000, 100) << qint64(17200) << true << qint64(16000)
                                << Azi.addDays(12);
        QList<Citire> typo = steady(60, 5, 10000, 100);
        // Index 6 is the reading thirty days ago, 13,000 km.
        typo[6].km = typo[6].km * 10;   // 13,000 typed as 130,000
        QTest::newRow("one typo-sized outlier") << typo << qint64(17200) << true << qint64(16000) << Azi.addDays(12);
        QList<Citire> lastTypo = steady(60, 5, 10000, 100);
        // Today's 16,000 becomes 1,600, yet the expected km today stays 16,000, so the estimate
        // does not just take the last reading.
        lastTypo.last().km = 1600;      // today's reading with a digit lost
        QTest::newRow("outlier as the last reading") << lastTypo << qint64(17200) << true << qint64(16000)
                                                     << Azi.addDays(12);
        // No distance driven gives no projection.
        QTest::newRow("idle car") << steady(60, 5, 42000, 0) << qint64(45000) << false << qint64(0) << QDate();
        QTest::newRow("two readings") << QList<Citire>{{Azi.addDays(-30), 1000}, {Azi, 4000}} << qint64(5000)
                                      << false << qint64(0) << QDate();
        QTest::newRow("three readings in five days")
            << QList<Citire>{{Azi.addDays(-5), 1000}, {Azi.addDays(-2), 1300}, {Azi, 1500}} << qint64(5000) << false
            << qint64(0) << QDate();
        // Only the readings 20 days ago and today fall within the 90 days, too few for a
        // projection.
        QTest::newRow("readings older than 90 days are not used")
            << QList<Citire>{{Azi.addDays(-200), 1000}, {Azi.addDays(-150), 6000}, {Azi.addDays(-100), 11000},
                             {Azi.addDays(-20), 12000}, {Azi, 14000}}
            << qint64(20000) << false << qint64(0) << QDate();
        // 50 km a day for 30 days from 20,000 gives 21,500 today, already past 20,500, so the
        // projected date is today.
        QTest::newRow("reading already passed")
            << steady(30, 3, 20000, 50) << qint64(20500) << true << qint64(21500) << Azi;
        // Sorted by date the readings are 3,000, 4,000 and 5,000 ten days apart, 100 km a day, so
        // 6,000 is reached ten days from today.
        QTest::newRow("readings out of order")
            << QList<Citire>{{Azi, 5000}, {Azi.addDays(-20), 3000}, {Azi.addDays(-10), 4000}} << qint64(6000) << true
            << qint64(5000) << Azi.addDays(10);
    }
    void projection()
    {
        QFETCH(QList<Citire>, history);
        QFETCH(qint64, dueKm);
        QFETCH(bool, possible);
        const std::optional<proiectiekm::Estimare> e = proiectiekm::estimeaza(history, dueKm, Azi);
        QCOMPARE(e.has_value(), possible);
        if (!possible)
            return;
        QTEST(e->kmAzi, "kmToday");
        QTEST(e->data, "date");
    }

    void words_data()
    {
        QTest::addColumn<std::optional<QDate>>("due");
        QTest::addColumn<std::optional<qint64>>("dueKm");
        QTest::addColumn<QList<Citire>>("history");
        QTest::addColumn<std::optional<qint64>>("lastKm");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("urgency");

        using U = scadenta::Urgenta;
        const std::optional<qint64> noKm;
        const std::optional<QDate> noDate;
        // Fourteen days or fewer is near, as the next rows show; a date in the past is overdue.
        QTest::newRow("in five days") << std::optional(Azi.addDays(5)) << noKm << QList<Citire>() << noKm
                                      << "expira in 5 zile" << int(U::Aproape);
        QTest::newRow("tomorrow") << std::optional(Azi.addDays(1)) << noKm << QList<Citire>() << noKm
                                  << "expira in 1 zi" << int(U::Aproape);
        QTest::newRow("today") << std::optional(Azi) << noKm << QList<Citire>() << noKm << "expira azi"
                               << int(U::Aproape);
        QTest::newRow("three days late") << std::optional(Azi.addDays(-3)) << noKm << QList<Citire>() << noKm
                                         << "depasit cu 3 zile" << int(U::Depasit);
        QTest::newRow("fourteen days is near") << std::optional(Azi.addDays(14)) << noKm << QList<Citire>() << noKm
                                               << "expira in 14 zile" << int(U::Aproape);
        QTest::newRow("fifteen days is not") << std::optional(Azi.addDays(15)) << noKm << QList<Citire>() << noKm
                                             << "expira in 15 zile" << int(U::Departe);
        // 17,180 due against 16,000 today leaves 1,180 km, shown as 1.200, with the date twelve
        // days on.
        QTest::newRow("by km, projected") << noDate << std::optional<qint64>(17180) << steady(60, 5, 10000, 100)
                                          << noKm << "in circa 1.200 km, estimat 22.01.2027" << int(U::Aproape);
        // Without a projection the distance is worked from the last known 16,000 km: 17,200 -
        // 16,000 = 1,200.
        QTest::newRow("by km, too few readings") << noDate << std::optional<qint64>(17200) << QList<Citire>()
                                                 << std::optional<qint64>(16000)
                                                 << "in circa 1.200 km, estimare imposibila" << int(U::Necunoscut);
        QTest::newRow("by km, nothing known") << noDate << std::optional<qint64>(17200) << QList<Citire>() << noKm
                                              << "estimare imposibila" << int(U::Necunoscut);
        // 16,000 today against 15,700 due is 300 km late.
        QTest::newRow("by km, passed") << noDate << std::optional<qint64>(15700) << steady(60, 5, 10000, 100)
                                       << noKm << "depasit cu 300 km" << int(U::Depasit);
        // The date three days away comes before the km twelve days away, so the date is what is
        // shown.
        QTest::newRow("date first") << std::optional(Azi.addDays(3)) << std::optional<qint64>(17200)
                                    << steady(60, 5, 10000, 100) << noKm << "expira in 3 zile" << int(U::Aproape);
        QTest::newRow("km first") << std::optional(Azi.addDays(300)) << std::optional<qint64>(17200)
                                  << steady(60, 5, 10000, 100) << noKm << "in circa 1.200 km, estimat 22.01.2027"
                                  << int(U::Aproape);
        // A passed km deadline is reported as overdue although the date is 300 days away.
        QTest::newRow("km passed, date ahead") << std::optional(Azi.addDays(300)) << std::optional<qint64>(15000)
                                               << steady(60, 5, 10000, 100) << noKm << "depasit cu 1.000 km"
                                               << int(U::Depasit);
    }
    void words()
    {
        QFETCH(std::optional<QDate>, due);
        QFETCH(std::optional<qint64>, dueKm);
        QFETCH(QList<Citire>, history);
        QFETCH(std::optional<qint64>, lastKm);
        termene::Termen t;
        t.tip = termene::Tip::Revizie;
        t.data = due;
        t.km = dueKm;
        // A projection is asked for only when the deadline has a km; a date-only deadline passes
        // none.
        const auto estimate = dueKm ? proiectiekm::estimeaza(history, *dueKm, Azi) : std::nullopt;
        const scadenta::Stare s = scadenta::stare(t, Azi, estimate, lastKm);
        QTEST(s.text, "text");
        QTEST(int(s.urgenta), "urgency");
    }

    void thousands()
    {
        // Thousands are grouped with dots.
        QCOMPARE(scadenta::kilometri(0), QStringLiteral("0"));
        QCOMPARE(scadenta::kilometri(999), QStringLiteral("999"));
        QCOMPARE(scadenta::kilometri(1200), QStringLiteral("1.200"));
        QCOMPARE(scadenta::kilometri(1234567), QStringLiteral("1.234.567"));
    }

    void next_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<QDate>>("due");
        QTest::addColumn<std::optional<qint64>>("dueKm");
        QTest::addColumn<std::optional<QDate>>("nextDue");
        QTest::addColumn<std::optional<qint64>>("nextKm");
        using T = termene::Tip;
        const std::optional<qint64> noKm;
        const std::optional<QDate> noDate;
        // RCA six months on; ITP two years on; a revision 15,000 km on; a vignette a month on,
        // from the last day of January to the last day of February.
        QTest::newRow("RCA") << int(T::RCA) << std::optional(QDate(2027, 3, 1)) << noKm
                             << std::optional(QDate(2027, 9, 1)) << noKm;
        QTest::newRow("ITP") << int(T::ITP) << std::optional(QDate(2027, 3, 1)) << noKm
                             << std::optional(QDate(2029, 3, 1)) << noKm;
        QTest::newRow("Revizie") << int(T::Revizie) << noDate << std::optional<qint64>(60000) << noDate
                                 << std::optional<qint64>(75000);
        // The vignette moves by the same six months as RCA: 31.01.2027 to 31.07.2027.
        QTest::newRow("Rovinieta") << int(T::Rovinieta) << std::optional(QDate(2027, 1, 31)) << noKm
                                   << std::optional(QDate(2027, 7, 31)) << noKm;
    }
    void next()
    {
        QFETCH(int, kind);
        termene::Termen done;
        done.tip = termene::Tip(kind);
        QFETCH(std::optional<QDate>, due);
        QFETCH(std::optional<qint64>, dueKm);
        done.data = due;
        done.km = dueKm;
        done.efectuat = true;
        // RCA and Rovinieta advance by luni months, ITP by aniItp years and Revizie by
        // distantaRevizie km: 60,000 + 15,000 = 75,000.
        termene::Reinnoire r;
        r.luni = 6;
        r.aniItp = 2;
        r.distantaRevizie = 15000;
        // The next deadline keeps the kind and is not marked done.
        const termene::Termen n = termene::urmatorul(done, r);
        QCOMPARE(int(n.tip), kind);
        QVERIFY(!n.efectuat);
        QTEST(n.data, "nextDue");
        QTEST(n.km, "nextKm");
    }

    void kinds()
    {
        // There is one name per kind, so the kinds run from 0 to Altele with no gaps, as the loop
        // below assumes.
        QCOMPARE(termene::denumiriTipuri().size(), int(termene::Tip::Altele) + 1);
        for (int i = 0; i <= int(termene::Tip::Altele); ++i)
            QCOMPARE(int(termene::tipDinDenumire(termene::denumire(termene::Tip(i)))), i);
        // A name that matches no kind maps to Altele.
        QCOMPARE(termene::tipDinDenumire(QStringLiteral("necunoscut")), termene::Tip::Altele);
    }
};

QTEST_GUILESS_MAIN(TestTermene)
#include "tst_termene.moc"
