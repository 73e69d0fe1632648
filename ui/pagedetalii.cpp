/*
 * Builds the "Detalii" page for the current car: a record view panel with one row per car field,
 * an owner row edited through a lookup dialog, a rich-text comment row and a navigator along the
 * bottom right. The constructor only creates the widgets. bindDataModule then installs the owner
 * lookup, which needs the data module's dsSoferi, and binds both the panel and the navigator to
 * dsCars.
 */
#include "pagedetalii.h"

#include <data/dm.h>
#include <widgets/dbeditors.h>
#include <widgets/dbnavigator.h>
#include <widgets/recordviewpanel.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The owner is looked up among the drivers of the current company and stored as the driver's
// name: the car keeps the text, not a reference to the driver. A name typed by hand is kept too.
dw::LookupSpec ownerLookup(Tdm& dataModule)
{
    dw::LookupSpec lookupSpec;
    lookupSpec.source = dataModule.dsSoferi;
    lookupSpec.keyField = QStringLiteral("Nume");
    lookupSpec.columns = {{QStringLiteral("Nume"), 20, QStringLiteral("Nume")}};
    lookupSpec.writeKey = false;
    lookupSpec.allowTypedText = true;
    return lookupSpec;
}
} // namespace

TPageDetalii::TPageDetalii(QWidget* parent) : QWidget(parent)
{
    using Panel = dw::RecordViewPanel;
    wwRecordViewPanel1 = new Panel(this);
    wwRecordViewPanel1->setObjectName(QStringLiteral("wwRecordViewPanel1"));
    // One plain panel row: field name, label, and the width passed to addRow.
    struct RowDef {
        const char* field;
        const char* label;
        int width;
    };
    // Rows 1-4 and 10-12 describe the car; rows 5-9 are the totals of the recalculation.
    static const RowDef plainRows[] = {
        {"ProductName", "Model masina", 50},
        {"SerialNumber", "Nr. de inmatriculare", 50},
        {"An", "An fabricatie", 10},
        {"SoldKM", "Kilometraj", 10},
        {"SoldLitri", "Carburant consumat total", 10},
        {"KmParcursi", "Km parcursi ", 10},
        {"KmParcursiTotal", "Km Parcursi Total", 10},
        {"Ultimaincarcare", "Ultima alimentare", 18},
        {"Combustibil", "Carburant pus la ultima alimentare", 18},
        {"Telefon", "Telefon", 50},
    };
    // The ten plain rows go in first, in array order. Proprietar (row 11) and Comentariu (row 12)
    // follow them, the order the insert hint's "first 4 and last 3" counts on.
    for (const RowDef& row : plainRows)
        wwRecordViewPanel1->addRow(QString::fromLatin1(row.field), QString::fromLatin1(row.label), row.width);
    // The editor kind asked for, LookupDialog, decides which editor addRow makes, which is why its
    // result is cast to DbLookupComboDlg. The same holds for RichEdit below.
    wwDBLookupComboDlg3 = static_cast<dw::DbLookupComboDlg*>(
        wwRecordViewPanel1->addRow(QStringLiteral("Proprietar"), QStringLiteral("Proprietar"), 50, Panel::LookupDialog,
                                   QStringLiteral("wwDBLookupComboDlg3")));
    wwDBRichEdit1 = static_cast<dw::DbRichEdit*>(wwRecordViewPanel1->addRow(
        QStringLiteral("Comentariu"), QStringLiteral("Comentariu"), 50, Panel::RichEdit, QStringLiteral("wwDBRichEdit1")));
    wwDBRichEdit1->setFixedSize(553, 89);

    using K = dw::DbNavigator::Kind;
    wwDBNavigator3 = new dw::DbNavigator(this);
    wwDBNavigator3->setObjectName(QStringLiteral("wwDBNavigator3"));
    wwDBNavigator3->setButtons({K::Prior, K::Next, K::Insert, K::Delete, K::Edit, K::Post, K::Cancel});
    // Adding a car should fill only the descriptive rows; rows 5-9 are left to the consumption
    // recalculation.
    wwDBNavigator3->setHint(K::Insert, QStringLiteral("Adauga masina.Completati doar rubricile care nu au legatura cu "
                                                      "consumul.(primele 4 si ultimele 3)"));
    wwDBNavigator3->setHintShown(K::Insert, true);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    // The stretch ahead of the navigator pushes it to the right edge.
    strip->addStretch(1);
    strip->addWidget(wwDBNavigator3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    // Stretch 1 gives the panel all extra height, and the navigator strip keeps its own.
    layout->addWidget(wwRecordViewPanel1, 1);
    layout->addLayout(strip);
}

void TPageDetalii::bindDataModule(Tdm& dataModule)
{
    // The owner lookup needs dsSoferi, so it can only be set here and not in the constructor.
    wwDBLookupComboDlg3->setLookup(ownerLookup(dataModule));
    wwRecordViewPanel1->setDataSource(dataModule.dsCars);
    wwDBNavigator3->setDataSource(dataModule.dsCars);
}
