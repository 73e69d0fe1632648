#pragma once

// The whole program started over a temporary database, as the tests of the windows need it:
// every window and the data module created in the program's order, message boxes answered in
// advance, the clock fixed, the program's exit replaced by nothing.
#include <app/frmparola.h>
#include <app/passwordhash.h>
#include <app/passwordsetting.h>
#include <app/startup.h>
#include <data/dm.h>
#include <dataset/shortdate.h>
#include <fixedclock.h>
#include <fleetfixture.h>
#include <i18n/translations.h>
#include <testdatabase.h>
#include <testsettings.h>
#include <ui/appexit.h>
#include <ui/frmmain.h>
#include <widgets/messagebox.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Once per test program.
inline void prepareProgramTests()
{
    passwordhash::setFastLimitsForTests(true);
    dw::MessageBox::setAutoAnswer(true);
    setTerminateHandler([] {});
    ds::shortdate::setFormat(QStringLiteral("dd.MM.yyyy"));
    i18n::installRomanian(*QCoreApplication::instance());
}

class Program {
public:
    enum class Data { Fleet, Empty };
    explicit Program(Data data = Data::Fleet, const std::function<void(const TestDatabase&)>& extraRows = {})
    {
        if (data == Data::Fleet)
            fleet::load(db);
        if (extraRows)
            extraRows(db);
        dw::MessageBox::clearHistory();
        createApplicationObjects(db.baseDirectory());
    }
    ~Program() { destroyApplicationObjects(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Types the right password and presses OK: the main window shows.
    static bool login()
    {
        frmParola->show();
        QTest::keyClicks(frmParola->MaskEdit1, defaultPassword());
        QTest::mouseClick(frmParola->a, Qt::LeftButton);
        return QTest::qWaitForWindowActive(frmMain);
    }

    TestSettings settings;
    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2008, 3, 5), QTime(9, 30))};
};
