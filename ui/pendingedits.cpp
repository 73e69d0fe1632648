/*
 * Runs before the program ends. It collects every dataset of the data module that is editing and
 * asks once for all of them whether to save. On "Nu salva" it cancels them all; on "Salveaza" it
 * brings each to browse mode. It returns true only when the program may end.
 */
#include "pendingedits.h"

#include <data/dm.h>
#include <dataset/error.h>
#include <widgets/messagebox.h>

#include <stdexcept>

bool settlePendingEdits(Tdm& dataModule, QWidget* parent)
{
    QList<ds::Dataset*> editing;
    for (ds::Dataset* dataset : dataModule.findChildren<ds::Dataset*>())
        if (dataset->isEditing())
            editing << dataset;
    // No dataset is editing, so there is nothing to ask and the program may end.
    if (editing.isEmpty())
        return true;
    const QMessageBox::StandardButton answer = dw::MessageBox::show(
        parent, QMessageBox::Question, QStringLiteral("Salvati modificarile?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save, QString(),
        {{QMessageBox::Save, QStringLiteral("Salveaza")},
         {QMessageBox::Discard, QStringLiteral("Nu salva")},
         {QMessageBox::Cancel, QStringLiteral("Renunta")}});
    if (answer == QMessageBox::Discard) {
        for (ds::Dataset* dataset : editing)
            dataset->cancel();
        return true;
    }
    // Cancel, or any other answer, leaves every edit as it is.
    if (answer != QMessageBox::Save)
        return false;
    try {
        // A value still in an editor goes into its record first; an untouched new row is dropped.
        for (ds::Dataset* dataset : editing)
            dataset->checkBrowseMode();
    } catch (const ds::ReportedError&) {
        return false; // told already; the edit stays, the program too
    } catch (const std::exception& error) {
        // A data error shows its own text; any other exception shows its what() message.
        const auto* dataError = dynamic_cast<const ds::Error*>(&error);
        dw::MessageBox::critical(parent, dataError ? dataError->text() : QString::fromLocal8Bit(error.what()));
        return false;
    }
    return true;
}
