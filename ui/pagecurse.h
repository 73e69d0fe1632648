#pragma once

#include <QWidget>

class Tdm;
namespace dw {
class DataGrid;
class DbNavigator;
}

// The page "Curse efectuate": the list of cars and the trips of the current car.
class TPageCurse : public QWidget {
    Q_OBJECT
public:
    explicit TPageCurse(QWidget* parent = nullptr);

    // Binds the page's controls to the data module's data sources (called once dm exists).
    void bindDataModule(Tdm& dataModule);

    // The page becomes visible: the trips of the current car are read afresh.
    void AdvTabSheet4Show();
    // The navigator's "-" button: deletes the trip under the cursor by SQL, without asking.
    void wwDBNavigator6DeleteClick();

    dw::DataGrid* wwDBGrid5 = nullptr;
    dw::DataGrid* wwDBGrid4 = nullptr;
    dw::DbNavigator* wwDBNavigator6 = nullptr;

private:
    Tdm* m_dm = nullptr;
};
