/*
 * Turns FilterCondition lists into a filter expression: each condition becomes a bracketed field
 * name, a comparison and a literal checked against the field's type, and parts are joined by "and"
 * or "or" in list order. A value that does not fit its field throws ds::Error with a translated
 * message, as does an unknown field name.
 */
#include "filterexpression.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "dataset/field.h"
#include "dataset/shortdate.h"

#include <QCoreApplication>

namespace dw {
namespace {

QString quoted(const QString& text)
{
    QString inner = text;
    // Single quotes are doubled inside the literal: O'Hara becomes 'O''Hara'.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

ds::Error badValue(const ds::Field& field, const QString& value)
{
    return ds::Error(QCoreApplication::translate("dw::FilterExpression", "The value '%1' does not suit the field %2.").arg(value, field.displayLabel()));
}

QString literal(const ds::Field& field, const QString& value)
{
    // Trimmed for parsing, but the error message and the text case use the value as given.
    const QString v = value.trimmed();
    switch (field.type()) {
    case ds::FieldType::AutoInc:
    case ds::FieldType::Integer:
    case ds::FieldType::SmallInt: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw badValue(field, value);
        // Reprinted from the parsed number, so " 042 " becomes 42 and text like "4x" throws.
        return QString::number(n);
    }
    case ds::FieldType::Currency:
    case ds::FieldType::Float: {
        bool ok = false;
        // A decimal comma is accepted by turning it into a point before parsing.
        const double n = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            throw badValue(field, value);
        QString text = QString::number(n, 'f', 10);   // never an exponent
        // Trailing zeros are cut, then a bare point: 3,50 gives "3.5000000000" then "3.5", and 2
        // gives "2". The point always present in fixed notation stops the cut, so 1000 stays 1000.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case ds::FieldType::DateTime: {
        const QDate date = ds::shortdate::fromText(v);
        if (!date.isValid())
            throw badValue(field, value);
        // The parsed date is rewritten by shortdate::toText between '#' marks, so the expression
        // gets toText's form, not the text as typed.
        return QLatin1Char('#') + ds::shortdate::toText(date) + QLatin1Char('#');
    }
    case ds::FieldType::Boolean: {
        const QString lower = v.toLower();
        // Compared case-insensitively after trimming; any other word throws.
        if (lower == QLatin1String("true") || lower == QLatin1String("da") || lower == QLatin1String("1"))
            return QStringLiteral("true");
        if (lower == QLatin1String("false") || lower == QLatin1String("nu") || lower == QLatin1String("0"))
            return QStringLiteral("false");
        throw badValue(field, value);
    }
    case ds::FieldType::Text:
    case ds::FieldType::Memo:
        break;
    }
    return quoted(value);
}

QString comparison(FilterCondition::Op op)
{
    switch (op) {
    case FilterCondition::NotEqual: return QStringLiteral("<>");
    case FilterCondition::Less: return QStringLiteral("<");
    case FilterCondition::LessOrEqual: return QStringLiteral("<=");
    case FilterCondition::Greater: return QStringLiteral(">");
    case FilterCondition::GreaterOrEqual: return QStringLiteral(">=");
    // Equal and the three pattern ops map here; buildFilterExpression and filterOperatorText
    // handle the pattern ops before reaching this.
    default: return QStringLiteral("=");
    }
}

} // namespace

QString filterOperatorText(FilterCondition::Op op)
{
    switch (op) {
    case FilterCondition::Contains: return QCoreApplication::translate("dw::FilterExpression", "contains");
    case FilterCondition::StartsWith: return QCoreApplication::translate("dw::FilterExpression", "starts with");
    case FilterCondition::Like: return QCoreApplication::translate("dw::FilterExpression", "like");
    default: return comparison(op);
    }
}

QString buildFilterExpression(const ds::Dataset& dataset, const QList<FilterCondition>& conditions)
{
    QString expression;
    for (const FilterCondition& c : conditions) {
        const ds::Field* field = dataset.findField(c.field);
        if (!field)
            throw ds::Error(QCoreApplication::translate("dw::FilterExpression", "The field %1 does not exist.").arg(c.field));
        const QString name = QLatin1Char('[') + field->name() + QLatin1Char(']');
        QString part;
        switch (c.op) {
        case FilterCondition::Contains:
            // Pattern ops use '*' as wildcard and skip type checks: Contains "an" gives [Name]
            // like '*an*'.
            part = name + QStringLiteral(" like ") + quoted(QLatin1Char('*') + c.value + QLatin1Char('*'));
            break;
        case FilterCondition::StartsWith:
            part = name + QStringLiteral(" like ") + quoted(c.value + QLatin1Char('*'));
            break;
        case FilterCondition::Like:
            part = name + QStringLiteral(" like ") + quoted(c.value);
            break;
        default:
            part = name + QLatin1Char(' ') + comparison(c.op) + QLatin1Char(' ') + literal(*field, c.value);
            break;
        }
        if (!expression.isEmpty())
            expression += c.orWithPrevious ? QStringLiteral(" or ") : QStringLiteral(" and ");
        expression += part;
    }
    return expression;
}

} // namespace dw
