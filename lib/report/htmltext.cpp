/*
 * Parses the few inline HTML tags a report text may carry into plain text with format ranges, and
 * draws the result with QTextLayout. parseHtmlText walks the text once. It decodes entities and
 * keeps a stack of open tags whose formats merge into the current format. It flushes buffered text
 * as a range each time a tag changes that format. drawHtmlText lays the parsed text out line by
 * line, places the block vertically by hand and paints it clipped to its rectangle.
 */
#include "report/htmltext.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextCharFormat>

#include <vector>

namespace rpt {

namespace {

// Named colours a template may write in <font color=...>; anything else goes to QColor.
QColor colorOf(const QString& value)
{
    QString v = value.trimmed();
    // A Delphi-style prefix is dropped before the name goes to QColor, so "clRed" is read as
    // "Red". Text QColor cannot read gives an invalid colour.
    if (v.startsWith(QLatin1String("cl"), Qt::CaseInsensitive))
        v = v.mid(2);
    const QColor c = QColor::fromString(v);
    return c.isValid() ? c : QColor();
}

QString attribute(const QString& tag, const QString& name)
{
    // The value may be double-quoted, single-quoted or bare. The first group that took part holds
    // it: color='#FF0000' comes back from group 2 as #FF0000.
    const QRegularExpression re(name + QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    if (!m.hasMatch())
        return {};
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0)
            return m.captured(i);
    return {};
}

QString entity(const QString& name)
{
    const QString n = name.toLower();
    if (n == u"lt") return QStringLiteral("<");
    if (n == u"gt") return QStringLiteral(">");
    if (n == u"amp") return QStringLiteral("&");
    if (n == u"quot") return QStringLiteral("\"");
    if (n == u"apos") return QStringLiteral("'");
    if (n == u"nbsp") return QString(QChar(0xA0));
    // Numeric references accept decimal or hex: "#65" and "#x41" both give 'A'. Codes outside
    // 1..0x10FFFF, and unknown names, return empty, so the caller keeps the '&' as text.
    if (n.startsWith(u'#')) {
        bool ok = false;
        const uint code = n.startsWith(QLatin1String("#x")) ? n.mid(2).toUInt(&ok, 16) : n.mid(1).toUInt(&ok);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    return {};
}

const QRegularExpression& knownTag()
{
    // The pattern is compiled once and matches opening and closing forms. The \b stops "<bold>"
    // from counting as <b>.
    static const QRegularExpression re(QStringLiteral("<\\s*/?\\s*(b|i|u|s|strike|sub|sup|font|br)\\b[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

bool hasHtmlTags(const QString& text)
{
    return text.contains(u'<') && text.contains(knownTag());
}

StyledText parseHtmlText(const QString& text)
{
    StyledText out;
    std::vector<std::pair<QString, QTextCharFormat>> open; // tag name and the format it adds
    QTextCharFormat current;
    // All open formats are merged in opening order, so an inner tag overrides an outer one for the
    // same property.
    auto rebuild = [&] {
        current = QTextCharFormat();
        for (const auto& entry : open)
            current.merge(entry.second);
    };
    auto append = [&](const QString& piece) {
        if (piece.isEmpty())
            return;
        // Text with no active format is appended without a range.
        if (current.properties().isEmpty()) {
            out.plain += piece;
            return;
        }
        QTextLayout::FormatRange range;
        range.start = int(out.plain.size());
        range.length = int(piece.size());
        range.format = current;
        out.formats.append(range);
        out.plain += piece;
    };
    QString pending;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype semi = text.indexOf(u';', i);
            // The ';' must lie within 10 characters of the '&'. A longer or undecodable sequence
            // falls through, and its '&' is kept as an ordinary character.
            if (semi > i && semi - i <= 10) {
                const QString value = entity(text.mid(i + 1, semi - i - 1));
                if (!value.isEmpty()) {
                    pending += value;
                    i = semi;
                    continue;
                }
            }
        }
        if (c == u'<') {
            const qsizetype close = text.indexOf(u'>', i);
            // The match is anchored at the '<', so only a known tag that starts exactly here
            // counts. Any other '<' is kept as text.
            const auto m = knownTag().match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (close > i && m.hasMatch()) {
                // Buffered text is flushed before the format changes, so it keeps the format that
                // was active while it was read.
                append(pending);
                pending.clear();
                const QString tag = m.captured(0);
                const QString name = m.captured(1).toLower();
                // Blanks are skipped, so "< /b>" is read as a closing tag.
                const bool closing = tag.mid(1).trimmed().startsWith(u'/');
                // Both <br> and </br> add a line break and leave the tag stack unchanged.
                if (name == u"br") {
                    pending += u'\n';
                } else if (closing) {
                    // This removes the most recently opened tag of the same name. A closing tag
                    // that matches nothing leaves the stack as it was.
                    for (auto it = open.rbegin(); it != open.rend(); ++it)
                        if (it->first == name) {
                            // std::next(it).base() is the forward iterator to the same element the
                            // reverse iterator points at.
                            open.erase(std::next(it).base());
                            break;
                        }
                    rebuild();
                } else {
                    QTextCharFormat f;
                    if (name == u"b") f.setFontWeight(QFont::Bold);
                    else if (name == u"i") f.setFontItalic(true);
                    else if (name == u"u") f.setFontUnderline(true);
                    else if (name == u"s" || name == u"strike") f.setFontStrikeOut(true);
                    else if (name == u"sub") f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                    else if (name == u"sup") f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                    else if (name == u"font") {
                        if (const QColor color = colorOf(attribute(tag, QStringLiteral("color"))); color.isValid())
                            f.setForeground(color);
                        if (const QString face = attribute(tag, QStringLiteral("face")); !face.isEmpty())
                            f.setFontFamilies({face});
                    }
                    // Each opening tag is pushed, even one whose format stays empty (a <font> with
                    // no usable attribute), so that its closing tag has an entry to pop.
                    open.emplace_back(name, f);
                    rebuild();
                }
                // The loop's ++i then resumes just after the tag's '>'.
                i = m.capturedEnd(0) - 1;
                continue;
            }
        }
        pending += c;
    }
    append(pending);
    return out;
}

void drawHtmlText(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, int alignment,
                  const QString& text)
{
    const StyledText styled = parseHtmlText(text);
    QTextLayout layout(styled.plain, font, painter.device());
    // Only the horizontal flags go to the layout; vertical placement is done by hand after layout.
    QTextOption option(Qt::Alignment(alignment & Qt::AlignHorizontal_Mask));
    option.setWrapMode(alignment & Qt::TextWordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(styled.formats);
    layout.setCacheEnabled(true);
    double height = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Each line takes the full rectangle width and is stacked below the previous one. This
        // gives the block's total height.
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double top = rect.top();
    // For example, a 100 px rectangle holding 40 px of text starts 30 px lower when centred. Text
    // taller than the rectangle gives a negative offset, and the clip cuts it.
    if (alignment & Qt::AlignVCenter)
        top += (rect.height() - height) / 2;
    else if (alignment & Qt::AlignBottom)
        top += rect.height() - height;
    // save and restore keep the clip and pen from leaking to later drawing. Colours set by tags
    // override the base pen.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(color.isValid() ? color : QColor(Qt::black));
    layout.draw(&painter, QPointF(rect.left(), top));
    painter.restore();
}

} // namespace rpt
