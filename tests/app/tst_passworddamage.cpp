// A password setting that cannot be read as a hash or as a new password lets nobody in and says,
// in Romanian, that it is damaged and how an administrator resets it; the intended cases stay.
#include <app/frmparola.h>
#include <app/passwordhash.h>
#include <app/passwordsetting.h>
#include <testsettings.h>
#include <ui/appexit.h>
#include <ui/frmmain.h>
#include <widgets/messagebox.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Text writes the given bytes as the settings file. Directory creates a directory at the settings
// file's path, so there is no file to read.
enum class Damage { Text, Directory };

// Creates the parent directories first, because a fresh TestSettings location may not exist yet.
void writeSettingsFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The first 40 characters of a real hash of "2008". The stored value therefore is neither a hash
// that can be verified nor the plain password that was hashed.
QString truncatedHash()
{
    return passwordhash::make(QStringLiteral("2008")).left(40);
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestPasswordDamage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSettings> settings;

    QString settingsFile() const { return settings->fileName(QStringLiteral("Software"), QStringLiteral("Drumex")); }

    void damage(Damage kind, const QByteArray& content)
    {
        if (kind == Damage::Directory)
            QVERIFY(QDir().mkpath(settingsFile()));
        else
            writeSettingsFile(settingsFile(), content);
    }

private slots:
    void initTestCase()
    {
        passwordhash::setFastLimitsForTests(true);
        dw::MessageBox::setAutoAnswer(true);
        setTerminateHandler([] {});
    }

    void init()
    {
        settings = std::make_unique<TestSettings>();
        dw::MessageBox::clearHistory();
    }

    void cleanup() { settings.reset(); }

    // Each row stores under PWD something that is not plain text (a list, bytes, a number
    // variant), binary garbage, a directory, or an incomplete hash.
    void damagedSettingLetsNobodyIn_data()
    {
        QTest::addColumn<Damage>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a list") << Damage::Text << QByteArray("[General]\nPWD=a, b\n");
        QTest::newRow("bytes") << Damage::Text << QByteArray("[General]\nPWD=@ByteArray(2008)\n");
        QTest::newRow("a number variant") << Damage::Text << QByteArray("[General]\nPWD=@Variant(\\0\\0\\0\\x2\\0\\0\\a\\xd8)\n");
        QTest::newRow("binary garbage") << Damage::Text << QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0\xff\xfe PWD\0=\x01", 20);
        QTest::newRow("a directory") << Damage::Directory << QByteArray();
        QTest::newRow("truncated hash") << Damage::Text << ("[General]\nPWD=" + truncatedHash().toLatin1() + "\n");
    }
    void damagedSettingLetsNobodyIn()
    {
        QFETCH(Damage, kind);
        QFETCH(QByteArray, content);
        damage(kind, content);
        // before keeps the written bytes only when a file exists. For Directory it is empty, and
        // the final byte comparison is skipped.
        const QByteArray before = QFileInfo(settingsFile()).isFile() ? content : QByteArray();

        StoredPassword password;
        // Reading must throw runtime_error whose text contains "deteriorata", the settings file
        // path and "PWD=". Afterwards the password stays damaged and matches nothing, not even the
        // empty text, "2008" or the list's text.
        try {
            readStoredPassword(password);
            QFAIL("a damaged setting was read without an error");
        } catch (const std::runtime_error& e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.contains(QLatin1String("deteriorata")), qPrintable(text));
            QVERIFY2(text.contains(settingsFile()), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("PWD=")), qPrintable(text));
        }
        QVERIFY(password.isDamaged());
        for (const QString& typed : {QString(), QStringLiteral("2008"), QStringLiteral("a, b")})
            QVERIFY2(!password.matches(typed), qPrintable(typed));
        // The damaged setting is left for the administrator as it was.
        if (kind == Damage::Text) {
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
    }

    // In the window: the empty field does not open the program, and each attempt says why.
    void windowTellsWhyNobodyGetsIn()
    {
        // FormCreate throws, yet the window can still be shown. A click on button a with an empty
        // field must produce exactly one message containing "deteriorata" and keep the main window
        // hidden. This test deletes the two globals itself because cleanup() resets only the
        // settings.
        damage(Damage::Text, "[General]\nPWD=@ByteArray(2008)\n");
        frmMain = new TfrmMain;
        frmParola = new TfrmParola;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, frmParola->FormCreate());
        frmParola->show();
        dw::MessageBox::clearHistory();
        QTest::mouseClick(frmParola->a, Qt::LeftButton);
        QVERIFY(!frmMain->isVisible());
        QVERIFY(frmParola->isVisible());
        const QStringList shown = dw::MessageBox::history();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QLatin1String("deteriorata")), qPrintable(shown.first()));
        delete frmParola;
        frmParola = nullptr;
        delete frmMain;
        frmMain = nullptr;
    }

    void intendedCasesStay_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("empty value") << QByteArray("[General]\nPWD=\n") << QString() << QStringLiteral("2008");
        QTest::newRow("no value") << QByteArray("[General]\nAltceva=1\n") << QString() << QStringLiteral("2008");
        QTest::newRow("new clear password") << QByteArray("[General]\nPWD=Secret 7\n") << QStringLiteral("Secret 7") << QString();
        QTest::newRow("empty file") << QByteArray() << QString() << QStringLiteral("2008");
    }
    // The intended cases must read without damage. An empty PWD, a missing PWD and an empty file
    // all accept the empty text and refuse "2008". A new clear password accepts itself and refuses
    // the empty field.
    void intendedCasesStay()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, right);
        QFETCH(QString, wrong);
        writeSettingsFile(settingsFile(), content);
        StoredPassword password;
        readStoredPassword(password);
        QVERIFY(!password.isDamaged());
        QVERIFY(password.matches(right));
        QVERIFY(!password.matches(wrong));
    }

    // With no settings file, the first read leaves the default stored. The second read still
    // matches it and refuses the empty text, so the default is not treated as a missing value.
    void firstStartWritesTheDefault()
    {
        StoredPassword password;
        readStoredPassword(password);
        QVERIFY(password.matches(defaultPassword()));
        StoredPassword again;
        readStoredPassword(again);
        QVERIFY(again.matches(defaultPassword()));
        QVERIFY(!again.matches(QString()));
    }
};

QTEST_MAIN(TestPasswordDamage)
#include "tst_passworddamage.moc"
