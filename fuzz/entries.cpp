/*
 * Holds the fuzz targets' entry functions: two template round trips, an expression and format run,
 * and a filter run, each fed raw bytes. Input refused with the expected exception is accepted. A
 * broken property goes through finding, which prints and aborts so that the input is recorded.
 * Expressions are evaluated against a one-row scope and a list of edge-case values, and filters
 * are matched against three rows of eight field types. entryNamed maps target names to these
 * functions for both the libFuzzer target and the regression driver.
 */
#include "entries.h"

#include "modeldiff.h"

#include <dataset/currency.h>
#include <dataset/error.h>
#include <dataset/filter.h>
#include <dataset/storage.h>
#include <report/chart.h>
#include <report/codec.h>
#include <report/datainterface.h>
#include <report/displayformat.h>
#include <report/expression.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace fuzz {

namespace {

[[noreturn]] void finding(const char* what, const QString& detail)
{
    std::fprintf(stderr, "FINDING: %s: %s\n", what, detail.toLocal8Bit().constData());
    // It aborts rather than throws, so both libFuzzer and the regression driver stop on the input
    // that broke the property.
    std::abort();
}

QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The settings of every chart are read: damaged ones are refused with a message.
void readCharts(const rpt::Report& report)
{
    for (const rpt::Page& page : report.pages)
        for (const rpt::Band& band : page.bands)
            for (const rpt::Object& o : band.objects)
                if (rpt::chart::isChart(o)) {
                    QString error;
                    QStringList warnings;
                    // A refused chart must say why; warnings are collected but not checked.
                    if (!rpt::chart::readChart(o, &error, &warnings) && error.isEmpty())
                        finding("a chart was refused without a message", o.name);
                }
}

void roundTrip(rpt::TemplateFormat format, const std::uint8_t* data, std::size_t size)
{
    // Templates are refused above their size limit before they are read.
    if (qint64(size) > rpt::MaxTemplateFileSize)
        return;
    const rpt::Codec& codec = rpt::codecFor(format);
    const QString name = format == rpt::TemplateFormat::Prt ? QStringLiteral("fuzz.prt") : QStringLiteral("fuzz.fr3");
    rpt::Report first;
    try {
        // Only TemplateError counts as a clean refusal; any other exception escapes and stops the
        // run.
        first = codec.read(bytesOf(data, size), name);
    } catch (const rpt::TemplateError&) {
        return; // refused with a message: fine
    }
    readCharts(first);
    const QByteArray saved = codec.write(first);
    rpt::Report second;
    try {
        // The bytes being reread were written by the codec from a model it had loaded, so this
        // read must succeed.
        second = codec.read(saved, name);
    } catch (const rpt::TemplateError& e) {
        finding("a saved template does not load again", e.message());
    }
    const QString difference = rpt::test::modelDifference(rpt::test::semantic(first), rpt::test::semantic(second));
    if (!difference.isEmpty())
        finding("the model changed over save and load", difference);
    const QByteArray again = codec.write(second);
    // The second save must match the first byte for byte, not only in model.
    if (again != saved) {
        qsizetype at = 0;
        // at ends at the first differing byte, or at the shorter length. The message shows up to
        // 400 bytes of each save, starting 200 before it; for a difference at byte 50, it starts
        // at byte 0.
        while (at < saved.size() && at < again.size() && saved[at] == again[at])
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 200);
        finding("saving the reloaded model gave other bytes",
                QStringLiteral("at byte %1:\nfirst save: %2\nsecond save: %3")
                    .arg(at)
                    .arg(QString::fromUtf8(saved.mid(from, 400)), QString::fromUtf8(again.mid(from, 400))));
    }
}

// A scope with one row of each kind of value, a variable and the page numbers.
class Scope : public rpt::EvalScope {
public:
    // The one row holds text, an integer, money as text, a date-time, a null and a huge double.
    // Both registered names point at the same data set, and first() places it on its row.
    Scope()
        : m_data(QStringList{u"Text"_s, u"Number"_s, u"Money"_s, u"Date"_s, u"Empty"_s, u"Huge"_s},
                 QList<QVariantList>{{QStringLiteral("Cluj"), 412, QStringLiteral("185.5"),
                                      QDateTime(QDate(2008, 3, 5), QTime(7, 30)), QVariant(), 1e300}})
    {
        m_registry.add(QStringLiteral("dm.adoCar"), &m_data);
        m_registry.add(QStringLiteral("Curse"), &m_data);
        m_data.first();
    }
    rpt::DataSet* findDataSet(const QString& name) const override { return m_registry.find(name); }
    std::optional<rpt::Value> variable(const QString& name) const override
    {
        // Only "operator", in any letter case, is a known variable.
        if (name.compare(QLatin1String("operator"), Qt::CaseInsensitive) == 0)
            return rpt::Value::text(QStringLiteral("Ion"));
        return std::nullopt;
    }
    std::optional<rpt::Value> systemValue(const QString& n) const override
    {
        if (n == QLatin1String("page") || n == QLatin1String("line"))
            return rpt::Value::integer(2);
        if (n == QLatin1String("date") || n == QLatin1String("now"))
            return rpt::Value::date(QDate(2026, 3, 5));
        return std::nullopt;
    }
    // Every aggregate returns the smallest 64-bit value as a decimal.
    rpt::Value aggregate(const rpt::AggregateCall&) override { return rpt::Value::decimal(std::numeric_limits<qint64>::min()); }

private:
    rpt::MemoryDataSet m_data;
    rpt::DataRegistry m_registry;
};

