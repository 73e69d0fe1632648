#pragma once

#include <data/termene.h>

#include <QWidget>

class DeadlineMarks;
class QCheckBox;
class QStackedWidget;
class QTableWidget;
class Tdm;
namespace dw {
class DataGrid;
class DbNavigator;
}

// The page "Termene": the current car's deadlines (insurance, inspection, vignette, service, ...)
// with a navigator, each saying how far off it is, overdue rows red and near ones orange; or,
// with the switch on, every open deadline of the fleet, most urgent first. Marking a deadline
// done offers to add the next one of the same kind.
class TPageTermene : public QWidget {
    Q_OBJECT
public:
    explicit TPageTermene(QWidget* parent = nullptr);

    // Binds the page's controls to the data module's data sources (called once dm exists).
    void bindDataModule(Tdm& dataModule);

    // Reads the fleet's open deadlines again when they are shown, and works out the states of the
    // car's deadlines again (the day may have changed).
    void refresh();

    // The question after a deadline was marked done, and the next deadline it adds as answered.
    void offerNext(int carId, int termenId, const termene::Termen& done, const QString& issuer);

    // The list of cars, the car's deadlines and their navigator; the switch and the fleet's list.
    dw::DataGrid* GridMasini = nullptr;
    dw::DataGrid* GridTermene = nullptr;
    dw::DbNavigator* NavigatorTermene = nullptr;
    QCheckBox* CheckParc = nullptr;             // "Toate termenele deschise ale parcului"
    QTableWidget* ListaParc = nullptr;
    DeadlineMarks* Marks = nullptr;             // made when the page is bound

    // Columns of ListaParc.
    enum ColoanaParc { ColMasina, ColTip, ColScadenta, ColKm, ColEmitent, ColStare, ColoaneParc };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFleet(bool fleet);
    void fillFleetList();
    void openCarOfFleetRow(int row);

    Tdm* m_dm = nullptr;
    QStackedWidget* m_views = nullptr;
};
