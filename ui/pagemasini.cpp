/*
 * Builds the "Masini" page: a card list showing each car's running totals, a pop-up menu with two
 * entries, and two navigators in a bottom strip. The constructor only builds and lays out widgets.
 * bindDataModule later points the cards and both navigators at the same cars data source, so
 * moving in one moves the others. It must run before the page shows any data.
 */
#include "pagemasini.h"

#include <data/dm.h>
#include <widgets/cardlist.h>
#include <widgets/dbnavigator.h>

#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>

TPageMasini::TPageMasini(QWidget* parent) : QWidget(parent)
{
    DBAdvCardList2 = new dw::CardList(this);
    DBAdvCardList2->setObjectName(QStringLiteral("DBAdvCardList2"));
    // Each card is captioned with the car's SerialNumber field. Each item below pairs a label with
    // the field shown beside it.
    DBAdvCardList2->setCaptionField(QStringLiteral("SerialNumber"));
    DBAdvCardList2->addItem(QStringLiteral("Kilometraj"), QStringLiteral("SoldKM"));
    DBAdvCardList2->addItem(QStringLiteral("Carburant consumat"), QStringLiteral("SoldLitri"));
    DBAdvCardList2->addItem(QStringLiteral("Km parcursi"), QStringLiteral("KmParcursi"));
    DBAdvCardList2->addItem(QStringLiteral("Ultima alimentare"), QStringLiteral("Ultimaincarcare"));
    DBAdvCardList2->addItem(QStringLiteral("Carburant alimentat"), QStringLiteral("Combustibil"));
    DBAdvCardList2->setLabelWidth(118);
    // The label column is 118 pixels wide: a compact font lets the longest label fit in it.
    QFont cardFont = DBAdvCardList2->font();
    cardFont.setPointSizeF(8);
    DBAdvCardList2->setFont(cardFont);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Istoricmasina2 = PopupMenu1->addAction(QStringLiteral("Istoric masina"));
    Istoricmasina2->setObjectName(QStringLiteral("Istoricmasina2"));
    // Both menu entries start disabled, and nothing in this file enables them.
    Istoricmasina2->setEnabled(false);
    Grafice2 = PopupMenu1->addAction(QStringLiteral("Grafice masina"));
    Grafice2->setObjectName(QStringLiteral("Grafice2"));
    Grafice2->setEnabled(false);
    DBAdvCardList2->setContextMenu(PopupMenu1);

    using K = dw::DbNavigator::Kind;
    wwDBNavigator1 = new dw::DbNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    // Two rows of buttons: moving and delete on the first row, Post alone on the second.
    wwDBNavigator1->setLayoutRows({{K::First, K::Prior, K::Next, K::Last, K::Delete}, {K::Post}});
    wwDBNavigator2 = new dw::DbNavigator(this);
    wwDBNavigator2->setObjectName(QStringLiteral("wwDBNavigator2"));
    wwDBNavigator2->setButtons({K::FilterDialog, K::RecordViewDialog, K::LocateDialog, K::SearchDialog});

    // The bottom strip: the moving navigator centred, the dialogs navigator in the right corner.
    auto* strip = new QGridLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    // Columns 0 and 2 share the spare width equally, which keeps column 1 (the moving navigator)
    // centred. The dialogs navigator sits at the right edge of column 2.
    strip->setColumnStretch(0, 1);
    strip->setColumnStretch(2, 1);
    strip->addWidget(wwDBNavigator1, 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    strip->addWidget(wwDBNavigator2, 0, 2, Qt::AlignRight | Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    // Stretch 1 gives the cards all spare height, while the strip keeps its natural height.
    layout->addWidget(DBAdvCardList2, 1);
    layout->addLayout(strip);
}

void TPageMasini::bindDataModule(Tdm& dataModule)
{
    DBAdvCardList2->setDataSource(dataModule.dsCars);
    wwDBNavigator1->setDataSource(dataModule.dsCars);
    wwDBNavigator2->setDataSource(dataModule.dsCars);
}
