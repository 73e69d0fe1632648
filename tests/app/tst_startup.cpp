// Start-up order, the application's error handler, and the first status bar texts.
#include <app/errorhandling.h>
#include <app/frmparola.h>
#include <app/odexapplication.h>
#include <app/passwordhash.h>
#include <app/passwordsetting.h>
#include <app/startup.h>
#include <data/dm.h>
#include <dataset/shortdate.h>
#include <fixedclock.h>
#include <fleetfixture.h>
#include <testdatabase.h>
#include <testsettings.h>
#include <ui/appexit.h>
#include <ui/despre.h>
#include <ui/firma.h>
#include <ui/frmmain.h>
#include <reports/perioada.h>
#include <widgets/messagebox.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// Throws from its event handler, like a window handler whose operation fails.
class FailingObject : public QObject {
public:
    // Counts User events only. The first one throws and the second returns true, so the count
    // shows whether delivery went on after the error.
    int handled = 0;
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        if (handled == 1)
            throw std::runtime_error("Operatia a esuat");
        return true;
    }
};

// The eight datasets of dm whose open state the start-up tests check.
QList<ds::Dataset*> allDatasets()
{
    return {dm->adoCar, dm->adoIstoric, dm->adoFisaMasina, dm->adoIstoricParc, dm->adoCurse, dm->adoDestinatii,
            dm->adoFirma, dm->adoSoferi};
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        passwordhash::setFastLimitsForTests(true);
        dw::MessageBox::setAutoAnswer(true);
        setTerminateHandler([] {});
        ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));
    }

    void init() { dw::MessageBox::clearHistory(); }
    // After each test, removes the windows and data module that createApplicationObjects made.
    void cleanup() { destroyApplicationObjects(); }

    // Of the two posted events, the first throws. The application's error handler shows the
    // message and event processing goes on, so both are handled and history holds exactly one
    // message.
    void errorInAnEventHandlerIsShownAndTheLoopGoesOn()
    {
        FailingObject target;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(target.handled, 2);
        QCOMPARE(dw::MessageBox::history(), QStringList{QStringLiteral("Operatia a esuat")});
    }

    // With no database file, start-up shows one message naming the path, still creates every
    // window, and opens no dataset. The status panel stays empty and the file is not created.
    void missingDatabase()
    {
        TestSettings settings;
        TestDatabase base(TestDatabase::Create::NoFile);
        createApplicationObjects(base.baseDirectory());

        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY(dw::MessageBox::history().first().startsWith(
            QStringLiteral("Baza de date nu poate fi deschisa: ") + base.path()));
        // Every creation happened, the later ones too.
        QVERIFY(frmParola && frmMain && dm);
        QVERIFY(frmDespre && frmPerioada && frmFirma);
        QCOMPARE(frmDespre->windowTitle(), QStringLiteral("Despre"));
        QCOMPARE(frmPerioada->windowTitle(), QStringLiteral("Perioada de raportare"));
        QCOMPARE(frmFirma->windowTitle(), QStringLiteral("Date firma"));
        for (ds::Dataset* dataset : allDatasets())
            QVERIFY2(!dataset->isOpen(), qPrintable(dataset->name()));
        QVERIFY(frmMain->statusPanelText(0).isEmpty());
        QVERIFY(!QFile::exists(base.path()));   // the program never creates the database

        // The program runs on: the login still opens the main window.
        frmParola->show();
        QTest::keyClicks(frmParola->MaskEdit1, defaultPassword());
        QTest::keyClick(frmParola->MaskEdit1, Qt::Key_Enter);
        QVERIFY(frmMain->isVisible());
    }

    // With a connection file naming a server, an old SQLite file beside it is neither checked
    // nor copied: it is not the database in use. The server's failure is what the user reads.
    void serverConfiguredLeavesTheOldFileAlone()
    {
        // The connection file names a PostgreSQL server that cannot be reached. The single message
        // must name its database, and no db/copii directory may appear beside the damaged SQLite
        // file.
        TestSettings settings;
        TestDatabase base(TestDatabase::Create::NoFile);
        QDir().mkpath(base.baseDirectory() + QStringLiteral("db"));
        QFile stale(base.path());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(4096, 'x'));   // damaged: the guard would refuse to start on it
        stale.close();
        QFile conf(base.baseDirectory() + QStringLiteral("db/conexiune.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("postgresql:///odex_absent?host=/nonexistent-socket-dir\n");
        conf.close();

        createApplicationObjects(base.baseDirectory());

        QCOMPARE(dw::MessageBox::history().size(), 1);
        QVERIFY2(dw::MessageBox::history().first().contains(QStringLiteral("odex_absent")),
                 qPrintable(dw::MessageBox::history().first()));
        QVERIFY(!QDir(base.baseDirectory() + QStringLiteral("db/copii")).exists());
    }

    // The fixed clock sets 5 March 2008 at 09:30. With the short date format "dd.MM.yyyy" from
    // initTestCase, panel 1 reads "Data: 05.03.2008" after login. All datasets are open except
    // adoIstoricParc and adoDestinatii.
    void startWithAFleet()
    {
        TestSettings settings;
        TestDatabase db;
        fleet::load(db);
        FixedClock clock(QDateTime(QDate(2008, 3, 5), QTime(9, 30)));
        createApplicationObjects(db.baseDirectory());

        QVERIFY2(dw::MessageBox::history().isEmpty(), qPrintable(dw::MessageBox::history().join('\n')));
        QVERIFY(frmMain->isHidden());
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 3"));
        for (ds::Dataset* dataset : allDatasets()) {
            const bool expectOpen = dataset != dm->adoIstoricParc && dataset != dm->adoDestinatii;
            QVERIFY2(dataset->isOpen() == expectOpen, qPrintable(dataset->name()));
        }

        frmParola->show();
        QTest::keyClicks(frmParola->MaskEdit1, defaultPassword());
        QTest::mouseClick(frmParola->a, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(frmMain));
        QCOMPARE(frmMain->statusPanelText(1), QStringLiteral("Data: 05.03.2008"));
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Odex--program pentru evidenta consumului si a km parcursi"));
    }

    // Deleting one of the three cars leaves panel 0 showing only "2". FormActivate writes it again
    // with its label.
    void activationRewritesTheCountWithItsLabel()
    {
        TestSettings settings;
        TestDatabase db;
        fleet::load(db);
        createApplicationObjects(db.baseDirectory());
        dm->adoCar->first();
        dm->adoCar->deleteRecord();
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("2"));
        frmMain->FormActivate();
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 2"));
    }

    // An empty database opens without messages and counts 0 cars. adoFisaMasina is open with 0
    // records, while adoCurse stays closed.
    void emptyDatabase()
    {
        TestSettings settings;
        TestDatabase db;
        createApplicationObjects(db.baseDirectory());
        QVERIFY(dw::MessageBox::history().isEmpty());
        QCOMPARE(frmMain->statusPanelText(0), QStringLiteral("Masini inregistrate: 0"));
        QVERIFY(dm->adoFisaMasina->isOpen());
        QCOMPARE(dm->adoFisaMasina->recordCount(), 0);
        QVERIFY(!dm->adoCurse->isOpen());
    }
};

// An OdexApplication is built by hand instead of using QTEST_MAIN. Its error handler is what
// errorInAnEventHandlerIsShownAndTheLoopGoesOn exercises.
int main(int argc, char** argv)
{
    OdexApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
