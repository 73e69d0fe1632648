#include "tripdeletion.h"

#include "dm.h"
#include "statements.h"

void deleteCurrentTrip(Tdm& dm)
{
    ds::QueryDataset* trips = dm.adoCurse;
    const ds::Field& id = dm.field(QStringLiteral("adoCurseid"));
    const QString idText = trips->isOpen() && trips->rowCount() > 0 ? id.asString() : QString();
    dm.cmd.setText(statements::deleteTrip() + idText);
    if (idText.isEmpty())
        return;
    // Changes to the trip being deleted cannot be saved once its row is gone.
    if (trips->state() == ds::State::Edit)
        trips->cancel();
    dm.cmd.execute();
    trips->requery();
}
