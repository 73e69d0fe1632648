/*
 * Reads a report chart object's settings into a Chart. The PropData extra holds hexadecimal text
 * of a binary property stream. Its Chart property is itself a binary component carrying the
 * chart's own properties and one child per series. Title, legend and background come from that
 * component. Each child of a known series class becomes a Series and is paired by position with an
 * entry of SeriesData, whose attributes name its data source. Fixed data is parsed from
 * semicolon-separated X and Y texts and then sorted and cut to a top N. Failures return nothing
 * and set error, while skipped series and unread data only add warnings.
 */
#include "chart.h"

#include "report/delphibinary.h"
#include "report/delphicolor.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rpt::chart {

namespace bin = delphibinary;

namespace {

// Matches the series class name against the fixed list, ignoring letter case; any other class
// yields nothing.
std::optional<SeriesKind> seriesKind(const QString& className)
{
    static const struct {
        const char* name;
        SeriesKind kind;
    } kinds[] = {
        {"TBarSeries", SeriesKind::Bar},
        {"THorizBarSeries", SeriesKind::HorizontalBar},
        {"TLineSeries", SeriesKind::Line},
        {"TFastLineSeries", SeriesKind::FastLine},
        {"TAreaSeries", SeriesKind::Area},
        {"TPointSeries", SeriesKind::Point},
        {"TPieSeries", SeriesKind::Pie},
    };
    for (const auto& k : kinds)
        if (className.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

// A colour is given either as an integer or as a named identifier; anything else gives an invalid
// QColor, which callers treat as "not set".
QColor colorOf(const bin::Value* v)
{
    if (!v)
        return {};
    if (v->type == bin::Value::Type::Integer)
        return delphicolor::fromValue(v->integer);
    QColor c;
    if (v->type == bin::Value::Type::Identifier && delphicolor::fromName(v->text, &c))
        return c;
    return {};
}

// Only a Boolean value counts; a missing value or one of another type gives the caller's default,
// which differs per series kind.
bool boolOf(const bin::Value* v, bool otherwise)
{
    return v && v->type == bin::Value::Type::Boolean ? v->integer != 0 : otherwise;
}

QString textOf(const bin::Value* v)
{
    return v && (v->type == bin::Value::Type::String || v->type == bin::Value::Type::Identifier) ? v->text : QString();
}

// The attributes of one series' data description: ` DataType="dtDBData" XSource="..."`.
QHash<QString, QString> attributes(const QString& text)
{
    // Wraps the text in a placeholder element so QXmlStreamReader parses it as attributes. Names
    // are lower-cased, so lookups ignore case. Malformed text ends the loop, leaving out whatever
    // could not be read.
    QHash<QString, QString> out;
    QXmlStreamReader xml(QStringLiteral("<s %1/>").arg(text));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            for (const QXmlStreamAttribute& a : xml.attributes())
                out.insert(a.name().toString().toLower(), a.value().toString());
    return out;
}

void applyData(Series& s, const QString& text)
{
    const QHash<QString, QString> a = attributes(text);
    s.dataType = a.value(QStringLiteral("datatype"));
    s.dataSet = a.value(QStringLiteral("dataset"));
    s.dataSetName = a.value(QStringLiteral("datasetname"));
    s.xSource = a.value(QStringLiteral("xsource"));
    s.ySource = a.value(QStringLiteral("ysource"));
    s.sortOrder = a.value(QStringLiteral("sortorder"));
    // A negative or unparsable topn becomes 0, which means no cut.
    s.topN = std::max(0, a.value(QStringLiteral("topn")).toInt());
    s.topNCaption = a.value(QStringLiteral("topncaption"));
    // The data kind is chosen ignoring case: "dtdbdata" gives DataSet, "dtfixeddata" gives Fixed,
    // and anything else, including an empty value, gives Other.
    const QString type = s.dataType.toLower();
    if (type == QLatin1String("dtdbdata"))
        s.data = DataKind::DataSet;
    else if (type == QLatin1String("dtfixeddata"))
        s.data = DataKind::Fixed;
    else
        s.data = DataKind::Other;
}

} // namespace

bool isChart(const Object& o)
{
    // A chart is recognized only among objects of unknown kind, by class name, ignoring case.
    return o.kind == ObjectKind::Unknown && o.className.compare(QLatin1String("TfrxChartView"), Qt::CaseInsensitive) == 0;
}

std::optional<Chart> readChart(const Object& o, QString* error, QStringList* warnings)
{
    const RawProperty* propData = o.extras.find(QStringLiteral("PropData"));
    const QByteArray hex = propData ? propData->text.trimmed().toLatin1() : QByteArray();
    // Stores the reason when error is given and returns the empty optional, so each check below
    // can return through it.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (hex.isEmpty())
        return fail(QCoreApplication::translate("rpt::Chart", "it has no chart settings"));
    const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    // The text is checked before fromHex, because QByteArray::fromHex silently skips characters
    // that are not hexadecimal.
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), isHex))
        return fail(QCoreApplication::translate("rpt::Chart", "its settings are not hexadecimal"));
    QString why;
    const std::optional<std::vector<bin::Property>> props = bin::readProperties(QByteArray::fromHex(hex), &why);
    if (!props)
        return fail(why);
    const bin::Value* chartData = bin::find(*props, QStringLiteral("Chart"));
    if (!chartData || chartData->type != bin::Value::Type::Binary)
        return fail(QCoreApplication::translate("rpt::Chart", "its settings hold no chart"));
    const std::optional<bin::Component> component = bin::readComponent(chartData->bytes, &why);
    if (!component)
        return fail(why);

    Chart chart;
    const std::vector<bin::Property>& cp = component->properties;
    if (const bin::Value* t = bin::find(cp, QStringLiteral("Title.Text.Strings")); t && t->type == bin::Value::Type::List)
        for (const bin::Value& line : t->list)
            chart.title.append(line.text);
    // An invisible title is cleared even when it has text.
    if (!boolOf(bin::find(cp, QStringLiteral("Title.Visible")), true))
        chart.title.clear();
    chart.legendVisible = boolOf(bin::find(cp, QStringLiteral("Legend.Visible")), true);
    if (const QColor back = colorOf(bin::find(cp, QStringLiteral("Color"))); back.isValid())
        chart.background = back;

    // Each SeriesData entry is either a text or a list whose first item holds the text.
    std::vector<QString> dataTexts;
    if (const bin::Value* d = bin::find(*props, QStringLiteral("SeriesData")); d && d->type == bin::Value::Type::List)
        for (const bin::Value& item : d->list) // a text per series, or a list holding it
            dataTexts.push_back(item.type == bin::Value::Type::List && !item.list.empty() ? item.list.front().text : item.text);

    std::size_t index = 0;
    for (const bin::Component& child : component->children) {
        // The index advances for every child, including skipped ones, so the SeriesData entries
        // stay aligned with the component's children. A series without a matching entry does not
        // run applyData.
        const std::size_t dataIndex = index++;
        const std::optional<SeriesKind> kind = seriesKind(child.className);
        if (!kind) {
            if (warnings)
                warnings->append(QCoreApplication::translate("rpt::Chart", "Chart '%1': the series '%2' of kind %3 is left out")
                                     .arg(o.name, child.name, child.className));
            continue;
        }
        Series s;
        s.kind = *kind;
        s.name = child.name;
        const std::vector<bin::Property>& sp = child.properties;
        s.title = textOf(bin::find(sp, QStringLiteral("Title")));
        s.color = colorOf(bin::find(sp, QStringLiteral("SeriesColor")));
        // Colouring each point defaults to true only for pie series, and marks default to visible
        // for bar, horizontal bar and pie series.
        s.colorEachPoint = boolOf(bin::find(sp, QStringLiteral("ColorEachPoint")), s.kind == SeriesKind::Pie);
        const bool marksByDefault = s.kind == SeriesKind::Bar || s.kind == SeriesKind::HorizontalBar || s.kind == SeriesKind::Pie;
        s.marksVisible = boolOf(bin::find(sp, QStringLiteral("Marks.Visible")), marksByDefault);
        if (dataIndex < dataTexts.size())
            applyData(s, dataTexts[dataIndex]);
        // Fixed points are read here. Dataset-bound series are left empty with no warning, and any
        // other data type adds a warning naming the type, or "-" when there is none.
        if (s.data == DataKind::Fixed)
            readFixedPoints(s);
        else if (s.data == DataKind::Other && warnings)
            warnings->append(QCoreApplication::translate("rpt::Chart", "Chart '%1': the data of series '%2' (%3) is not read; the series stays empty")
                                 .arg(o.name, s.name, s.dataType.isEmpty() ? QStringLiteral("-") : s.dataType));
        chart.series.push_back(std::move(s));
    }
    return chart;
}

