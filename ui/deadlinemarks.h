#pragma once

#include <data/scadenta.h>
#include <data/termenemasina.h>

#include <QColor>
#include <QHash>
#include <QObject>

#include <optional>

class Tdm;
namespace dw {
class DataGrid;
}

// The current car's deadlines in their grid: how far off each is, in words in the column of the
// deadline's key, and marked by urgency: overdue rows red, rows due within 14 days orange, each
// with a sign in its indicator column and the words as its tooltip. The states follow the
// deadlines dataset and the car's refuellings and trips (the projection of a reading).
class DeadlineMarks : public QObject {
    Q_OBJECT
public:
    DeadlineMarks(Tdm& dataModule, dw::DataGrid& grid, QObject* parent = nullptr);

    // How far off the deadline in `row` of the deadlines dataset is, as of today.
    scadenta::Stare stateOfRow(int row) const;
    // Forgets what was worked out and repaints the grid.
    void update();

    static QColor overdueBackground();
    static QColor nearBackground();
    static QColor background(scadenta::Urgenta urgency);   // invalid for the rest
    static inline const QString Indicator = QStringLiteral("!");

private:
    void forgetStates();

    Tdm& m_dm;
    dw::DataGrid& m_grid;
    mutable QHash<int, scadenta::Stare> m_states;                // by row
    mutable std::optional<termenemasina::Kilometraj> m_readings;  // of m_car
    mutable int m_car = -1;
};
