/*
 * Two dialogs the data module calls while it opens the database. One asks for the server password
 * in a masked field; the other asks whether to upgrade an older schema. Both have no parent
 * window.
 */
#include "databaseprompts.h"

#include "apptitle.h"

#include <widgets/messagebox.h>

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> askDatabasePassword(const ds::ServerAddress& server)
{
    bool ok = false;
    const QString password = QInputDialog::getText(
        nullptr, applicationTitle(),
        QStringLiteral("Serverul de baze de date cere parola utilizatorului %1\n(gazda %2, portul %3, baza de date %4).\n"
                       "Parola:")
            .arg(server.user, server.host, server.port, server.database),
        QLineEdit::Password, QString(), &ok);
    // Cancel or closing the dialog gives no value, while OK with an empty field still returns an
    // empty password.
    if (!ok)
        return std::nullopt;
    return password;
}

bool confirmDatabaseUpgrade(int databaseVersion, int programVersion)
{
    // No is the default button, so Enter alone declines the upgrade.
    return dw::MessageBox::show(nullptr, QMessageBox::Question,
                                QStringLiteral("Baza de date are versiunea %1; acest program foloseste versiunea %2.\n"
                                               "Actualizati baza de date acum? Un fisier de baza de date este copiat "
                                               "intai langa el, ca sa puteti reveni.")
                                    .arg(databaseVersion)
                                    .arg(programVersion),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
