// A shared database on the PostgreSQL test server: the connection file, logging in (a password
// the server asks for, a wrong one, a server that cannot be reached), init-db on a database
// that has the tables, and other users' saves reaching a program through LISTEN/NOTIFY.
#include <data/database.h>
#include <data/dm.h>
#include <data/schema.h>
#include <data/schemaversion.h>
#include <dataset/error.h>
#include <fleetfixture.h>
#include <testbackend.h>
#include <testdatabase.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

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
        theirs.field(u"adoIstoricCantitateComb"_s).setValue(33);
        theirs.field(u"adoIstoricKmTotal"_s).setValue(15900);
        theirs.adoIstoric->post();
        QTRY_COMPARE(mine.adoIstoric->recordCount(), refuellings + 1);

        theirs.adoCurse->first();
        theirs.adoCurse->edit();
        theirs.field(u"adoCurseDestinatia"_s).setValue(u"Bistrita"_s);
        theirs.adoCurse->post();
        QTRY_VERIFY(mine.adoCurse->locate(u"Destinatia"_s, u"Bistrita"_s));

        // A new car: the car list and the count in the status bar follow.
        theirs.adoCar->append();
        theirs.field(u"adoCarSerialNumber"_s).setValue(u"CJ-99-NEW"_s);
        theirs.adoCar->post();
        QTRY_COMPARE(mine.adoCar->recordCount(), 4);
        QTRY_VERIFY(!counts.isEmpty());
        QCOMPARE(counts.last().at(0).toString(), QString(u"Masini inregistrate: 4"_s));

        // While this user edits the refuellings, nothing is re-read under the edit.
        QVERIFY(theirs.adoCar->locate(u"id"_s, int(fleet::Logan)));
        mine.adoIstoric->edit();
        theirs.adoIstoric->append();
        theirs.field(u"adoIstoricKmTotal"_s).setValue(16000);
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
        mine.field(u"adoIstoricNrbon"_s).setValue(u"B-mine"_s);
        theirs.adoIstoric->append();
        theirs.field(u"adoIstoricKmTotal"_s).setValue(16100);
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
        mine.field(u"adoIstoricNrbon"_s).setValue(u"B2-x"_s);
        mine.adoIstoric->post();
        QTest::qWait(300);
        QCOMPARE(reads, 0);
        QCOMPARE(mine.field(u"adoIstoricNrbon"_s).asString(), QString(u"B2-x"_s));
    }

    void unreachableServerNamesHostPortAndDatabase()
    {
        TestDatabase db;
        writeConnectionFile(db, u"host=/nonexistent-odex-socket port=5999 dbname=flota_odex"_s);
        Tdm module(db.baseDirectory());
        try {
            module.DataModuleCreate();
            QFAIL("opened a server that does not exist");
        } catch (const ds::Error& error) {
            for (const char* part : {"gazda /nonexistent-odex-socket", "portul 5999", "baza de date flota_odex"})
                QVERIFY2(error.text().contains(QString::fromUtf8(part)), qPrintable(error.text()));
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
        for (const Case& c : {Case{QString(u"parola-gresita"_s), false}, Case{std::nullopt, false}, Case{RightPassword, true}}) {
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
                QVERIFY2(error.text().contains(u"gazda"_s) && error.text().contains(u"portul"_s)
                             && error.text().contains(u"utilizatorul "_s + PasswordRole),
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
        for (const QString& text : {asPasswordRole(db) + u" password=secret"_s,
                                    QString(u"postgresql://odex_parola:secret@localhost/flota"_s)}) {
            writeConnectionFile(db, text);
            try {
                programDatabase(db.baseDirectory());
                QFAIL("a connection file with a password was accepted");
            } catch (const ds::Error& error) {
                QVERIFY2(error.text().contains(u"parola"_s), qPrintable(error.text()));
                QVERIFY2(!error.text().contains(u"secret"_s), qPrintable(error.text()));
            }
        }
        writeConnectionFile(db, u"# the fleet's database\n\npostgresql://server.local:5433/flota?sslmode=require"_s);
        const DatabaseLocation location = programDatabase(db.baseDirectory());
        QVERIFY(location.isServer());
        QCOMPARE(location.where, QString(u"postgresql://server.local:5433/flota?sslmode=require"_s));
    }

    // A database from before the deadlines and before versions were kept, whose users were let
    // read and write the program's tables: upgraded by its owner, it lets the same users work
    // with the new table and read the version at once.
    void upgradeLetsTheUsersWorkOn()
    {
        TestDatabase db;
        fleet::load(db);
        db.exec(u"DROP TABLE Termene"_s);
        db.exec(u"DROP TABLE odex_versiune"_s);
        try {
            db.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(PasswordRole, RightPassword));
        } catch (const std::runtime_error&) {
            // Made by an earlier test of this run.
        }
        db.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Masini, Istoric, FisaMasina, IstoricCurse, "
                               "Soferi, Firme TO %1").arg(PasswordRole));
        QCOMPARE(schemaversion::databaseVersion(db.connection()), 1);
        schemaversion::upgrade(db.connection());

        writeConnectionFile(db, asPasswordRole(db));
        Tdm module(db.baseDirectory());
        module.askPassword = [](const ds::ServerAddress&) { return std::optional<QString>(RightPassword); };
        module.DataModuleCreate();
        QCOMPARE(schemaversion::databaseVersion(module.cnc), 2);
        ds::Dataset& deadlines = *module.adoTermene;
        deadlines.append();
        deadlines.fieldByName(u"Tip"_s).setValue(QStringLiteral("ITP"));
        deadlines.fieldByName(u"DataScadenta"_s).setValue(QDateTime(QDate(2008, 4, 1), QTime(0, 0)));
        deadlines.post();
        QCOMPARE(db.count(u"Termene"_s, u"Tip = 'ITP'"_s), 1);
    }

    void initDbRefusesADatabaseWithTheTables()
    {
        TestDatabase db;
        fleet::load(db);
        try {
            initDatabase(databaseFromArgument(db.location()));
            QFAIL("init-db went over existing tables");
        } catch (const ds::Error& error) {
            QVERIFY2(error.text().contains(u"Masini"_s), qPrintable(error.text()));
        }
        QCOMPARE(db.count(u"Masini"_s), 3);
    }
};

QTEST_GUILESS_MAIN(TestPgServer)
#include "tst_pgserver.moc"
