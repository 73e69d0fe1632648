#pragma once

#include <data/anomalies.h>

#include <QHash>
#include <QObject>

#include <optional>

class Tdm;
namespace dw {
class DataGrid;
}

// Marks the current car's refuellings that do not add up in the refuellings grid: a pale red
// row with a "!" in its indicator column and the reasons as its tooltip. The grid keeps its
// columns. The marks follow the refuellings dataset: another car, a saved or deleted row.
class RefuellingMarks : public QObject {
    Q_OBJECT
public:
    RefuellingMarks(Tdm& dataModule, dw::DataGrid& grid, QObject* parent = nullptr);

    // Checks the current car's refuellings again, as the database holds them.
    void update();
    // The reasons of a refuelling (empty when it is not flagged).
    QString reasonsOf(qint64 eventId) const { return m_reasons.value(eventId); }

    static inline const QString Indicator = QStringLiteral("!");
    static QColor background();

private:
    void onDatasetChanged();
    void onStateChanged();

    Tdm& m_dm;
    dw::DataGrid& m_grid;
    QHash<qint64, QString> m_reasons;
    std::optional<anomalies::FleetPrices> m_prices;   // read again after the refuellings change
    int m_car = -1;
    bool m_wasEditing = false;
};
