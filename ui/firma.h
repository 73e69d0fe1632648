#pragma once

#include <QDialog>

namespace dw {
class DataGrid;
class DbNavigator;
}

// The companies and drivers window: the companies, and the drivers of the company selected.
// Both lists are views of the data module's shared datasets, so the company selected here stays
// the program's current company after the window closes. Shown modally from the main menu.
class Tdm;

class TfrmFirma : public QDialog {
    Q_OBJECT
public:
    // Binds the grids and navigators to the data module (none: the lists stay empty).
    explicit TfrmFirma(Tdm* dataModule, QWidget* parent = nullptr);

    dw::DataGrid* wwDBGrid1 = nullptr;          // companies
    dw::DataGrid* wwDBGrid2 = nullptr;          // drivers of the current company
    dw::DbNavigator* wwDBNavigator1 = nullptr;  // drives the companies
    dw::DbNavigator* wwDBNavigator2 = nullptr;  // drives the drivers

    // Makes sure both lists are open; opening an open dataset keeps its current row.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Tdm* m_dm;
};

extern TfrmFirma* frmFirma;
