#pragma once

// Conditional highlight of a text object (.fr3 "Highlight.*"): while its condition is true,
// the object prints in the highlight's font and fill, or not at all when the highlight hides
// it.

#include "report/model.h"

#include <optional>

namespace rpt {

struct Highlight {
    QString condition; // expression, without brackets
    bool applyFont = true;
    bool applyFill = true;
    bool visible = true; // false: the object is not printed while the condition holds
    Font font;           // the object's font with what the highlight states
    QColor fill;         // invalid: the object's own fill
};

// The highlight a text object states, if it states a condition.
std::optional<Highlight> highlightOf(const Object& o);

// The object as it prints while its highlight is on.
Object highlighted(const Object& o, const Highlight& h);

} // namespace rpt
