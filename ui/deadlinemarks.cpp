/*
 * Listens to the deadlines source and to the history and trip sources; every change clears the
 * cached per-row states and asks the grid's model to re-read its column texts and row marks. The
 * model calls back into stateOfRow for each row, which works the state out from that row's fields
 * and caches it by row index. The current car's kilometre readings are cached apart from the
 * states and fetched again only after a history or trip change or when the car changes.
 */
#include "deadlinemarks.h"

#include <data/clock.h>
#include <data/dm.h>
#include <widgets/datagrid.h>

DeadlineMarks::DeadlineMarks(Tdm& dataModule, dw::DataGrid& grid, QObject* parent)
    : QObject(parent), m_dm(dataModule), m_grid(grid)
{
    for (ds::DataSource* source : {m_dm.dsTermene}) {
        connect(source, &ds::DataSource::datasetChanged, this, &DeadlineMarks::update);
        connect(source, &ds::DataSource::recordChanged, this, &DeadlineMarks::update);
        connect(source, &ds::DataSource::stateChanged, this, &DeadlineMarks::update);
    }
    // A new reading moves the projection of the deadlines by kilometres.
    for (ds::DataSource* source : {m_dm.dsIstoric, m_dm.dsCurse})
        connect(source, &ds::DataSource::datasetChanged, this, [this] {
            m_readings.reset();
            update();
        });

    dw::DatasetTableModel* model = m_grid.datasetModel();
    // The id column shows the state's words instead of the key.
    model->setColumnText(QStringLiteral("id"), [this](int row) { return stateOfRow(row).text; });
    model->setRowMarker([this](int row) {
        dw::RowMark mark;
        const scadenta::Stare state = stateOfRow(row);
        // Only overdue and near rows get a valid background; any other urgency leaves the mark
        // empty, with no indicator or tooltip.
        mark.background = background(state.urgenta);
        if (mark.background.isValid()) {
            mark.indicator = Indicator;
            mark.toolTip = state.text;
        }
        return mark;
    });
}

QColor DeadlineMarks::overdueBackground() { return QColor(255, 180, 180); }

QColor DeadlineMarks::nearBackground() { return QColor(255, 214, 153); }

QColor DeadlineMarks::background(scadenta::Urgenta urgency)
{
    switch (urgency) {
    case scadenta::Urgenta::Depasit: return overdueBackground();
    case scadenta::Urgenta::Aproape: return nearBackground();
    default: return QColor();
    }
}

void DeadlineMarks::forgetStates()
{
    m_states.clear();
    // Readings survive an update while the car stays the same, since they cost a database query.
    if (m_dm.currentCarId() != m_car)
        m_readings.reset();
}

void DeadlineMarks::update()
{
    forgetStates();
    // The states are cleared first, so the refresh below recomputes every row instead of reading
    // stale ones.
    m_grid.datasetModel()->refreshColumnTexts();
    m_grid.datasetModel()->refreshRowMarks();
}

scadenta::Stare DeadlineMarks::stateOfRow(int row) const
{
    const auto known = m_states.constFind(row);
    if (known != m_states.constEnd())
        return known.value();
    ds::Dataset* deadlines = m_dm.adoTermene;
    // A closed dataset or an out-of-range row gives the default state, which is not cached.
    if (!deadlines->isOpen() || row < 0 || row >= deadlines->rowCount())
        return {};

    // A missing field yields a null QVariant, which the checks below treat as absent.
    auto value = [deadlines, row](const char* name) {
        const ds::Field* f = deadlines->findField(QLatin1String(name));
        return f ? deadlines->valueAt(row, f->index()) : QVariant();
    };
    termene::Termen deadline;
    deadline.tip = termene::tipDinDenumire(value("Tip").toString());
    const QVariant date = value("DataScadenta");
    if (!date.isNull() && date.toDateTime().isValid())
        deadline.data = date.toDateTime().date();
    const QVariant km = value("KmScadenta");
    if (!km.isNull())
        deadline.km = km.toLongLong();
    deadline.efectuat = value("Efectuat").toBool();
    // Neither done nor having a date or kilometre target, so there is nothing to judge; the early
    // return skips the cache and this row is recomputed on each call.
    if (!deadline.efectuat && !deadline.data && !deadline.km)
        return {};

    // The states are a help to the eye: a projection that cannot be read leaves the words of
    // the dates alone rather than interrupting the work on the data.
    scadenta::Stare state;
    try {
        const int car = m_dm.currentCarId();
        // Readings are fetched only for a deadline with kilometres, and kept for m_car until it
        // changes.
        if (deadline.km && (!m_readings || car != m_car)) {
            m_car = car;
            m_readings = termenemasina::kilometraj(m_dm.cnc.database(), car, Clock::today());
        }
        state = termenemasina::stare(deadline, deadline.km ? *m_readings : termenemasina::Kilometraj{}, Clock::today());
    } catch (const std::exception&) {
        state = termenemasina::stare(deadline, {}, Clock::today());
    }
    m_states.insert(row, state);
    return state;
}
