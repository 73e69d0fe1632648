#include "refuellingmarks.h"

#include <data/chartqueries.h>
#include <data/dm.h>
#include <widgets/datagrid.h>

#include <QColor>

RefuellingMarks::RefuellingMarks(Tdm& dataModule, dw::DataGrid& grid, QObject* parent)
    : QObject(parent), m_dm(dataModule), m_grid(grid)
{
    ds::DataSource* source = m_dm.dsIstoric;
    connect(source, &ds::DataSource::datasetChanged, this, &RefuellingMarks::onDatasetChanged);
    connect(source, &ds::DataSource::stateChanged, this, &RefuellingMarks::onStateChanged);
    m_grid.datasetModel()->setRowMarker([this](int row) {
        dw::RowMark mark;
        ds::Dataset* refuellings = m_dm.adoIstoric;
        if (m_reasons.isEmpty() || !refuellings->isOpen() || row >= refuellings->rowCount())
            return mark;
        const ds::Field* key = refuellings->findField(QStringLiteral("EventID"));
        const QVariant id = key ? refuellings->valueAt(row, key->index()) : QVariant();
        const QString reasons = id.isNull() ? QString() : m_reasons.value(id.toLongLong());
        if (!reasons.isEmpty()) {
            mark.background = background();
            mark.indicator = Indicator;
            mark.toolTip = QStringLiteral("Alimentare semnalata: ") + reasons;
        }
        return mark;
    });
}

QColor RefuellingMarks::background() { return QColor(255, 210, 210); }

void RefuellingMarks::onDatasetChanged()
{
    // The same car's rows changed (a row saved, deleted or re-read): the fleet's prices may
    // have changed with them. Another car only needs its own rows.
    if (m_dm.currentCarId() == m_car)
        m_prices.reset();
    update();
}

void RefuellingMarks::onStateChanged()
{
    const bool editing = m_dm.adoIstoric->isEditing();
    if (m_wasEditing && !editing) {
        m_prices.reset();
        update();
    }
    m_wasEditing = editing;
}

void RefuellingMarks::update()
{
    m_car = m_dm.currentCarId();
    m_reasons.clear();
    // The marks are a help to the eye: when the figures cannot be read, the grid shows none
    // rather than interrupting the work on the data.
    try {
        if (m_car && m_dm.cnc.isOpen()) {
            if (!m_prices)
                m_prices = chartdata::fleetPrices(m_dm.cnc.database());
            const auto refuellings = chartdata::refuellingsOfCar(m_dm.cnc.database(), m_car);
            for (const anomalies::Finding& f : anomalies::checkCar(refuellings, *m_prices))
                m_reasons.insert(f.refuelling.eventId, f.text());
        }
    } catch (const std::exception&) {
        m_reasons.clear();
        m_prices.reset();
    }
    m_grid.datasetModel()->refreshRowMarks();
}
