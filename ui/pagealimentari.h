#pragma once

#include <QWidget>

class QLabel;
class QSplitter;
class RefuellingMarks;
class Tdm;
namespace dw {
class DataGrid;
class DbNavigator;
}

// The page "Alimentari si Service": the list of cars, the refuellings of the current car with
// the consumption recalculation, and its service records.
class TPageAlimentari : public QWidget {
    Q_OBJECT
public:
    explicit TPageAlimentari(QWidget* parent = nullptr);

    // Binds the page's controls to the data module's data sources (called once dm exists).
    void bindDataModule(Tdm& dataModule);

    // Works out distance, consumption, cost per 100 km and ratio of the current refuelling and
    // carries the result into the current car. Errors go on to the caller.
    void RecalculeazaConsum();

    // Click of the refuellings navigator's button "OK": the recalculation and nothing else.
    void wwDBNavigator4ButtonClick();

    dw::DataGrid* wwDBGrid1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    dw::DataGrid* wwDBGrid2 = nullptr;
    QLabel* Label2 = nullptr;
    dw::DataGrid* wwDBGrid3 = nullptr;
    dw::DbNavigator* wwDBNavigator4 = nullptr;
    dw::DbNavigator* wwDBNavigator5 = nullptr;
    // The refuellings that do not add up, marked in wwDBGrid2 (made when the page is bound).
    RefuellingMarks* Marks = nullptr;

private:
    Tdm* m_dm = nullptr;
};