const QList<rpt::Value>& sampleValues()
{
    // The values cover null, the 64-bit bounds, a huge real and a NaN, text with a comma decimal,
    // non-numeric text, a valid and an invalid date-time, and a boolean.
    static const QList<rpt::Value> values{
        rpt::Value(),
        rpt::Value::integer(std::numeric_limits<qint64>::min()),
        rpt::Value::integer(std::numeric_limits<qint64>::max()),
        rpt::Value::decimal(std::numeric_limits<qint64>::min()),
        rpt::Value::real(1e300),
        rpt::Value::real(-1e20),
        rpt::Value::real(std::nan("")),
        rpt::Value::real(-0.5),
        rpt::Value::text(QStringLiteral("1234,56")),
        rpt::Value::text(QStringLiteral("abc")),
        rpt::Value::dateTime(QDateTime(QDate(2008, 3, 5), QTime(23, 59, 59))),
        rpt::Value::dateTime(QDateTime()),
        rpt::Value::boolean(true),
    };
    return values;
}

} // namespace

void prtRoundTrip(const std::uint8_t* data, std::size_t size) { roundTrip(rpt::TemplateFormat::Prt, data, size); }
void fr3RoundTrip(const std::uint8_t* data, std::size_t size) { roundTrip(rpt::TemplateFormat::Fr3, data, size); }

void expression(const std::uint8_t* data, std::size_t size)
{
    // The first line is also used as a format string; the whole input is the object's text.
    const QString text = QString::fromUtf8(bytesOf(data, size));
    // The format is the first line only, cut to 200 characters.
    const QString format = text.section(u'\n', 0, 0).left(200);
    Scope scope;
    // Only ExpressionError and DataError count as refusals; any other exception escapes the
    // target.
    try {
        const rpt::TextTemplate compiled = rpt::TextTemplate::compile(text);
        // The text is evaluated twice: once plain, and once with each value passed through the
        // numeric display format using a comma separator.
        compiled.evaluate(scope);
        compiled.evaluate(scope, [&](const rpt::Value& v) {
            return rpt::applyDisplayFormat(rpt::FormatKind::Numeric, format, u',', v);
        });
    } catch (const rpt::ExpressionError&) {
    } catch (const rpt::DataError&) {
    }
    // Each sample value goes through the mask, every display kind with a dot separator, and the
    // printf format with a comma. The results are discarded; only a crash or abort matters.
    for (const rpt::Value& v : sampleValues()) {
        rpt::applyMask(format, v);
        for (rpt::FormatKind kind : {rpt::FormatKind::Numeric, rpt::FormatKind::DateTime, rpt::FormatKind::Boolean,
                                     rpt::FormatKind::Text})
            rpt::applyDisplayFormat(kind, format, u'.', v);
        rpt::formatPrintf(format, v, u',');
    }
}

void filter(const std::uint8_t* data, std::size_t size)
{
    using ds::FieldType;
    // There is one field per type under test. The resolver returns a field's position in this
    // list, and the rows below follow the same order.
    static const QList<QPair<QString, FieldType>> fields{
        {QStringLiteral("id"), FieldType::AutoInc}, {QStringLiteral("code"), FieldType::Text}, {QStringLiteral("small"), FieldType::SmallInt}, {QStringLiteral("active"), FieldType::Boolean}, {QStringLiteral("born"), FieldType::DateTime}, {QStringLiteral("amount"), FieldType::Currency}, {QStringLiteral("ratio"), FieldType::Float}, {QStringLiteral("note"), FieldType::Memo}};
    const QString text = QString::fromUtf8(bytesOf(data, size));
    std::unique_ptr<ds::filter::Filter> parsed;
    try {
        // Names resolve case-insensitively; an unknown name gives nullopt.
        parsed = std::make_unique<ds::filter::Filter>(text, [](const QString& name) -> std::optional<ds::filter::FieldRef> {
            for (int i = 0; i < fields.size(); ++i)
                if (fields[i].first.compare(name, Qt::CaseInsensitive) == 0)
                    return ds::filter::FieldRef{i, fields[i].second};
            return std::nullopt;
        });
    } catch (const ds::Error&) {
        // A filter that does not parse throws ds::Error and ends this input.
        return;
    }
    // The rows are one ordinary row, one of extremes (smallest small integer, year 1, a large
    // negative double, empty texts) and one row of all nulls.
    const QList<QVariantList> rows{
        {1, QStringLiteral("AB12"), 3, true, QDateTime(QDate(2008, 3, 5), QTime(0, 0)), QStringLiteral("10.5"), 0.25,
         QStringLiteral("lung")},
        {2, QString(), -32768, false, QDateTime(QDate(1, 1, 1), QTime(0, 0)), QStringLiteral("-922337203685477.5808"),
         -1e300, QString()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}};
    for (const QVariantList& row : rows) {
        QList<QVariant> held;
        for (int i = 0; i < fields.size(); ++i) {
            ds::FieldDef def;
            def.name = fields[i].first;
            def.type = fields[i].second;
            def.size = 50;
            try {
                // A value toHeld cannot convert is held as null, so matching still runs on the
                // whole row.
                held.append(ds::storage::toHeld(def, row[i]));
            } catch (const ds::Error&) {
                held.append(QVariant());
            }
        }
        // The match result is not checked; matching only has to complete.
        parsed->matches(held);
    }
}

Entry entryNamed(const char* name)
{
    struct Named {
        const char* name;
        Entry entry;
    };
    static const Named entries[] = {
        {"prt", prtRoundTrip}, {"fr3", fr3RoundTrip}, {"expression", expression}, {"filter", filter}};
    // The names are searched in order by exact, case-sensitive comparison.
    for (const Named& n : entries)
        if (std::strcmp(n.name, name) == 0)
            return n.entry;
    return nullptr;
}

} // namespace fuzz
