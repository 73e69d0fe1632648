#pragma once

// Texts with the few HTML tags report templates put in them: <b>, <i>, <u>, <s>, <sub>, <sup>,
// <font color=... face=... size=...>, <br>, and the entities &lt; &gt; &amp; &quot; &nbsp; and
// &#nnn;. Anything else between '<' and '>' is dropped; text is never lost.

#include <QList>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace rpt {

struct StyledText {
    QString plain;                              // the text without its tags, lines joined by '\n'
    QList<QTextLayout::FormatRange> formats;    // the tags' formats over `plain`
};

StyledText parseHtmlText(const QString& text);

// Whether a text holds a tag the parser knows (a text with a lone '<' is drawn as written).
bool hasHtmlTags(const QString& text);

// Draws a tagged text in `rect` (page units) with `font` and `color` as its base, aligned by
// `alignment` (Qt flags, Qt::TextWordWrap to wrap).
void drawHtmlText(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, int alignment,
                  const QString& text);

} // namespace rpt
