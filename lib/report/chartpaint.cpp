/*
 * Turns a Chart and its points into a drawing. paintChart fills the background, sets the title
 * lines at the top and gives the legend a column at the right. What remains goes to paintPie when
 * the first series is a pie, or else to paintAxes. paintAxes gathers the categories of all series,
 * fits a Scale to every value and zero, and lays out ticks and labels around a plot rectangle. It
 * then draws bars, then areas, lines and points, then the axes. chartPicture renders into an image
 * whose scale scaleFor caps to a fixed pixel budget; all coordinates are 96-dpi page units.
 */
#include "chartpaint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rpt::chart {

namespace {

// Space in page units kept inside the chart's edge, and between the legend and the plot.
constexpr double Margin = 6;
const QColor GridColor(0xDD, 0xDD, 0xDD);

QFont labelFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

QFont titleFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

// Text of a number with at most `decimals` decimals, without trailing zeros.
QString numberText(double v, int decimals)
{
    // Example: numberText(2.5, 3) gives "2.500", then "2.5"; numberText(4, 2) gives "4.00", then
    // "4". The C locale keeps '.' as separator, which the stripping below relies on.
    QString s = QLocale::c().toString(v, 'f', std::clamp(decimals, 0, 6));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A small negative value rounded away, such as -0.001 at 2 decimals, is left as "-0" by the
    // stripping and shown as "0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The fewest decimals, up to 3, at which v lies within 1e-6 of a whole count of that unit; 4 when
// none does. Example: 2.25 fails at 0 and 1 (22.5) and passes at 2 (225); 1/3 gives 4.
int decimalsOf(double v)
{
    for (int d = 0; d < 4; ++d)
        if (std::fabs(v * std::pow(10.0, d) - std::round(v * std::pow(10.0, d))) < 1e-6)
            return d;
    return 4;
}

// A value axis from `low` to `high` in steps of 1, 2 or 5 times a power of ten.
struct Scale {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;

    // Example: values 0 to 87 on 200 units want 5 intervals, so raw is 17.4 and power 10. 10 is
    // too small and 20 is taken, so the axis runs 0 to 100 in 6 ticks with 0 decimals.
    Scale(double minimum, double maximum, double length)
    {
        // Zero is always inside the axis, so bars and areas can start from it.
        minimum = std::min(minimum, 0.0);
        maximum = std::max(maximum, 0.0);
        // Values near the limits of double can make the span infinite; the axis then falls back to
        // 0..1.
        if (!std::isfinite(maximum - minimum)) {
            minimum = 0;
            maximum = 1;
        }
        // Written so a NaN span also fails the test; a flat range becomes one unit tall.
        if (!(maximum - minimum >= 1e-9))
            maximum = minimum + 1;
        // About one interval per 40 units of axis, no fewer than 2 and no more than 10.
        const double wanted = std::clamp(length / 40, 2.0, 10.0);
        const double raw = (maximum - minimum) / wanted;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = power;
        for (double f : {1.0, 2.0, 5.0, 10.0})
            if (f * power >= raw) {
                step = f * power;
                break;
            }
        // Bounds are snapped outward to whole steps; the 1e-9 keeps a bound already on a step from
        // gaining another through rounding error.
        low = std::floor(minimum / step + 1e-9) * step;
        high = std::ceil(maximum / step - 1e-9) * step;
        // Decimals enough to show the step: 0.2 gives 1, 0.05 gives 2, steps of 1 or more give 0.
        decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    }

    double fraction(double v) const { return (std::clamp(v, low, high) - low) / (high - low); }
    // Rounded because (high - low) / step may fall just short of a whole number.
    int tickCount() const { return int(std::lround((high - low) / step)) + 1; }
    double tick(int i) const { return low + step * i; }
};

// With colorEachPoint the palette goes by point; otherwise the whole series takes its own colour,
// or the palette entry of its index.
QColor pointColor(const Series& s, std::size_t seriesIndex, std::size_t point)
{
    if (s.colorEachPoint)
        return paletteColor(point);
    return s.color.isValid() ? s.color : paletteColor(seriesIndex);
}

struct LegendEntry {
    QString text;
    QColor color;
};

// Only the first series decides; paintAxes skips a Pie series found anywhere else.
bool isPie(const Chart& chart)
{
    return !chart.series.empty() && chart.series.front().kind == SeriesKind::Pie;
}

std::vector<LegendEntry> legendEntries(const Chart& chart)
{
    std::vector<LegendEntry> out;
    if (chart.series.empty())
        return out;
    const Series& first = chart.series.front();
    // A lone series coloured by point, or a lone pie, lists its points with their labels and
    // colours; any other chart lists its series.
    if (chart.series.size() == 1 && (first.colorEachPoint || first.kind == SeriesKind::Pie)) {
        for (qsizetype i = 0; i < first.labels.size(); ++i)
            out.push_back({first.labels[i], pointColor(first, 0, std::size_t(i))});
        return out;
    }
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Series& s = chart.series[i];
        out.push_back({s.title.isEmpty() ? s.name : s.title, s.color.isValid() ? s.color : paletteColor(i)});
    }
    return out;
}

// Draws the legend at the right of `area`; answers what is left of the area.
QRectF paintLegend(QPainter& p, const QRectF& area, const std::vector<LegendEntry>& entries)
{
    if (entries.empty())
        return area;
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    double textWidth = 0;
    for (const LegendEntry& e : entries)
        textWidth = std::max(textWidth, fm.horizontalAdvance(e.text));
    const double swatch = 10;
    // At most 35% of the area's width goes to the legend; longer texts are elided.
    const double width = std::min(textWidth + swatch + 14, area.width() * 0.35);
    const double row = fm.height() + 2;
    // Only as many rows as fit the height are drawn, at least one; the entries past them are left
    // out.
    const int rows = std::max(1, std::min(int(entries.size()), int((area.height() - 6) / row)));
    const double height = rows * row + 6;
    const QRectF box(area.right() - width, area.center().y() - height / 2, width, height);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setFont(font);
    for (int i = 0; i < rows; ++i) {
        const double y = box.top() + 3 + i * row;
        p.setPen(QPen(Qt::black, 0.5));
        p.setBrush(entries[std::size_t(i)].color);
        p.drawRect(QRectF(box.left() + 4, y + (row - swatch) / 2, swatch, swatch));
        const QRectF textRect(box.left() + swatch + 8, y, box.width() - swatch - 10, row);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(entries[std::size_t(i)].text, Qt::ElideRight, textRect.width()));
    }
    return QRectF(area.left(), area.top(), area.width() - width - Margin, area.height());
}

