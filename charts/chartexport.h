#pragma once

#include <QSize>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QChart;
class QPainter;
class QPrinter;
class QRectF;
QT_END_NAMESPACE

// Writing a chart to a file or a printer, with or without a window: a chart shown in a view is
// drawn as its scene holds it (zoom included), a chart of its own is laid out at the size asked.
namespace charts {

enum class FileFormat { Png, Svg, Pdf };

// By the file's suffix (.png, .svg, .pdf, any case).
std::optional<FileFormat> formatOfFile(const QString& path);

// Draws the chart into `target` of the painter.
void paintChart(QChart& chart, QPainter& painter, const QRectF& target);

// Writes the chart at `size` (pixels at 96 dpi; the PNG is drawn at twice that for sharpness
// when `sharp`). Throws std::runtime_error with a Romanian text naming the file on failure.
void writeChart(QChart& chart, FileFormat format, const QString& path, const QSize& size, bool sharp = false);

// One page, the chart fitted into the printable area with its proportions.
void printChart(QChart& chart, QPrinter& printer, const QSize& size);

} // namespace charts
