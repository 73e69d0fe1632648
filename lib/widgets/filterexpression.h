#pragma once

#include <QList>
#include <QString>

namespace ds {
class Dataset;
}

namespace dw {

// One condition of a composed filter: field, comparison and the value as the user typed it.
struct FilterCondition {
    enum Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains, StartsWith, Like };
    QString field;
    Op op = Equal;
    QString value;
    bool orWithPrevious = false;   // joined to the conditions before it by "or" instead of "and"
};

// Operator shown to the user for `op` ("=", "<>", ..., "contine", "incepe cu", "like").
QString filterOperatorText(FilterCondition::Op op);

// The filter expression of the dataset layer meeting `conditions`: field names in brackets,
// texts quoted (a quote doubled), numbers with a point, dates between # signs in the short date
// format, true / false for booleans. Throws ds::Error naming the field when a value does not
// suit its field's type. An empty list gives an empty expression.
QString buildFilterExpression(const ds::Dataset& dataset, const QList<FilterCondition>& conditions);

} // namespace dw