void paintPie(QPainter& p, const QRectF& area, const Series& s)
{
    // Negative values count as zero here and below, so they get no slice and no label.
    double total = 0;
    for (double v : s.values)
        total += std::max(0.0, v);
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    // With marks, up to a quarter of the width (at most 90) on each side and one text line above
    // and below stay free for labels; the radius is never below 4.
    const double labelRoom = s.marksVisible ? std::min(area.width() * 0.25, 90.0) : 0;
    const double radius = std::max(4.0, std::min(area.width() / 2 - labelRoom, area.height() / 2 - (s.marksVisible ? fm.height() : 0)) - 2);
    const QPointF centre = area.center();
    const QRectF disc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // No positive value: only the outline of the disc is drawn.
    if (total <= 0) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc);
        return;
    }
    // Slices go clockwise from twelve o'clock; Qt's angles turn the other way from three.
    double start = 90;
    p.setFont(font);
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        const double v = std::max(0.0, s.values[i]);
        if (v <= 0)
            continue;
        // A negative span turns clockwise; a value a quarter of the total gives -90 degrees.
        const double span = -360 * v / total;
        p.setPen(QPen(Qt::black, 0.5));
        p.setBrush(pointColor(s, 0, i));
        // drawPie takes angles in sixteenths of a degree.
        p.drawPie(disc, int(std::lround(start * 16)), int(std::lround(span * 16)));
        if (s.marksVisible) {
            // The leader runs 6 units out from the rim at the slice's middle angle; sine is
            // subtracted because the page's y axis points down.
            const double middle = (start + span / 2) * std::numbers::pi / 180;
            const QPointF edge(centre.x() + std::cos(middle) * radius, centre.y() - std::sin(middle) * radius);
            const QPointF at(centre.x() + std::cos(middle) * (radius + 6), centre.y() - std::sin(middle) * (radius + 6));
            p.drawLine(edge, at);
            QString text = s.labels.value(qsizetype(i));
            if (text.isEmpty())
                text = numberText(s.values[i], decimalsOf(s.values[i]));
            // Labels on the right half start at the leader's end, those on the left end there;
            // each is elided to the room on its side.
            const bool right = std::cos(middle) >= 0;
            const double room = right ? area.right() - at.x() - 2 : at.x() - area.left() - 2;
            text = fm.elidedText(text, Qt::ElideRight, std::max(0.0, room));
            const double w = fm.horizontalAdvance(text);
            const QRectF box(right ? at.x() + 2 : at.x() - 2 - w, at.y() - fm.height() / 2, w + 1, fm.height());
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        start += span;
    }
}

