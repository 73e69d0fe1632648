#pragma once

// Text a codec keeps as written (an element or a property it does not model) is stored without
// the indentation of its continuation lines, and gets the writer's indentation back on saving,
// so that it follows its parent wherever the parent moves in the file.

#include <QString>

namespace rpt {

// Removes up to `indent` leading blanks from every line after the first.
QString dedent(const QString& text, int indent);

// Indents every line of `text` after the first by `indent` blanks.
QString reindent(const QString& text, int indent);

} // namespace rpt
