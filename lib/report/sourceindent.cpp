/*
 * Strips and restores the indentation of continuation lines in text kept verbatim; the first line
 * is never touched.
 */
#include "report/sourceindent.h"

#include <QStringList>

namespace rpt {

QString dedent(const QString& text, int indent)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {
        int n = 0;
        // Only spaces are removed, and a line with fewer leading blanks loses just those.
        while (n < indent && n < lines[i].size() && lines[i][n] == QLatin1Char(' '))
            ++n;
        lines[i].remove(0, n);
    }
    return lines.join(QLatin1Char('\n'));
}

QString reindent(const QString& text, int indent)
{
    // A single line has no continuation lines to indent.
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString pad(indent, QLatin1Char(' '));
    for (int i = 1; i < lines.size(); ++i)
        lines[i].prepend(pad);
    return lines.join(QLatin1Char('\n'));
}

} // namespace rpt
