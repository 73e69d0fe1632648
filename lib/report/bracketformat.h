#pragma once

// A display format written inside the brackets of an expression, after the expression and a
// '#': "[<Sum> #n%2,2n]", "[<Date> #ddd.mm.yyyy]", "[<No> #n#000]", "[<Paid> #bNu,Da]". The
// letter after the '#' names the kind (n number, d date and time, b yes/no), the rest is the
// format string. A ',' in place of the point of a printf format ("%2,2n") asks for the comma
// as decimal separator.

#include "report/displayformat.h"

#include <QString>

#include <optional>

namespace rpt {

struct BracketFormat {
    QString expression; // the bracket's text before the format
    FormatKind kind = FormatKind::Text;
    QString format;     // the format string as the display format reads it
    QChar decimalSeparator = u'.';
};

// Splits the text inside one pair of brackets; nothing when it carries no format. A '#' inside
// quotes or a name ("Page#") does not start a format.
std::optional<BracketFormat> splitBracketFormat(const QString& body);

} // namespace rpt
