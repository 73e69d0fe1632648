#pragma once

#include <QWidget>

class Tdm;

// The page "Alimentari si Service": the list of cars, the refuellings of the current car with
// the consumption recalculation, and its service records.
class TPageAlimentari : public QWidget {
    Q_OBJECT
public:
    explicit TPageAlimentari(QWidget* parent = nullptr);

    // Binds the page's controls to the data module's data sources (called once dm exists).
    void bindDataModule(Tdm& dataModule);
};
