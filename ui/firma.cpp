/*
 * Builds the modal companies-and-drivers dialog: two editable grids, each with its own navigator
 * under it, side by side in a grid layout. When the dialog is given a data module, the grids and
 * navigators are bound to its company and driver data sources. Each time the dialog is shown, it
 * opens both underlying datasets.
 */
#include "firma.h"

#include "pictures.h"

#include <data/dm.h>
#include <widgets/datagrid.h>
#include <widgets/dbnavigator.h>

#include <QGridLayout>

TfrmFirma* frmFirma = nullptr;

namespace {
// The grid is created with the dialog as parent, which owns it; it accepts edits and shows a
// horizontal scroll bar only when the columns overflow.
dw::DataGrid* makeGrid(QWidget* parent, const QString& name)
{
    auto* grid = new dw::DataGrid(parent);
    grid->setObjectName(name);
    grid->setEditable(true);
    grid->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return grid;
}

dw::DbNavigator* makeNavigator(QWidget* parent, const QString& name)
{
    using K = dw::DbNavigator::Kind;
    auto* navigator = new dw::DbNavigator(parent);
    navigator->setObjectName(name);
    // The navigator has no First button: Prior, Next and Last are the only moves offered.
    navigator->setButtons({K::Prior, K::Next, K::Last, K::Insert, K::Delete, K::Edit, K::Post, K::Cancel});
    return navigator;
}
} // namespace

TfrmFirma::TfrmFirma(Tdm* dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("frmFirma"));
    setWindowTitle(QStringLiteral("Date firma"));
    setWindowIcon(pictures::programIcon());
    setModal(true);

    wwDBGrid1 = makeGrid(this, QStringLiteral("wwDBGrid1"));
    wwDBGrid2 = makeGrid(this, QStringLiteral("wwDBGrid2"));
    wwDBNavigator1 = makeNavigator(this, QStringLiteral("wwDBNavigator1"));
    wwDBNavigator2 = makeNavigator(this, QStringLiteral("wwDBNavigator2"));

    // Companies on the left (320 px), their drivers on the right (298 px), each navigator under
    // its list.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    layout->addWidget(wwDBGrid1, 0, 0);
    layout->addWidget(wwDBGrid2, 0, 1);
    layout->addWidget(wwDBNavigator1, 1, 0, Qt::AlignLeft);
    layout->addWidget(wwDBNavigator2, 1, 1, Qt::AlignLeft);
    // Stretch factors are relative, so the two columns keep a 320:298 share of the width when the
    // 671 px window is resized.
    layout->setColumnStretch(0, 320);
    layout->setColumnStretch(1, 298);
    resize(671, 400);

    // With a null data module the widgets stay unbound and FormShow opens nothing.
    if (m_dm) {
        wwDBGrid1->setDataSource(m_dm->dsFirme);
        wwDBGrid2->setDataSource(m_dm->dsSoferi);
        wwDBNavigator1->setDataSource(m_dm->dsFirme);
        wwDBNavigator2->setDataSource(m_dm->dsSoferi);
    }
}

void TfrmFirma::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base handler runs first and FormShow after it, so the datasets are opened every time the
    // dialog is shown, not only the first time.
    FormShow();
}

void TfrmFirma::FormShow()
{
    // Guards against a dialog built without a data module.
    if (!m_dm)
        return;
    m_dm->adoFirma->open();
    m_dm->adoSoferi->open();
}
