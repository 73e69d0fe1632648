#pragma once

#include <QWidget>

class Tdm;

// The page "Curse efectuate": the list of cars and the trips of the current car.
class TPageCurse : public QWidget {
    Q_OBJECT
public:
    explicit TPageCurse(QWidget* parent = nullptr);

    // Binds the page's controls to the data module's data sources (called once dm exists).
    void bindDataModule(Tdm& dataModule);
};
