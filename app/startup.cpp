/*
 * Builds the program's global windows and data module, runs the event loop, and tears them down
 * again. Each creation step is wrapped in runGuarded, so an error in one step is reported and the
 * later steps still run. For that reason a later step checks for null before it uses an object
 * from an earlier step. destroyApplicationObjects deletes the objects in the reverse order and
 * resets every global to null, so a second call does nothing.
 */
#include "startup.h"

#include "databaseprompts.h"
#include "databaseguard.h"
#include "errorhandling.h"
#include "frmparola.h"
#include "odexapplication.h"

#include <data/dm.h>
#include <data/exedir.h>
#include <data/storeerrors.h>
#include <i18n/translations.h>
#include <ui/despre.h>
#include <ui/firma.h>
#include <ui/frmmain.h>
#include <reports/perioada.h>
#include <ui/pictures.h>
#include <widgets/errortext.h>

void createApplicationObjects(const QString& baseDirectory)
{
    runGuarded([] {
        frmParola = new TfrmParola;
        frmParola->FormCreate();
    });
    runGuarded([] {
        frmMain = new TfrmMain;
        // frmParola is null when its own creation failed.
        if (frmParola)
            frmParola->setMainWindow(frmMain);
    });
    // The guard runs before the data module is built on the same directory.
    runGuarded([&baseDirectory] { guardDatabase(baseDirectory); });
    runGuarded([&baseDirectory] {
        dm = new Tdm(baseDirectory);
        // Both hooks are assigned before DataModuleCreate, so they are in place for anything that
        // call triggers.
        dm->askPassword = askDatabasePassword;
        dm->confirmUpgrade = confirmDatabaseUpgrade;
        if (frmMain) {
            QObject::connect(dm, &Tdm::carCountTextChanged, frmMain, &TfrmMain::setCarCountText);
            // Bound before the datasets open, so the controls follow them from the start.
            frmMain->bindDataModule(*dm);
        }
        dm->DataModuleCreate();
    });
    runGuarded([] { frmDespre = new TFrmDespre; });
    runGuarded([] { frmPerioada = new TfrmPerioada; });
    runGuarded([] { frmFirma = new TfrmFirma(dm); });
    // Takes the three dialogs as they stand after their guarded creations.
    if (frmMain)
        frmMain->setDialogs({frmDespre, frmPerioada, frmFirma});
}

void destroyApplicationObjects()
{
    // Reverse of the creation order: the dialogs go first, then dm, which frmFirma was given, then
    // the windows.
    delete frmFirma;
    frmFirma = nullptr;
    delete frmPerioada;
    frmPerioada = nullptr;
    delete frmDespre;
    frmDespre = nullptr;
    delete dm;
    dm = nullptr;
    delete frmMain;
    frmMain = nullptr;
    delete frmParola;
    frmParola = nullptr;
}

int runOdex(int argc, char** argv)
{
    OdexApplication app(argc, argv);
    i18n::installRomanian(app);
    app.setQuitOnLastWindowClosed(false);   // the program ends only by terminateApplication()
    app.setWindowIcon(pictures::programIcon());
    // The widgets word a busy database or a full disk as the program does.
    dw::setErrorWording(storeErrorText);
    // The objects are built before exec(), so the password window exists when the loop starts.
    createApplicationObjects(executableDirectory());
    if (frmParola)
        frmParola->show();
    const int exitCode = app.exec();
    // Deleted while the application object still exists; that object is destroyed only when
    // runOdex returns.
    destroyApplicationObjects();
    return exitCode;
}
