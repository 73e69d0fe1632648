/*
 * Turns a printable object into the source text its value is evaluated from; barcodes and check
 * boxes prefer a bracketed expression, then a bound field, then their own text or checked state.
 */
#include "report/objectvalue.h"

namespace rpt {

namespace {

QString boundField(const Object& o)
{
    // Unbound unless both data set and field are given; callers treat the empty result as no
    // binding.
    if (o.dataField.isEmpty() || o.dataSet.isEmpty())
        return {};
    return QStringLiteral("[%1.\"%2\"]").arg(o.dataSet, o.dataField);
}

} // namespace

bool printsValue(ObjectKind kind)
{
    return kind == ObjectKind::Text || kind == ObjectKind::Barcode || kind == ObjectKind::CheckBox;
}

QString valueSource(const Object& o)
{
    switch (o.kind) {
    case ObjectKind::Text:
        return o.text.isEmpty() ? boundField(o) : o.text;
    case ObjectKind::Barcode:
    case ObjectKind::CheckBox: {
        if (!o.expression.trimmed().isEmpty())
            return QLatin1Char('[') + o.expression.trimmed() + QLatin1Char(']');
        const QString field = boundField(o);
        if (!field.isEmpty())
            return field;
        if (o.kind == ObjectKind::Barcode)
            return o.text;
        return o.checked ? QStringLiteral("True") : QStringLiteral("False");
    }
    default:
        return {};
    }
}

} // namespace rpt
