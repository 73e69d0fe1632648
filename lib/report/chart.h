#pragma once

// The chart object of .fr3 templates (TfrxChartView): its "PropData" holds the chart's settings
// as a Delphi binary property list: "Chart", a component stream of the chart with its series
// as child components; "SeriesData", one text of XML attributes per series saying where its
// points come from. This reads what the drawing needs from them.

#include "report/model.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rpt::chart {

enum class SeriesKind { Bar,
                        HorizontalBar,
                        Line,
                        FastLine,
                        Area,
                        Point,
                        Pie };

// Where a series' points come from: the rows of a data set, values stated in the template, or
// a source this engine does not read (the series stays empty).
enum class DataKind { DataSet,
                      Fixed,
                      Other };

struct Series {
    SeriesKind kind = SeriesKind::Bar;
    QString name;  // component name ("Series1")
    QString title; // shown in the legend; empty: the name
    QColor color;  // SeriesColor; invalid: from the palette
    bool colorEachPoint = false;
    bool marksVisible = true; // a label with the value at each point

    DataKind data = DataKind::Other;
    QString dataType; // as the template names it ("dtDBData")
    QString dataSet;  // the data set component, and the name the report knows it by
    QString dataSetName;
    QString xSource; // expressions (rows) or ';'-separated values (fixed)
    QString ySource;
    QString sortOrder; // "soNone", "soAscending", "soDescending"
    int topN = 0;      // > 0: the largest N points, the rest summed in one
    QString topNCaption;

    QStringList labels; // the points: category and value
    std::vector<double> values;
};

struct Chart {
    QStringList title;
    bool legendVisible = true;
    QColor background = QColor(Qt::white);
    std::vector<Series> series;
};

bool isChart(const Object& o);

// The chart stated in the object's PropData. Nothing, with `error` saying why, when it is
// missing or damaged. `warnings` gets what is left out (series kinds, data sources).
std::optional<Chart> readChart(const Object& o, QString* error, QStringList* warnings);

// A point's value as the drawing takes it: what is not a finite number counts 0, and magnitudes
// are kept within 10^15.
double pointValue(double v);

// The points of a series with fixed values, from its X and Y sources.
void readFixedPoints(Series& series);

// Orders the points and keeps the largest, as the series asks.
void arrangePoints(Series& series);

} // namespace rpt::chart
