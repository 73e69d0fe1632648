// A shared database on the PostgreSQL test server: the connection file, logging in (a password
// the server asks for, a wrong one, a server that cannot be reached), init-db on a database
// that has the tables, and other users' saves reaching a program through LISTEN/NOTIFY.
#include <data/database.h>
#include <data/dm.h>
#include <data/schema.h>
#include <dataset/error.h>
#include <fleetfixture.h>
#include <testbackend.h>
#include <testdatabase.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The role that logs in only with its password (scripts/pg-test-server.sh), allowed to read
// and write the rows of the program's tables of `db` and nothing else.
const QString PasswordRole = QStringLiteral("odex_parola");
const QString RightPassword = QStringLiteral("parola-corecta");

void allowPasswordRole(const TestDatabase& db)
{
    try {
        db.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(PasswordRole, RightPassword));
    } catch (const std::runtime_error&) {
        // Made by an earlier test of this run.
    }
    db.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Masini, Istoric, FisaMasina, IstoricCurse, "
                           "Soferi, Firme, Termene TO %1").arg(PasswordRole));
    db.exec(QStringLiteral("GRANT SELECT ON odex_versiune TO %1").arg(PasswordRole));
}

void writeConnectionFile(const TestDatabase& db, const QString& text)
{
    QFile file(connectionFilePath(db.baseDirectory()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("connection file not written");
    file.write(text.toUtf8() + "\n");
}

QString asPasswordRole(const TestDatabase& db)
{
    return db.location() + QStringLiteral(" user='%1'").arg(PasswordRole);
}

} // namespace

class TestPgServer : public QObject {
    Q_OBJECT

private slots:
    void otherUsersSavesAreReRead()
    {
        TestDatabase db;
        fleet::load(db);
        Tdm mine(db.baseDirectory());
        mine.DataModuleCreate();
        Tdm theirs(db.baseDirectory());
        theirs.DataModuleCreate();
        QSignalSpy counts(&mine, &Tdm::carCountTextChanged);
        QCOMPARE(mine.currentCarId(), int(fleet::Logan));
        const int refuellings = mine.adoIstoric->recordCount();

        theirs.adoIstoric->append();
        theirs.field("adoIstoricCantitateComb").setValue(33);
        theirs.field("adoIstoricKmTotal").setValue(15900);
        theirs.adoIstoric->post();
        QTRY_COMPARE(mine.adoIstoric->recordCount(), refuellings + 1);

        theirs.adoCurse->first();
        theirs.adoCurse->edit();
        theirs.field("adoCurseDestinatia").setValue("Bistrita");
        theirs.adoCurse->post();
        QTRY_VERIFY(mine.adoCurse->locate("Destinatia", "Bistrita"));

        // A new car: the car list and the count in the status bar follow.
        theirs.adoCar->append();
        theirs.field("adoCarSerialNumber").setValue("CJ-99-NEW");
        theirs.adoCar->post();
        QTRY_COMPARE(mine.adoCar->recordCount(), 4);
        QTRY_VERIFY(!counts.isEmpty());
        QCOMPARE(counts.last().at(0).toString(), QString("Masini inregistrate: 4"));

        // While this user edits the refuellings, nothing is re-read under the edit.
        QVERIFY(theirs.adoCar->locate("id", int(fleet::Logan)));
        mine.adoIstoric->edit();
        theirs.adoIstoric->append();
        theirs.field("adoIstoricKmTotal").setValue(16000);
        theirs.adoIstoric->post();
        QTest::qWait(300);
        QCOMPARE(mine.adoIstoric->state(), ds::State::Edit);
        QCOMPARE(mine.adoIstoric->recordCount(), refuellings + 1);
        // When the edit ends, the change that arrived meanwhile is read: nothing stale stays.
        mine.adoIstoric->cancel();
        QTRY_COMPARE(mine.adoIstoric->recordCount(), refuellings + 2);

        // The same after this user's own save of another row.
        mine.adoIstoric->first();
        mine.adoIstoric->edit();
        mine.field("adoIstoricNrbon").setValue("B-mine");
        theirs.adoIstoric->append();
        theirs.field("adoIstoricKmTotal").setValue(16100);
        theirs.adoIstoric->post();
        QTest::qWait(300);
        mine.adoIstoric->post();
        QTRY_COMPARE(mine.adoIstoric->recordCount(), refuellings + 3);
    }

    void ownSavesAreNotReRead()
    {
        TestDatabase db;
        fleet::load(db);
        Tdm mine(db.baseDirectory());
        mine.DataModuleCreate();
        int reads = 0;
        mine.adoIstoric->events().afterScroll = [&reads](ds::Dataset&) { ++reads; };
        mine.adoIstoric->last();
        reads = 0;
        mine.adoIstoric->edit();
        mine.field("adoIstoricNrbon").setValue("B2-x");
        mine.adoIstoric->post();
        QTest::qWait(300);
        QCOMPARE(reads, 0);
        QCOMPARE(mine.field("adoIstoricNrbon").asString(), QString("B2-x"));
    }

    void unreachableServerNamesHostPortAndDatabase()
    {
        TestDatabase db;
        writeConnectionFile(db, "host=/nonexistent-odex-socket port=5999 dbname=flota_odex");
        Tdm module(db.baseDirectory());
        try {
            module.DataModuleCreate();
            QFAIL("opened a server that does not exist");
        } catch (const ds::Error& error) {
            for (const char* part : {"gazda /nonexistent-odex-socket", "portul 5999", "baza de date flota_odex"})
                QVERIFY2(error.text().contains(part), qPrintable(error.text()));
        }
        // As for a missing file: nothing is open and the program goes on.
        QVERIFY(!module.cnc.isOpen());
        QVERIFY(!module.adoCar->isOpen());
    }

    void passwordIsAskedAndAWrongOneRefused()
    {
        TestDatabase db;
        fleet::load(db);
        allowPasswordRole(db);
        writeConnectionFile(db, asPasswordRole(db));

        struct Case { std::optional<QString> answer; bool opens; };
        for (const Case& c : {Case{QString("parola-gresita"), false}, Case{std::nullopt, false}, Case{RightPassword, true}}) {
            Tdm module(db.baseDirectory());
            QList<ds::ServerAddress> asked;
            module.askPassword = [&asked, &c](const ds::ServerAddress& server) {
                asked << server;
                return c.answer;
            };
            try {
                module.DataModuleCreate();
                QVERIFY(c.opens);
                QCOMPARE(module.adoCar->recordCount(), 3);
            } catch (const ds::Error& error) {
                QVERIFY2(!c.opens, qPrintable(error.text()));
                QVERIFY2(error.text().contains("gazda") && error.text().contains("portul")
                             && error.text().contains("utilizatorul " + PasswordRole),
                         qPrintable(error.text()));
                QVERIFY(!module.adoCar->isOpen());
            }
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().user, PasswordRole);
        }
    }

    void connectionFileNeverHoldsAPassword()
    {
        TestDatabase db;
        for (const QString& text : {asPasswordRole(db) + " password=secret",
                                    QString("postgresql://odex_parola:secret@localhost/flota")}) {
            writeConnectionFile(db, text);
            try {
                programDatabase(db.baseDirectory());
                QFAIL("a connection file with a password was accepted");
            } catch (const ds::Error& error) {
                QVERIFY2(error.text().contains("parola"), qPrintable(error.text()));
                QVERIFY2(!error.text().contains("secret"), qPrintable(error.text()));
            }
        }
        writeConnectionFile(db, "# the fleet's database\n\npostgresql://server.local:5433/flota?sslmode=require");
        const DatabaseLocation location = programDatabase(db.baseDirectory());
        QVERIFY(location.isServer());
        QCOMPARE(location.where, QString("postgresql://server.local:5433/flota?sslmode=require"));
    }

    void initDbRefusesADatabaseWithTheTables()
    {
        TestDatabase db;
        fleet::load(db);
        try {
            initDatabase(databaseFromArgument(db.location()));
            QFAIL("init-db went over existing tables");
        } catch (const ds::Error& error) {
            QVERIFY2(error.text().contains("Masini"), qPrintable(error.text()));
        }
        QCOMPARE(db.count("Masini"), 3);
    }
};

QTEST_GUILESS_MAIN(TestPgServer)
#include "tst_pgserver.moc"
