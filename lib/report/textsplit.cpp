#include "textsplit.h"

#include "report/renderfont.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace rpt {

qsizetype linesFitting(const Font& font, const QString& text, double wrapWidth, double height)
{
    // Where a line may end: after a line end, and where a wrapped line may break.
    std::vector<qsizetype> ends;
    if (wrapWidth > 0) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
            ends.push_back(at);
    } else {
        for (qsizetype at = 0; at < text.size(); ++at)
            if (text[at] == u'\n')
                ends.push_back(at + 1);
    }
    if (ends.empty() || ends.back() != text.size())
        ends.push_back(text.size());
    // The height of the text up to an end grows with the end: the last one that fits is where a
    // line ends (the next break opportunity starts the line that does not fit).
    std::size_t fit = 0; // ends[fit - 1] fits
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (measureText(font, linesBefore(text, ends[mid]), wrapWidth).height() <= height + 0.01) {
            fit = mid + 1;
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return fit == 0 ? 0 : ends[fit - 1];
}

QString linesBefore(const QString& text, qsizetype end)
{
    QString lines = text.left(end);
    while (!lines.isEmpty() && (lines.back() == u'\n' || lines.back() == u'\r'))
        lines.chop(1);
    return lines;
}

} // namespace rpt
