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

    // Works out distance, consumption, cost per 100 km and ratio of the current refuelling and
    // carries the result into the current car. Errors go on to the caller.
    void RecalculeazaConsum();

    // Click of the refuellings navigator's button "OK": the recalculation and nothing else.
    void wwDBNavigator4ButtonClick();

private:
    Tdm* m_dm = nullptr;
};
