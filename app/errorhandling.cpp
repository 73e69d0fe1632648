#include "errorhandling.h"

#include "apptitle.h"

#include <data/storeerrors.h>
#include <dataset/error.h>
#include <widgets/messagebox.h>

#include <QApplication>
#include <exception>

bool runGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const ds::ReportedError&) {
        // The user has been shown it already.
    } catch (const ds::Error& error) {
        showError(storeErrorText(error));
    } catch (const std::exception& error) {
        // ds::Error and the program's own errors carry their user text as UTF-8.
        showError(QString::fromUtf8(error.what()));
    }
    return false;
}

void showError(const QString& text)
{
    dw::MessageBox::show(QApplication::activeWindow(), QMessageBox::Critical, text, QMessageBox::Ok,
                         QMessageBox::Ok, applicationTitle());
}
