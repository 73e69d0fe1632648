/*
 * Prints a template's chart. The constructor reads the chart once, reports what is left out, and
 * parses each data-set series' X and Y into m_sources, one entry per series in the same order.
 * picture() fills a copy of the chart from the current rows of each data set and draws it, reusing
 * the last picture when every series has the same points. readRows walks all rows of a data set
 * and puts its cursor back where it stood.
 */
#include "chartprint.h"

#include "report/chartpaint.h"

#include <QCoreApplication>

#include <algorithm>

namespace rpt::chart {

namespace {

// Reads data sets straight from the registry while a chart runs through rows, so that every
// row is read as it is and the cursors the bands use keep what they hold.
class RowScope : public EvalScope {
public:
    // Data sets come from the registry first, by trimmed name; only names it lacks go to the
    // wrapped scope. All other calls are forwarded unchanged.
    RowScope(EvalScope& inner, const DataRegistry* data) : m_inner(inner), m_data(data) { }

    DataSet* findDataSet(const QString& name) const override
    {
        if (DataSet* real = m_data ? m_data->find(name.trimmed()) : nullptr)
            return real;
        return m_inner.findDataSet(name);
    }
    std::optional<Value> variable(const QString& name) const override { return m_inner.variable(name); }
    std::optional<Value> systemValue(const QString& lowerName) const override { return m_inner.systemValue(lowerName); }
    Value aggregate(const AggregateCall& call) override { return m_inner.aggregate(call); }

private:
    EvalScope& m_inner;
    const DataRegistry* m_data;
};

} // namespace

ChartPrint::ChartPrint(const Object& o, const Warn& warn) : m_name(o.name), m_size(o.rect.size())
{
    QString error;
    QStringList warnings;
    m_chart = readChart(o, &error, &warnings);
    // An unreadable chart keeps only the placeholder, which picture() returns without reading
    // data.
    if (!m_chart) {
        warn(QCoreApplication::translate("rpt::Chart", "Chart '%1' cannot be read (%2): printed as an empty box").arg(o.name, error));
        m_placeholder = emptyChartPicture(m_size);
        return;
    }
    for (const QString& w : warnings)
        warn(w);
    for (const Series& s : m_chart->series) {
        Sources sources;
        if (s.data == DataKind::DataSet) {
            try {
                // An empty X source becomes an empty text, so points get no label. A parse error
                // is kept and reported by readRows on each picture, not thrown here.
                sources.x = std::make_shared<Expression>(Expression::parse(s.xSource.trimmed().isEmpty() ? QStringLiteral("''") : s.xSource));
                sources.y = std::make_shared<Expression>(Expression::parse(s.ySource));
            } catch (const ExpressionError& e) {
                sources.error = e.message();
            }
        }
        m_sources.push_back(std::move(sources));
    }
}

QImage ChartPrint::picture(EvalScope& scope, const DataRegistry* data, const OnError& onError) const
{
    if (!m_chart)
        return m_placeholder;
    Chart chart = *m_chart;
    for (std::size_t i = 0; i < chart.series.size(); ++i)
        if (chart.series[i].data == DataKind::DataSet)
            readRows(chart.series[i], m_sources[i], scope, data, onError);
    const auto samePoints = [](const Series& a, const Series& b) { return a.labels == b.labels && a.values == b.values; };
    // Both ranges are given, so a different number of series also counts as changed; a label or
    // value differing redraws.
    if (m_lastPicture.isNull() || !std::equal(chart.series.begin(), chart.series.end(), m_lastSeries.begin(), m_lastSeries.end(), samePoints)) {
        m_lastPicture = chartPicture(chart, m_size);
        m_lastSeries = std::move(chart.series);
    }
    return m_lastPicture;
}

void ChartPrint::readRows(Series& series, const Sources& sources, EvalScope& scope, const DataRegistry* data, const OnError& onError) const
{
    const QString where = QCoreApplication::translate("rpt::Chart", "Chart '%1', series '%2'").arg(m_name, series.name);
    if (!sources.error.isEmpty()) {
        onError(where, ExpressionError(sources.error));
        return;
    }
    // dataSetName is used when the registry knows it, otherwise dataSet.
    const QString name = !series.dataSetName.isEmpty() && data && data->find(series.dataSetName) ? series.dataSetName : series.dataSet;
    // The band cursor over the data set is made first, so that it knows the data set.
    scope.findDataSet(name);
    DataSet* rows = data ? data->find(name) : nullptr;
    if (!rows) {
        onError(where, DataError(QCoreApplication::translate("rpt::Chart", "Unknown dataset '%1'").arg(name)));
        return;
    }
    // Where the cursor stands is known only by the rows left after it.
    qint64 left = 0;
    // Counting the rows left moves the cursor to the end; with 10 rows and the cursor on the
    // fourth, left is 7.
    for (; !rows->eof(); rows->next())
        ++left;
    RowScope rowScope(scope, data);
    qint64 total = 0;
    series.labels.clear();
    series.values.clear();
    bool failed = false;
    for (rows->first(); !rows->eof(); rows->next()) {
        ++total;
        // After a failure the rows are still counted so the cursor can be put back; the failed
        // series ends empty.
        if (failed)
            continue;
        try {
            const Value x = sources.x->evaluate(rowScope);
            const Value y = sources.y->evaluate(rowScope);
            series.labels.append(x.toText());
            series.values.push_back(pointValue(y.number().value_or(0)));
        } catch (const std::exception& e) {
            onError(where, e);
            failed = true;
        }
    }
    rows->first();
    // Back where it stood: first, then total - left = 3 steps in the example, onto the fourth row;
    // a cursor that stood at the end (left 0) ends there.
    for (qint64 i = 0; i < total - left && !rows->eof(); ++i)
        rows->next();
    if (failed) {
        series.labels.clear();
        series.values.clear();
    }
    arrangePoints(series);
}

} // namespace rpt::chart
