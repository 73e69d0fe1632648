#pragma once

#include <QFontMetrics>

namespace dw {

// Pixels a column or an editor needs to show `chars` average characters, with cell padding.
inline int charsToPixels(const QFontMetrics& metrics, int chars)
{
    return qMax(1, chars) * metrics.averageCharWidth() + 8;
}

// Height of one grid row: one line of text with a comfortable padding.
inline int gridRowHeight(const QFontMetrics& metrics)
{
    return metrics.height() + 8;
}

} // namespace dw
