/*
 * Builds the "Alimentari si Service" page: a horizontal splitter with the read-only car list on
 * the left and, on the right, the current car's refuellings grid above its service records grid,
 * each with a vertical navigator beside it. The constructor only builds the widgets.
 * bindDataModule must come afterwards: it attaches the grids and navigators to dsCars, dsIstoric
 * and dsFisa, keeps the data module and makes the RefuellingMarks for the refuellings grid.
 * RecalculeazaConsum is reached through the refuellings navigator's custom "OK" button and does
 * nothing until the page is bound.
 */
#include "pagealimentari.h"

#include "refuellingmarks.h"

#include <data/consum.h>
#include <data/dm.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace {

// Shared setup for the page's three grids: object name, columns, row indicator, centred titles and
// proportional column resizing. Only the editable flag differs: the car list is read-only, while
// the refuellings and the service records can be edited.
dw::DataGrid* makeGrid(const QString& name, const QList<dw::GridColumn>& columns, bool editable, QWidget* parent)
{
    auto* grid = new dw::DataGrid(parent);
    grid->setObjectName(name);
    grid->setColumns(columns);
    grid->setEditable(editable);
    grid->setIndicatorVisible(true);
    grid->setTitleAlignment(Qt::AlignHCenter);
    grid->setProportionalResize(true);
    return grid;
}

// Both navigators get the same seven buttons, with no First or Last, stacked vertically so each
// fits in a narrow column at the right of its grid.
dw::DbNavigator* makeVerticalNavigator(const QString& name, QWidget* parent)
{
    auto* navigator = new dw::DbNavigator(parent);
    navigator->setObjectName(name);
    navigator->setButtons({dw::DbNavigator::Prior, dw::DbNavigator::Next, dw::DbNavigator::Insert,
                           dw::DbNavigator::Delete, dw::DbNavigator::Edit, dw::DbNavigator::Post,
                           dw::DbNavigator::Cancel});
    navigator->setOrientation(Qt::Vertical);
    return navigator;
}

} // namespace

