// The access-password window and the per-user password setting.
#include <app/frmparola.h>
#include <app/passwordhash.h>
#include <app/passwordsetting.h>
#include <testsettings.h>
#include <ui/appexit.h>
#include <ui/frmmain.h>
#include <widgets/messagebox.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

enum class Setting { Absent, WithoutValue, Value };

// Opens the user-scope native settings under the same "Software" and "Drumex" names that
// prepareSetting writes to, so a test can read back the PWD value the password window left there.
QSettings drumex()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"), QStringLiteral("Drumex"));
}

// Absent writes nothing, so the window meets no setting at all. WithoutValue writes an unrelated
// key, so the store exists but PWD is missing. sync() pushes the write to storage before the
// window reads the setting through its own QSettings object.
void prepareSetting(Setting setting, const QString& value)
{
    if (setting == Setting::Absent)
        return;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Software"),
                       QStringLiteral("Drumex"));
    if (setting == Setting::Value)
        settings.setValue(QStringLiteral("PWD"), value);
    else
        settings.setValue(QStringLiteral("Altceva"), QStringLiteral("1"));   // key present, PWD missing
    settings.sync();
}

// Returns the raw bytes of the file TestSettings names for Software/Drumex, or an empty array when
// it cannot be opened. Tests use it to prove that a clear-text password never reaches the disk and
// that a value was not rewritten.
QByteArray settingsFileBytes(const TestSettings& settings)
{
    QFile file(settings.fileName(QStringLiteral("Software"), QStringLiteral("Drumex")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Registers Setting with the meta-type system so that QTest::addColumn<Setting> and QFETCH can
// carry it in the login data table.
Q_DECLARE_METATYPE(Setting)

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSettings> settings;
    // Counts calls to the terminate handler set in initTestCase. That handler stands in for ending
    // the program, so a test can check that one close asks for exactly one termination.
    int terminations = 0;

    // One start of the program as far as the password window is concerned.
    void start()
    {
        // Deleting the previous window first makes each call behave like a new run of the program.
        // FormCreate reads the stored password again, which is why valueChangedBetweenRuns sees
        // the new value only after a second start(). setMainWindow needs the frmMain that init
        // created.
        delete frmParola;
        frmParola = new TfrmParola;
        frmParola->FormCreate();
        frmParola->setMainWindow(frmMain);
        frmParola->show();
    }

    // The typed text is added to whatever MaskEdit1 already holds. Repeated calls therefore rely
    // on the window emptying the field after a rejection, which login checks. The form is
    // submitted either with Return inside the field or with a click on button a.
    void typeAndPress(const QString& typed, bool withEnter = false)
    {
        QTest::keyClicks(frmParola->MaskEdit1, typed);
        if (withEnter)
            QTest::keyClick(frmParola->MaskEdit1, Qt::Key_Return);
        else
            QTest::mouseClick(frmParola->a, Qt::LeftButton);
    }

    // A login counts only when all of these hold: the main window is shown, the password window is
    // hidden, all five menu entries are enabled and the title is set. A main window that is shown
    // while its entries stay disabled does not count.
    bool loggedIn() const
    {
        const bool entriesEnabled = frmMain->Istoricmasina1->isEnabled() && frmMain->Masini1->isEnabled()
            && frmMain->Istoricconsumparcmasini1->isEnabled() && frmMain->Foaiedeparcurs1->isEnabled()
            && frmMain->Termene2->isEnabled();
        return frmMain->isVisible() && !frmParola->isVisible() && entriesEnabled
            && frmMain->windowTitle() == QLatin1String("Odex--program pentru evidenta consumului si a km parcursi");
    }

private slots:
    // Set once for the whole run. Message boxes answer themselves and are recorded, so tests read
    // what was shown from history() instead of blocking. The terminate handler only counts, so
    // closing a window cannot end the test process.
    void initTestCase()
    {
        passwordhash::setFastLimitsForTests(true);
        dw::MessageBox::setAutoAnswer(true);
        setTerminateHandler([this] { ++terminations; });
    }

    // Each test gets fresh TestSettings, an empty message history, a zero count and a new main
    // window. frmMain must exist before start(), which hands it to the password window.
    void init()
    {
        settings = std::make_unique<TestSettings>();
        dw::MessageBox::clearHistory();
        terminations = 0;
        frmMain = new TfrmMain;
    }

    // Both globals are reset to null after deletion so the delete at the top of start() in the
    // next test never touches a freed window.
    void cleanup()
    {
        delete frmParola;
        frmParola = nullptr;
        delete frmMain;
        frmMain = nullptr;
        settings.reset();
    }

    void windowAsDesigned()
    {
        start();
        QCOMPARE(frmParola->windowTitle(), QStringLiteral("Odex"));
        QCOMPARE(frmParola->Label1->text(), QStringLiteral("Introduceti parola de acces"));
        QCOMPARE(frmParola->Label2->text(), QStringLiteral("Parola"));
        QCOMPARE(frmParola->Label3->text(), QStringLiteral("Setati data astfel: dd.mm.yyyy"));
        QCOMPARE(frmParola->a->text(), QStringLiteral("OK"));
        QCOMPARE(frmParola->BitBtn1->text(), QStringLiteral("Iesire"));
        QVERIFY(!frmParola->Image1->pixmap().isNull());
        QCOMPARE(frmParola->MaskEdit1->echoMode(), QLineEdit::Password);
        QVERIFY(frmParola->MaskEdit1->text().isEmpty());
        QVERIFY(frmMain->isHidden());
        for (QAction* entry : {frmMain->Istoricmasina1, frmMain->Masini1, frmMain->Istoricconsumparcmasini1,
                               frmMain->Foaiedeparcurs1, frmMain->Termene2})
            QVERIFY(!entry->isEnabled());

        // Tab order a, MaskEdit1, BitBtn1; activation puts the focus into the password field.
        QVERIFY(QTest::qWaitForWindowActive(frmParola));
        // Activation puts the focus into the password field, even though button a comes before it
        // in tab order.
        QCOMPARE(QApplication::focusWidget(), frmParola->MaskEdit1);
        frmParola->a->setFocus();
        QTest::keyClick(frmParola->a, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), frmParola->MaskEdit1);
        QTest::keyClick(frmParola->MaskEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), frmParola->BitBtn1);
    }

    // Columns: the state of the setting, the stored PWD text, the typed text, whether it is
    // accepted, and whether Enter submits. The comparison is exact, so case and blanks count. The
    // default password works only when no setting exists. A present but empty PWD, and a store
    // without PWD, both accept only the empty field.
    void login_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("withEnter");

        const QString def = defaultPassword();
        QTest::newRow("first start, default password") << Setting::Absent << QString() << def << true << false;
        QTest::newRow("first start, wrong password") << Setting::Absent << QString() << "0000" << false << false;
        QTest::newRow("first start, default with a blank") << Setting::Absent << QString() << def + " " << false << false;
        QTest::newRow("first start, empty field") << Setting::Absent << QString() << QString() << false << false;
        QTest::newRow("Enter in the field") << Setting::Absent << QString() << def << true << true;
        QTest::newRow("wrong password with Enter") << Setting::Absent << QString() << "1" << false << true;
        QTest::newRow("clear text, right") << Setting::Value << "Tir2008" << "Tir2008" << true << false;
        QTest::newRow("clear text, other case") << Setting::Value << "Tir2008" << "tir2008" << false << false;
        QTest::newRow("clear text, leading blank") << Setting::Value << "Tir2008" << " Tir2008" << false << false;
        QTest::newRow("clear text, trailing blank") << Setting::Value << "Tir2008" << "Tir2008 " << false << false;
        QTest::newRow("empty value, empty field") << Setting::Value << QString() << QString() << true << false;
        QTest::newRow("empty value, something typed") << Setting::Value << QString() << "x" << false << false;
        QTest::newRow("no value, empty field") << Setting::WithoutValue << QString() << QString() << true << true;
        QTest::newRow("no value, default typed") << Setting::WithoutValue << QString() << def << false << false;
    }

    // A rejection must show exactly one "Parola incorecta!" message, empty the field, keep the
    // password window open and leave the main window hidden. An acceptance shows no message at
    // all.
    void login()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, withEnter);

        prepareSetting(setting, stored);
        start();
        typeAndPress(typed, withEnter);

        QCOMPARE(loggedIn(), accepted);
        if (accepted) {
            QVERIFY(dw::MessageBox::history().isEmpty());
        } else {
            QCOMPARE(dw::MessageBox::history(), QStringList{QStringLiteral("Parola incorecta!")});
            QVERIFY(frmParola->MaskEdit1->text().isEmpty());
            QVERIFY(frmParola->isVisible());
            QVERIFY(frmMain->isHidden());
        }
    }

    // Five wrong attempts give five messages and no lockout; the right password submitted
    // afterwards still opens the program.
    void unlimitedAttempts()
    {
        start();
        for (int i = 0; i < 5; ++i)
            typeAndPress(QStringLiteral("gresit%1").arg(i));
        QCOMPARE(dw::MessageBox::history().size(), 5);
        QVERIFY(!loggedIn());
        typeAndPress(defaultPassword(), true);
        QVERIFY(loggedIn());
    }

    // The first start writes PWD as a hash that verifies against the default. The check on the
    // file bytes shows the default's clear text never reaches disk. The second comparison would
    // fail if a later start wrote a new hash over the old one.
    void firstStartStoresOnlyAHash()
    {
        start();
        const QString value = drumex().value(QStringLiteral("PWD")).toString();
        QVERIFY(passwordhash::isHash(value));
        QVERIFY(passwordhash::verify(value, defaultPassword()));
        QVERIFY(!settingsFileBytes(*settings).contains(defaultPassword().toUtf8()));

        // The next start reads the hash written by the first and does not replace it.
        start();
        QCOMPARE(drumex().value(QStringLiteral("PWD")).toString(), value);
        typeAndPress(defaultPassword());
        QVERIFY(loggedIn());
    }

    // A clear-text value found at start is replaced by its hash on disk, yet typing the same text,
    // blank included, still logs in.
    void clearTextValueReplacedByItsHash()
    {
        prepareSetting(Setting::Value, QStringLiteral("Secret 77"));
        start();
        const QString value = drumex().value(QStringLiteral("PWD")).toString();
        QVERIFY(passwordhash::isHash(value));
        QVERIFY(!settingsFileBytes(*settings).contains("Secret 77"));
        typeAndPress(QStringLiteral("Secret 77"));
        QVERIFY(loggedIn());
    }

    // An empty stored value must leave the settings file byte for byte as it was: it is not turned
    // into a hash of the empty text.
    void emptyValueNotRewritten()
    {
        prepareSetting(Setting::Value, QString());
        const QByteArray before = settingsFileBytes(*settings);
        start();
        QCOMPARE(settingsFileBytes(*settings), before);
    }

    // The first run writes the default's hash; the value set afterwards is read only by the second
    // start(), so the default is then refused and "4321" accepted.
    void valueChangedBetweenRuns()
    {
        start();   // first run: default
        prepareSetting(Setting::Value, QStringLiteral("4321"));
        start();   // second run reads the administrator's new value
        typeAndPress(defaultPassword());
        QVERIFY(!loggedIn());
        typeAndPress(QStringLiteral("4321"));
        QVERIFY(loggedIn());
    }

    // The password is read only in FormCreate, so a value written after start() has no effect
    // until the next run: "4321" is refused and the default still works.
    void valueChangedDuringRunTakesNoEffect()
    {
        start();
        prepareSetting(Setting::Value, QStringLiteral("4321"));
        typeAndPress(QStringLiteral("4321"));
        QVERIFY(!loggedIn());
        typeAndPress(defaultPassword());
        QVERIFY(loggedIn());
    }

    // A list stored under PWD makes FormCreate throw runtime_error. The window is created
    // directly, not through start(), so the exception reaches the macro before show().
    void valueNotTextIsAnError()
    {
        QSettings s = drumex();
        s.setValue(QStringLiteral("PWD"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
        s.sync();
        frmParola = new TfrmParola;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, frmParola->FormCreate());
    }

    void closingEndsTheProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Iesire") << "Iesire";
    }

    // Both the close box and the Iesire button must ask for termination exactly once while the
    // main window stays hidden.
    void closingEndsTheProgram()
    {
        QFETCH(QString, how);
        start();
        if (how == QLatin1String("close"))
            frmParola->close();
        else
            QTest::mouseClick(frmParola->BitBtn1, Qt::LeftButton);
        QCOMPARE(terminations, 1);
        QVERIFY(frmMain->isHidden());
    }

    // After a login, closing the main window and triggering its Iesire1 entry each ask for
    // termination once more, so the count goes 1, then 2.
    void closingTheMainWindowEndsTheProgram()
    {
        start();
        typeAndPress(defaultPassword());
        QVERIFY(loggedIn());
        frmMain->close();
        QCOMPARE(terminations, 1);
        frmMain->Iesire1->trigger();
        QCOMPARE(terminations, 2);
    }
};

// QTEST_MAIN creates the application object that the widgets of both windows need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