// The categories of the series that have axes, in order of first appearance; a point without a
// label is a category of its own.
struct Categories {
    QStringList texts;
    std::vector<std::vector<int>> ofPoint; // per series, per point: the category index

    explicit Categories(const Chart& chart)
    {
        QHash<QString, int> index;
        for (const Series& s : chart.series) {
            std::vector<int> map;
            for (std::size_t i = 0; i < s.values.size(); ++i) {
                const QString label = s.labels.value(qsizetype(i));
                // An unlabelled point is keyed by its position with a \x01 prefix, so unlabelled
                // points at the same position in different series share one category with an empty
                // text.
                const QString key = label.isEmpty() ? QStringLiteral("\x01%1").arg(i) : label;
                auto it = index.constFind(key);
                if (it == index.constEnd()) {
                    it = index.insert(key, int(texts.size()));
                    texts.append(label);
                }
                map.push_back(*it);
            }
            ofPoint.push_back(std::move(map));
        }
    }
};

void paintAxes(QPainter& p, const QRectF& area, const Chart& chart)
{
    // One horizontal bar series turns the whole chart: categories run down the left and values
    // across.
    const bool horizontal = std::any_of(chart.series.begin(), chart.series.end(), [](const Series& s) { return s.kind == SeriesKind::HorizontalBar; });
    const Categories categories(chart);
    // At least one slot, so a chart without points still divides the plot.
    const int count = std::max(1, int(categories.texts.size()));
    double minimum = 0;
    double maximum = 0;
    for (const Series& s : chart.series)
        for (double v : s.values) {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    p.setFont(font);

    // Room for the labels: value ticks and categories.
    const Scale probe(minimum, maximum, horizontal ? area.width() : area.height());
    // The probe, sized on the whole area, only measures the widest tick label to set margins; the
    // real scale is fitted later on the plot's own length and may tick differently.
    double tickWidth = 0;
    for (int i = 0; i < probe.tickCount(); ++i)
        tickWidth = std::max(tickWidth, fm.horizontalAdvance(numberText(probe.tick(i), probe.decimals)));
    double labelWidth = 0;
    for (const QString& t : categories.texts)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(t));

    QRectF plot;
    bool rotated = false;
    double labelRoom = 0;
    if (!horizontal) {
        const double left = area.left() + tickWidth + 6;
        const double slot = (area.right() - left) / count;
        // Category labels turn on their side when the widest would not fit its slot with 2 units
        // spare; they then take up to 40% of the height.
        rotated = labelWidth > slot - 2;
        labelRoom = rotated ? std::min(labelWidth, area.height() * 0.4) : fm.height();
        // The plot starts half a line down so the top tick's label is not cut off.
        plot = QRectF(QPointF(left, area.top() + fm.height() / 2), QPointF(area.right() - 2, area.bottom() - labelRoom - 4));
    } else {
        labelRoom = std::min(labelWidth, area.width() * 0.3);
        // Labels take up to 30% of the width on the left and tick labels one line below; half the
        // widest tick label stays free at the right for the last, centred tick label.
        plot = QRectF(QPointF(area.left() + labelRoom + 4, area.top() + 2), QPointF(area.right() - tickWidth / 2 - 2, area.bottom() - fm.height() - 4));
    }
    // Too little room: nothing at all is drawn, not even the axes.
    if (plot.width() < 4 || plot.height() < 4)
        return;
    const Scale scale(minimum, maximum, horizontal ? plot.width() : plot.height());
    // Where a value lies along the value axis, in page units.
    const auto at = [&](double v) {
        return horizontal ? plot.left() + scale.fraction(v) * plot.width() : plot.bottom() - scale.fraction(v) * plot.height();
    };
    const double slot = (horizontal ? plot.height() : plot.width()) / count;
    const auto slotStart = [&](int c) { return horizontal ? plot.top() + c * slot : plot.left() + c * slot; };

    // Grid and value ticks.
    for (int i = 0; i < scale.tickCount(); ++i) {
        const double v = scale.tick(i);
        const double pos = at(v);
        const QString text = numberText(v, scale.decimals);
        p.setPen(QPen(GridColor, 0.5));
        if (horizontal) {
            p.drawLine(QPointF(pos, plot.top()), QPointF(pos, plot.bottom()));
            p.setPen(Qt::black);
            p.drawText(QRectF(pos - 40, plot.bottom() + 3, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
        } else {
            p.drawLine(QPointF(plot.left(), pos), QPointF(plot.right(), pos));
            p.setPen(Qt::black);
            p.drawText(QRectF(area.left(), pos - fm.height() / 2, tickWidth + 2, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

    // Category labels, every k-th when even turned on their side they would overlap.
    const int every = std::max(1, int(std::ceil((horizontal || rotated ? fm.height() : 0) / std::max(slot, 1e-3))));
    p.setPen(Qt::black);
    // Example: with 13-unit lines and 5-unit slots, every is ceil(13 / 5) = 3, labelling
    // categories 0, 3, 6... Unturned labels on a vertical chart give 0, so each is labelled,
    // elided to its slot.
    for (int c = 0; c < int(categories.texts.size()); c += every) {
        const QString text = fm.elidedText(categories.texts[c], Qt::ElideRight, horizontal || rotated ? labelRoom : slot);
        const double mid = slotStart(c) + slot / 2;
        if (horizontal) {
            p.drawText(QRectF(area.left(), mid - fm.height() / 2, labelRoom, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
        } else if (rotated) {
            p.save();
            p.translate(mid, plot.bottom() + 4);
            p.rotate(-90);
            p.drawText(QRectF(-labelRoom, -fm.height() / 2, labelRoom, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
            p.restore();
        } else {
            p.drawText(QRectF(mid - slot / 2, plot.bottom() + 3, slot, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }

    // The series: bars side by side within each category, then areas, lines and points on top.
    std::vector<std::size_t> bars;
    for (std::size_t i = 0; i < chart.series.size(); ++i)
        if (chart.series[i].kind == SeriesKind::Bar || chart.series[i].kind == SeriesKind::HorizontalBar)
            bars.push_back(i);
    // Bars share 70% of a slot equally, in order of their series; 3 bar series in a 30-unit slot
    // get 7 units each.
    const double group = slot * 0.7;
    const double barWidth = bars.empty() ? 0 : group / double(bars.size());
    // The baseline of bars and areas; the scale always spans zero, so it lies inside the plot.
    const double zero = at(0);
    QFont markFont = font;
    markFont.setPixelSize(9);
    const QFontMetricsF markMetrics(markFont);
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Series& s = chart.series[bars[b]];
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            // The bar's place in its slot follows its series' rank among the bar series, not its
            // index in the chart.
            const double from = slotStart(categories.ofPoint[bars[b]][i]) + (slot - group) / 2 + double(b) * barWidth;
            const double end = at(s.values[i]);
            const QRectF bar = horizontal ? QRectF(QPointF(std::min(zero, end), from), QPointF(std::max(zero, end), from + barWidth))
                                          : QRectF(QPointF(from, std::min(zero, end)), QPointF(from + barWidth, std::max(zero, end)));
            const QColor color = pointColor(s, bars[b], i);
            // Bars of 3 units or less get no outline, which would cover their colour.
            p.setPen(barWidth > 3 ? QPen(color.darker(150), 0.5) : QPen(Qt::NoPen));
            p.setBrush(color);
            p.drawRect(bar);
            if (s.marksVisible) {
                const QString text = numberText(s.values[i], decimalsOf(s.values[i]));
                const double w = markMetrics.horizontalAdvance(text);
                p.setFont(markFont);
                p.setPen(Qt::black);
                // Horizontal marks go past the bar's end when no taller than the bar plus 2 and
                // ending inside the area; vertical ones need a width of at most 1.1 bars.
                // Otherwise no mark is drawn.
                if (horizontal && markMetrics.height() <= barWidth + 2 && end + w + 3 <= area.right())
                    p.drawText(QRectF(end + 2, from, w + 1, barWidth), Qt::AlignLeft | Qt::AlignVCenter, text);
                else if (!horizontal && w <= barWidth * 1.1) {
                    // Above a bar that rises, below one that falls, when there is room.
                    const double y = s.values[i] < 0 ? bar.bottom() + 1 : bar.top() - markMetrics.height() - 1;
                    if (y >= area.top() && y + markMetrics.height() <= area.bottom())
                        p.drawText(QRectF(from + barWidth / 2 - w, y, 2 * w, markMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, text);
                }
                p.setFont(font);
            }
        }
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t k = 0; k < chart.series.size(); ++k) {
        const Series& s = chart.series[k];
        if (s.kind == SeriesKind::Bar || s.kind == SeriesKind::HorizontalBar || s.kind == SeriesKind::Pie || s.values.empty())
            continue;
        QPolygonF line;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            // Each point sits at the middle of its category's slot; the line joins points in their
            // own order, not category order.
            const double mid = slotStart(categories.ofPoint[k][i]) + slot / 2;
            line.append(horizontal ? QPointF(at(s.values[i]), mid) : QPointF(mid, at(s.values[i])));
        }
        const QColor color = s.color.isValid() ? s.color : paletteColor(k);
        if (s.kind == SeriesKind::Area) {
            QPolygonF filled = line;
            // The area is closed along the baseline, from under the last point back to under the
            // first.
            filled.append(horizontal ? QPointF(zero, line.back().y()) : QPointF(line.back().x(), zero));
            filled.append(horizontal ? QPointF(zero, line.front().y()) : QPointF(line.front().x(), zero));
            p.setPen(QPen(color.darker(150), 0.75));
            p.setBrush(color);
            p.drawPolygon(filled);
        } else if (s.kind == SeriesKind::Point) {
            for (std::size_t i = 0; i < std::size_t(line.size()); ++i) {
                p.setPen(QPen(Qt::black, 0.5));
                p.setBrush(pointColor(s, k, i));
                p.drawEllipse(line[qsizetype(i)], 3, 3);
            }
        } else {
            p.setPen(QPen(color, s.kind == SeriesKind::FastLine ? 1 : 2));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // The axes over the grid.
    p.setPen(QPen(Qt::black, 1));
    // The axes go on last so grid, bars and areas do not cover them; the value axis passes through
    // zero, inside the plot when values are negative.
    if (horizontal) {
        p.drawLine(QPointF(zero, plot.top()), QPointF(zero, plot.bottom()));
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
    } else {
        p.drawLine(plot.topLeft(), plot.bottomLeft());
        p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    }
}

// Pictures of charts larger than a few A4 pages take a lower resolution instead of more memory.
constexpr double MaxPixels = 24e6;
constexpr double MaxSide = 20000;

// PictureScale unless the picture would pass MaxPixels in all or MaxSide on a side. Example: 4000
// by 3000 units is 12e6, so sqrt(24e6 / 12e6) is about 1.41, about 5657 by 4243 pixels; an A4 page
// (794 by 1123) keeps 2.
double scaleFor(const QSizeF& size)
{
    const double area = std::max(1.0, size.width()) * std::max(1.0, size.height());
    const double side = std::max(size.width(), size.height());
    return std::min({PictureScale, std::sqrt(MaxPixels / area), MaxSide / std::max(1.0, side)});
}

// Rounded up, and at least 1 by 1 even for empty or negative sizes.
QSize pixelsFor(const QSizeF& size, double scale)
{
    return {std::max(1, int(std::ceil(std::max(0.0, size.width()) * scale))), std::max(1, int(std::ceil(std::max(0.0, size.height()) * scale)))};
}

} // namespace

// Twelve colours, repeating: index 12 gets the first again, 13 the second.
QColor paletteColor(std::size_t index)
{
    static const QRgb colors[] = {0x3366CC, 0xDC3912, 0xFF9900, 0x109618, 0x990099, 0x0099C6,
                                  0xDD4477, 0x66AA00, 0xB82E2E, 0x316395, 0x994499, 0x22AA99};
    return QColor::fromRgb(colors[index % std::size(colors)]);
}

void paintChart(QPainter& p, const QRectF& whole, const Chart& chart)
{
    p.save();
    // IntersectClip keeps any clip the caller set; save and restore keep this state from reaching
    // the caller.
    p.setClipRect(whole, Qt::IntersectClip);
    p.fillRect(whole, chart.background.isValid() ? chart.background : QColor(Qt::white));
    QRectF area = whole.adjusted(Margin, Margin, -Margin, -Margin);
    if (!chart.title.isEmpty()) {
        const QFont font = titleFont();
        const QFontMetricsF fm(font);
        // Each title line takes one line of the title font; the rest starts 4 units below them.
        const double height = fm.height() * double(chart.title.size());
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), area.top(), area.width(), height), Qt::AlignHCenter | Qt::AlignTop, chart.title.join(u'\n'));
        area.setTop(area.top() + height + 4);
    }
    if (chart.legendVisible)
        area = paintLegend(p, area, legendEntries(chart));
    // An area of 8 units or less after title and legend gets no plot.
    if (area.width() > 8 && area.height() > 8) {
        if (isPie(chart))
            paintPie(p, area, chart.series.front());
        else
            paintAxes(p, area, chart);
    }
    p.restore();
}

QImage chartPicture(const Chart& chart, const QSizeF& size)
{
    const double scale = scaleFor(size);
    QImage image(pixelsFor(size, scale), QImage::Format_RGB32);
    // A null image, when the pixels cannot be allocated, is returned as it is.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // The stored resolution lets the image print at its size in page units: scale 2 gives 192 dpi,
    // about 7559 dots per metre.
    image.setDotsPerMeterX(int(std::lround(96 * scale / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paintChart(p, QRectF(QPointF(0, 0), size), chart);
    return image;
}

QImage emptyChartPicture(const QSizeF& size)
{
    const double scale = scaleFor(size);
    QImage image(pixelsFor(size, scale), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter p(&image);
    // Without a scaled painter the pen is scale pixels wide, one page unit; inset by half the pen,
    // the frame's stroke lies wholly inside the image.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), scale));
    p.drawRect(QRectF(image.rect()).adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2));
    return image;
}

} // namespace rpt::chart
