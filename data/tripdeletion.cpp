#include "tripdeletion.h"

#include "dm.h"
#include "statements.h"

void deleteCurrentTrip(Tdm& dataModule)
{
    ds::QueryDataset* trips = dataModule.adoCurse;
    const ds::Field& id = dataModule.field(QStringLiteral("adoCurseid"));
    const QString idText = trips->isOpen() && trips->rowCount() > 0 ? id.asString() : QString();
    dataModule.cmd.setText(statements::deleteTrip() + idText);
    if (idText.isEmpty())
        return;
    // Changes to the trip being deleted cannot be saved once its row is gone.
    if (trips->state() == ds::State::Edit)
        trips->cancel();
    dataModule.cmd.execute();
    trips->requery();
}
