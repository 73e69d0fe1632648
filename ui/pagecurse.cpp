/*
 * Builds the "Curse efectuate" page: a narrow read-only car list, an editable grid of the current
 * car's trips, and a nine-button navigator whose Delete button is replaced by a custom "-".
 * bindDataModule attaches these to dsCars and dsCurse and installs lookup editors on the
 * destination and driver columns, fed by dsDestinatii and dsSoferi. AdvTabSheet4Show reopens
 * adoCurse for the current car, so the trips follow the car chosen elsewhere. The "-" button hands
 * deletion to deleteCurrentTrip. Both do nothing before the page is bound.
 */
#include "pagecurse.h"

#include <data/dm.h>
#include <data/tripdeletion.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Object names given to the lookup editors of the two columns, so each can be told apart by name.
const char* const DestinationEditor = "wwDBLookupComboDlg1";
const char* const DriverEditor = "wwDBLookupComboDlg2";
// Both lookup dialogs are capped at this height.
constexpr int LookupDialogMaxHeight = 209;

} // namespace

TPageCurse::TPageCurse(QWidget* parent) : QWidget(parent)
{
    wwDBGrid5 = new dw::DataGrid(this);
    wwDBGrid5->setObjectName(QStringLiteral("wwDBGrid5"));
    wwDBGrid5->setColumns({{QStringLiteral("SerialNumber"), 10, QStringLiteral("SerialNumber")}});
    wwDBGrid5->setEditable(false);
    wwDBGrid5->setIndicatorVisible(true);
    wwDBGrid5->setTitleAlignment(Qt::AlignHCenter);
    wwDBGrid5->setAlternateRowColor(QColor(236, 244, 255));
    wwDBGrid5->setProportionalResize(true);
    // A fixed 102 px keeps the car list narrow. The layout below gives all extra width to the
    // trips side through stretch 1.
    wwDBGrid5->setFixedWidth(102);

    wwDBGrid4 = new dw::DataGrid(this);
    wwDBGrid4->setObjectName(QStringLiteral("wwDBGrid4"));
    wwDBGrid4->setColumns({{QStringLiteral("Destinatia"), 35, QStringLiteral("Destinatia")},
                           {QStringLiteral("Data"), 12, QStringLiteral("Data")},
                           {QStringLiteral("Inceputulactivitatii"), 10, QStringLiteral("Ora start")},
                           {QStringLiteral("Kmbordstart"), 10, QStringLiteral("Km bord")},
                           {QStringLiteral("Sfarsitulactivitatii"), 10, QStringLiteral("Ora sfarsit")},
                           {QStringLiteral("Kmbordsfarsit"), 10, QStringLiteral("Km bord")},
                           {QStringLiteral("Kminterespersonal"), 10, QStringLiteral("Km interes personal")},
                           {QStringLiteral("Id_Sofer"), 10, QStringLiteral("Sofer")}});
    wwDBGrid4->applyColumnsToFields(true);
    wwDBGrid4->setEditable(true);
    wwDBGrid4->setIndicatorVisible(true);
    wwDBGrid4->setTitleAlignment(Qt::AlignHCenter);
    // Deleting from the grid itself asks first. The navigator's "-" button takes the other path
    // through wwDBNavigator6DeleteClick.
    wwDBGrid4->setConfirmDelete(true);
    wwDBGrid4->setCancelUnchangedNewRowOnLeave(true);
    wwDBGrid4->setProportionalResize(true);
    wwDBGrid4->setAlternateRowColor(QColor(255, 255, 225));

    wwDBNavigator6 = new dw::DbNavigator(this);
    wwDBNavigator6->setObjectName(QStringLiteral("wwDBNavigator6"));
    wwDBNavigator6->setButtons({dw::DbNavigator::First, dw::DbNavigator::Prior, dw::DbNavigator::Next,
                                dw::DbNavigator::Last, dw::DbNavigator::Insert, dw::DbNavigator::Delete,
                                dw::DbNavigator::Edit, dw::DbNavigator::Post, dw::DbNavigator::Cancel});
    // The navigator's Delete button is turned into a custom "-" button that calls
    // wwDBNavigator6DeleteClick.
    wwDBNavigator6->makeCustom(dw::DbNavigator::Delete, QStringLiteral("-"), [this] { wwDBNavigator6DeleteClick(); });

    // Car list along the left edge; the trips fill the rest above the navigator, which keeps
    // its place at the bottom left of the trips.
    auto* navigatorRow = new QHBoxLayout;
    // Left margin 312 - 104 = 208 px, the navigator's fixed offset inside the trips column; the
    // stretch after it keeps it from widening.
    navigatorRow->setContentsMargins(312 - 104, 0, 0, 0);
    navigatorRow->addWidget(wwDBNavigator6);
    navigatorRow->addStretch(1);
    auto* right = new QVBoxLayout;
    // The 24 px bottom margin and 17 px spacing leave room between the trips grid, the navigator
    // and the page edge.
    right->setContentsMargins(0, 0, 7, 24);
    right->setSpacing(17);
    right->addWidget(wwDBGrid4, 1);
    right->addLayout(navigatorRow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(wwDBGrid5);
    layout->addLayout(right, 1);
}

void TPageCurse::bindDataModule(Tdm& dataModule)
{
    m_dm = &dataModule;
    wwDBGrid5->setDataSource(dataModule.dsCars);
    wwDBGrid4->setDataSource(dataModule.dsCurse);
    wwDBNavigator6->setDataSource(dataModule.dsCurse);

    // Destination: one of the car's destinations, or a new one typed in and stored as typed.
    dw::LookupSpec destination;
    destination.source = dataModule.dsDestinatii;
    destination.keyField = QStringLiteral("destinatia");
    destination.columns = {{QStringLiteral("destinatia"), 30, QStringLiteral("Destinatia")}};
    // writeKey is off and typed text is allowed, so the cell keeps the destination's text, whether
    // it was picked from dsDestinatii or typed.
    destination.writeKey = false;
    destination.allowTypedText = true;
    destination.maxDialogHeight = LookupDialogMaxHeight;
    destination.editorName = QLatin1String(DestinationEditor);
    wwDBGrid4->setColumnLookup(QStringLiteral("Destinatia"), destination);

    // Driver: chosen among the current company's drivers; the trip stores the ID, the cell
    // shows the name.
    dw::LookupSpec driver;
    driver.source = dataModule.dsSoferi;
    driver.keyField = QStringLiteral("ID");
    driver.columns = {{QStringLiteral("Nume"), 20, QStringLiteral("Nume")}};
    // writeKey stores the chosen driver's ID in Id_Sofer. Typed text is refused, so the value can
    // only come from a dsSoferi row.
    driver.writeKey = true;
    driver.allowTypedText = false;
    driver.maxDialogHeight = LookupDialogMaxHeight;
    driver.editorName = QLatin1String(DriverEditor);
    wwDBGrid4->setColumnLookup(QStringLiteral("Id_Sofer"), driver);
}

void TPageCurse::AdvTabSheet4Show()
{
    if (!m_dm)
        return;
    // The query is closed before its parameter changes and then reopened. It reruns for the
    // current car, so a car chosen on another page while this one was hidden shows its own trips.
    m_dm->adoCurse->close();
    m_dm->adoCurse->setParam(0, m_dm->currentCarId());
    m_dm->adoCurse->open();
}

void TPageCurse::wwDBNavigator6DeleteClick()
{
    // Before binding, the click does nothing. No confirmation is asked here.
    if (m_dm)
        deleteCurrentTrip(*m_dm);
}
