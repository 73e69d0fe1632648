#pragma once

#include "field.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// Filter expressions, parsed and evaluated in memory against a dataset's rows.
//
//   expression := term { "or" term }
//   term       := factor { "and" factor }
//   factor     := "not" factor | "(" expression ")" | comparison
//   comparison := operand ( "=" | "<>" | "<" | ">" | "<=" | ">=" ) operand
//               | field [ "not" ] "like" pattern
//   operand    := field | 'text' | number | #date# | true | false
//   pattern    := 'text' | everything up to the end of the expression, unquoted
//
// Keywords and field names are read in any letter case; a field name may be written in
// [brackets]. In a pattern `*` (or `%`) stands for any run of characters, also none, and `?` for
// one character; `like` ignores letter case, and so do comparisons of texts. A #date# literal is
// written in the short date format, optionally with " hh:mm[:ss]"; compared with a date-time
// field it is the date-time at that moment (midnight when no time is given). An empty field
// value reads as its type's empty value: 0, "", the zero date-time, false.
namespace ds::filter {

struct FieldRef {
    int index = -1;
    FieldType type = FieldType::Text;
};
// Finds a field by name (any letter case); nothing when there is none.
using FieldResolver = std::function<std::optional<FieldRef>(const QString& name)>;

class Filter {
public:
    // Parses `text`; throws ds::Error naming the position (1-based) of the fault.
    Filter(const QString& text, const FieldResolver& resolve);
    ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    // Whether a row (stored-form values, one per field) satisfies the expression.
    bool matches(const QList<QVariant>& values) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace ds::filter
