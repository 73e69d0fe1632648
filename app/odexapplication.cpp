/*
 * Names the application and delivers every event through runGuarded.
 */
#include "odexapplication.h"

#include "apptitle.h"
#include "errorhandling.h"

OdexApplication::OdexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(applicationTitle());
}

bool OdexApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    // An escaping exception leaves handled false, so the event counts as unhandled.
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
