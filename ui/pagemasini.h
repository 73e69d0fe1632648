#pragma once

#include <QWidget>

class QAction;
class QMenu;
class Tdm;

namespace dw {
class CardList;
class DbNavigator;
}

// The page "Masini": one read-only card per car with its running totals, a navigator that moves
// through the cars, deletes and saves them, and one that opens the filter, record view, locate
// and search dialogs over the cars.
class TPageMasini : public QWidget {
    Q_OBJECT
public:
    explicit TPageMasini(QWidget* parent = nullptr);

    // Binds the cards and both navigators to the cars (called once dm exists).
    void bindDataModule(Tdm& dataModule);

    dw::CardList* DBAdvCardList2 = nullptr;
    dw::DbNavigator* wwDBNavigator1 = nullptr;
    dw::DbNavigator* wwDBNavigator2 = nullptr;

    // Pop-up menu of the cards. Its entry runs the car history report, which the reports
    // supply; until they do, the entry stays disabled.
    QMenu* PopupMenu1 = nullptr;
    QAction* Istoricmasina2 = nullptr;
    // Last entry: the charts of the current car (enabled once the data module is bound).
    QAction* Grafice2 = nullptr;
};
