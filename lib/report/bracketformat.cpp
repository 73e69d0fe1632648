/*
 * Finds the first '#' in a bracket's text that starts a format. Such a '#' is outside quotes, not
 * preceded by a name character, followed by n, d or b in either case, and has a non-empty
 * expression before it. Everything after the letter becomes the format. For numbers, a
 * printf-style comma decimal is rewritten to a point and the comma is recorded as the separator.
 */
#include "report/bracketformat.h"

#include <QRegularExpression>

namespace rpt {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

std::optional<FormatKind> kindOf(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case 'n': return FormatKind::Numeric;
    case 'd': return FormatKind::DateTime;
    case 'b': return FormatKind::Boolean;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<BracketFormat> splitBracketFormat(const QString& body)
{
    QChar quote;
    // The bound i + 1 < size leaves room for the kind letter, so a '#' at the very end is never
    // taken.
    for (int i = 0; i + 1 < body.size(); ++i) {
        const QChar c = body[i];
        // Inside quotes, characters are skipped until the same quote character closes them.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c != u'#' || (i > 0 && isNameChar(body[i - 1])))
            continue;
        const auto kind = kindOf(body[i + 1]);
        if (!kind || body.left(i).trimmed().isEmpty())
            continue;
        BracketFormat f;
        f.expression = body.left(i).trimmed();
        f.kind = *kind;
        f.format = body.mid(i + 2);
        if (f.kind == FormatKind::Numeric) {
            static const QRegularExpression commaPoint(QStringLiteral("%(-?\\d*),(\\d+)([a-zA-Z])"));
            if (f.format.contains(commaPoint)) {
                // Every match is rewritten; for example, "%2,2n" becomes "%2.2n" with
                // decimalSeparator ','.
                f.format.replace(commaPoint, QStringLiteral("%\\1.\\2\\3"));
                f.decimalSeparator = u',';
            }
        }
        return f;
    }
    return std::nullopt;
}

} // namespace rpt
