#pragma once

// Drawing of a chart read from a template, with its points: title, legend, axes with value
// ticks and category labels, bars, lines, areas, points, pie slices.

#include "report/chart.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

namespace rpt::chart {

// Pixels of a chart's picture per 96-dpi unit of the page: 192 dpi, good for print.
inline constexpr double PictureScale = 2.0;

// Draws the chart into `area` (96-dpi units of the painter).
void paintChart(QPainter& painter, const QRectF& area, const Chart& chart);

// The chart as a picture of `size` 96-dpi units at PictureScale.
QImage chartPicture(const Chart& chart, const QSizeF& size);

// An empty framed box of `size`: what a chart that cannot be read prints.
QImage emptyChartPicture(const QSizeF& size);

// The colour the drawing gives the n-th series or point when the template names none.
QColor paletteColor(std::size_t index);

} // namespace rpt::chart