// NaN and infinities become 0, and finite values are clamped to ±1e15; for example, 3e20 becomes
// 1e15.
double pointValue(double v)
{
    constexpr double limit = 1e15;
    return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0;
}

void readFixedPoints(Series& series)
{
    // X keeps empty parts but Y drops them, so labels pair by position with the remaining Y
    // values. For example, X "a;b;c" with Y "1;;2" gives a = 1 and b = 2.
    const QStringList xs = series.xSource.split(u';');
    const QStringList ys = series.ySource.split(u';', Qt::SkipEmptyParts);
    series.labels.clear();
    series.values.clear();
    for (qsizetype i = 0; i < ys.size(); ++i) {
        QString y = ys[i].trimmed();
        // A comma is read as the decimal point, so "1,5" gives 1.5; an unparsable Y value becomes
        // 0.
        y.replace(u',', u'.');
        bool ok = false;
        const double v = y.toDouble(&ok);
        series.labels.append(i < xs.size() ? xs[i].trimmed() : QString());
        series.values.push_back(ok ? pointValue(v) : 0);
    }
    arrangePoints(series);
}

void arrangePoints(Series& series)
{
    const QString order = series.sortOrder.toLower();
    const bool ascending = order == QLatin1String("soascending");
    const bool descending = order == QLatin1String("sodescending");
    // Without a recognized sort order and without a top N, the points stay as read.
    if (!ascending && !descending && series.topN <= 0)
        return;
    std::vector<std::size_t> index(series.values.size());
    std::iota(index.begin(), index.end(), std::size_t(0));
    std::vector<std::size_t> kept = index;
    // The values are stable-sorted in descending order, the first topN are kept, and then the kept
    // indices are sorted to restore the original order. For example, values {5, 9, 1, 7} with topN
    // 2 keep indices 1 and 3, giving 9 and 7.
    if (series.topN > 0 && std::size_t(series.topN) < index.size()) {
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) { return series.values[a] > series.values[b]; });
        kept.resize(std::size_t(series.topN));
        std::sort(kept.begin(), kept.end());
    }
    // A stable sort, so equal values keep their original order.
    if (ascending || descending)
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
            return ascending ? series.values[a] < series.values[b] : series.values[a] > series.values[b];
        });
    QStringList labels;
    std::vector<double> values;
    std::vector<bool> taken(index.size(), false);
    for (std::size_t i : kept) {
        labels.append(series.labels.value(qsizetype(i)));
        values.push_back(series.values[i]);
        taken[i] = true;
    }
    // The remainder point sums every value that was cut (6 in the example above). It is labelled
    // with topNCaption or a translated "Other" and is appended after any sorting.
    if (kept.size() < index.size()) {
        double rest = 0;
        for (std::size_t i : index)
            if (!taken[i])
                rest += series.values[i];
        labels.append(series.topNCaption.isEmpty() ? QCoreApplication::translate("rpt::Chart", "Other") : series.topNCaption);
        values.push_back(rest);
    }
    series.labels = labels;
    series.values = std::move(values);
}

} // namespace rpt::chart
