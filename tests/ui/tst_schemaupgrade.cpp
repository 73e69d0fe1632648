// A database of version 1 (before the deadlines) opened by the program: upgraded to the program's
// version only when the user agrees, an SQLite file first copied beside itself; refused, it stays
// as it was and is not opened.
#include "programfixture.h"

#include <data/schemaversion.h>
#include <ui/pagetermene.h>
#include <widgets/datagrid.h>

#include <QFileInfo>
#include <QSqlQuery>

namespace {

const QString Question = QStringLiteral("Baza de date are versiunea 1; acest program foloseste versiunea 2.\n"
                                        "Actualizati baza de date acum? Un fisier de baza de date este copiat "
                                        "intai langa el, ca sa puteti reveni.");

// The small fleet in a database as version 1 left it: no deadlines table; an SQLite file from
// before versions were kept.
void versionOne(const TestDatabase& db)
{
    db.exec("DROP TABLE Termene");
    if (db.postgres())
        schemaversion::stamp(db.connection(), 1);
    else
        db.exec("PRAGMA user_version = 0");
}

bool hasDeadlinesTable(const TestDatabase& db)
{
    try {
        db.scalar("select count(*) from Termene");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString copyOf(const TestDatabase& db) { return db.path() + QStringLiteral(".versiunea1.bak"); }

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareProgramTests(); }
    void init() { dw::MessageBox::setAutoAnswer(true); }

    void refusedLeavesTheDatabaseAsItWas()
    {
        dw::MessageBox::setNextAnswer(QMessageBox::No);
        Program program(Program::Data::Fleet, versionOne);
        const QStringList shown = dw::MessageBox::history();
        QCOMPARE(shown.value(0), Question);
        QVERIFY2(shown.value(1).contains(QStringLiteral("nu a fost deschisa")), qPrintable(shown.join('|')));
        QVERIFY(!dm->cnc.isOpen());
        QCOMPARE(schemaversion::databaseVersion(program.db.connection()), 1);
        QVERIFY(!hasDeadlinesTable(program.db));
        QCOMPARE(program.db.count("Masini"), 3);
        if (!program.db.postgres())
            QVERIFY(!QFileInfo::exists(copyOf(program.db)));
    }

    void agreedUpgradesKeepingACopy()
    {
        dw::MessageBox::setNextAnswer(QMessageBox::Yes);
        Program program(Program::Data::Fleet, versionOne);
        QCOMPARE(dw::MessageBox::history(), QStringList{Question});
        QVERIFY(dm->adoCar->isOpen());
        QCOMPARE(schemaversion::databaseVersion(program.db.connection()), 2);
        QCOMPARE(program.db.count("Termene"), 0);
        QCOMPARE(program.db.count("Masini"), 3);
        if (!program.db.postgres()) {
            // The copy holds the file as it was: version 1, the cars, no deadlines.
            QVERIFY(QFileInfo::exists(copyOf(program.db)));
            ds::Connection old;
            old.open(copyOf(program.db));
            QCOMPARE(schemaversion::databaseVersion(old), 1);
            QSqlQuery cars(old.database());
            QVERIFY(cars.exec(QStringLiteral("select count(*) from Masini")) && cars.next());
            QCOMPARE(cars.value(0).toInt(), 3);
            QSqlQuery deadlines(old.database());
            QVERIFY(!deadlines.exec(QStringLiteral("select count(*) from Termene")));
        }

        // The upgraded database takes deadlines at once.
        QVERIFY(Program::login());
        frmMain->AdvPageControl1->setCurrentWidget(frmMain->AdvTabSheet5);
        ds::Dataset& rows = *dm->adoTermene;
        rows.append();
        rows.fieldByName("Tip").setValue(QStringLiteral("ITP"));
        rows.fieldByName("DataScadenta").setValue(QDateTime(QDate(2008, 4, 1), QTime(0, 0)));
        rows.post();
        QCOMPARE(program.db.count("Termene", "id_masina = 1 and Tip = 'ITP'"), 1);
        QCOMPARE(frmMain->AdvTabSheet5->GridTermene->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