TPageAlimentari::TPageAlimentari(QWidget* parent) : QWidget(parent)
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(8);
    // Children cannot be collapsed, so neither the car list nor the details pane can be dragged
    // down to nothing.
    Splitter1->setChildrenCollapsible(false);

    // Each column entry reads as field name, width, title. The car list shows only the
    // registration number, titled with its field name.
    wwDBGrid1 = makeGrid(QStringLiteral("wwDBGrid1"), {{QStringLiteral("SerialNumber"), 13, QStringLiteral("SerialNumber")}},
                         false, Splitter1);

    // Container for the right pane. The QGridLayout below places both grids, the label and both
    // navigators inside it.
    auto* details = new QWidget(Splitter1);
    // Besides the entered data, the columns include the values the recalculation works out: km
    // parcursi, consumption per 100 km, lei per 100 km and the C/L ratio.
    wwDBGrid2 = makeGrid(QStringLiteral("wwDBGrid2"),
                         {{QStringLiteral("DataAlimentarii"), 12, QStringLiteral("Alimentare")},
                          {QStringLiteral("CantitateComb"), 12, QStringLiteral("Carburant [L]")},
                          {QStringLiteral("KmTotal"), 10, QStringLiteral("Kilometraj")},
                          {QStringLiteral("KmParcursi"), 10, QStringLiteral("Km parcursi")},
                          {QStringLiteral("Prettotal"), 10, QStringLiteral("Suma")},
                          {QStringLiteral("Pretpeunitate"), 10, QStringLiteral("Pret/L")},
                          {QStringLiteral("Consum100"), 17, QStringLiteral("Consum/100 km")},
                          {QStringLiteral("Lei100"), 12, QStringLiteral("Lei /100 km")},
                          {QStringLiteral("Raport"), 8, QStringLiteral("C/L")},
                          {QStringLiteral("TipComb"), 3, QStringLiteral("Tip")}},
                         true, details);
    Label2 = new QLabel(QStringLiteral("Detalii ale interventiilor service"), details);
    Label2->setObjectName(QStringLiteral("Label2"));
    wwDBGrid3 = makeGrid(QStringLiteral("wwDBGrid3"),
                         {{QStringLiteral("Descriere"), 23, QStringLiteral("Descriere")},
                          {QStringLiteral("Datain"), 14, QStringLiteral("Datain")},
                          {QStringLiteral("Dataout"), 14, QStringLiteral("Dataout")},
                          {QStringLiteral("Reparatii"), 11, QStringLiteral("Reparatii")},
                          {QStringLiteral("Costuri"), 9, QStringLiteral("Costuri")},
                          {QStringLiteral("NumeService"), 11, QStringLiteral("NumeService")},
                          {QStringLiteral("Numetehnician"), 12, QStringLiteral("Numetehnician")},
                          {QStringLiteral("Asigurari"), 12, QStringLiteral("Asigurari")}},
                         true, details);
    wwDBGrid3->setFixedHeight(173);

    wwDBNavigator4 = makeVerticalNavigator(QStringLiteral("wwDBNavigator4"), details);
    // The custom "OK" button calls back into the page through a lambda capturing this. The
    // navigator is a Qt child of the page through details and Splitter1, so it is destroyed with
    // the page and the lambda cannot outlive it.
    wwDBNavigator4->addCustomButton(QStringLiteral("Button"), QStringLiteral("OK"), QColor(0, 128, 0), true,
                                    QStringLiteral("Recalculeaza consumul dupa introducerea/modificarea datelor"),
                                    [this] { wwDBNavigator4ButtonClick(); });
    wwDBNavigator4->setHintShown(dw::DbNavigator::Custom, true);
    wwDBNavigator5 = makeVerticalNavigator(QStringLiteral("wwDBNavigator5"), details);

    // Refuellings above, growing with the page; the service records keep their height at the
    // bottom. Each navigator stands at the right of its grid, buttons from the top.
    auto* grid = new QGridLayout(details);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(wwDBGrid2, 0, 0);
    grid->addWidget(wwDBNavigator4, 0, 1, Qt::AlignTop);
    // The label spans both columns of row 1, above the service grid and its navigator.
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(wwDBGrid3, 2, 0);
    grid->addWidget(wwDBNavigator5, 2, 1, Qt::AlignTop);
    // Only row 0 and column 0 stretch, so extra height goes to the refuellings grid and extra
    // width to the grids. The navigators keep their natural width.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    Splitter1->addWidget(wwDBGrid1);
    Splitter1->addWidget(details);
    // On resize the car list keeps its width and the details pane takes all the change; 118 and
    // 600 are only the starting widths.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({118, 600});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
}

// Must run before RecalculeazaConsum can do anything, since it sets m_dm. Marks exists only from
// here on, built on the bound data module and the refuellings grid, and it is updated once
// straight away.
void TPageAlimentari::bindDataModule(Tdm& dataModule)
{
    m_dm = &dataModule;
    wwDBGrid1->setDataSource(dataModule.dsCars);
    wwDBGrid2->setDataSource(dataModule.dsIstoric);
    wwDBGrid3->setDataSource(dataModule.dsFisa);
    wwDBNavigator4->setDataSource(dataModule.dsIstoric);
    wwDBNavigator5->setDataSource(dataModule.dsFisa);
    Marks = new RefuellingMarks(dataModule, *wwDBGrid2, this);
    Marks->update();
}

void TPageAlimentari::RecalculeazaConsum()
{
    // An unbound page has nothing to recalculate and returns silently.
    if (!m_dm)
        return;
    // A value still in a cell editor of the refuellings belongs to the row before it is worked
    // out; a refused value has been reported and the row stays as it is.
    if (!wwDBGrid2->commitPendingEdit())
        return;
    // Works on the data module, not on the grid, which is why the pending cell edit had to be
    // committed first.
    consum::recalculeaza(*m_dm);
}

void TPageAlimentari::wwDBNavigator4ButtonClick()
{
    RecalculeazaConsum();
}
