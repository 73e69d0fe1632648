/*
 * Asks for a folder, then writes the database's tables there through fleetexport::write while a
 * progress dialog scaled to 0–1000 tracks it. Afterwards it reports each table's row count, or the
 * text of a ds::Error.
 */
#include "exportcsv.h"

#include <data/dm.h>
#include <data/fleetexport.h>
#include <dataset/error.h>
#include <widgets/filedialog.h>
#include <widgets/messagebox.h>

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

void exportTablesToFolder(QWidget* parent, Tdm& dataModule)
{
    const QString directory = dw::FileDialog::getExistingDirectory(
        parent, {QStringLiteral("Alegeti directorul in care se scriu tabelele"), QDir::homePath(), {}, {}});
    // A cancelled folder choice comes back empty, and nothing is written.
    if (directory.isEmpty())
        return;
    QProgressDialog progress(QStringLiteral("Se scriu tabelele in %1...").arg(directory), QStringLiteral("Opreste"), 0,
                             1000, parent);
    progress.setWindowTitle(QStringLiteral("Export CSV"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export lasts longer than 500 ms.
    progress.setMinimumDuration(500);
    try {
        const auto written = fleetexport::write(dataModule.cnc.database(), directory, [&progress](qint64 done, qint64 total) {
            // Progress is done/total scaled to 1000; for example, 250 of 1000 rows gives 250, and
            // a zero total shows it full. The callback returns false once "Opreste" has been
            // pressed.
            progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
        // Hides the progress dialog before the message box opens.
        progress.reset();
        QStringList lines;
        for (const auto& table : written)
            lines << QStringLiteral("%1.csv: %2 randuri").arg(table.first).arg(table.second);
        dw::MessageBox::information(parent, QStringLiteral("Tabelele au fost scrise in %1:\n%2")
                                                .arg(QDir::toNativeSeparators(directory), lines.join(u'\n')));
    } catch (const ds::Error& error) {
        progress.reset();
        dw::MessageBox::warning(parent, error.text());
    }
}
