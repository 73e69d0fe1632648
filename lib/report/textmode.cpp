/*
 * Lays a text-mode report out in page units before preparation and drawing. For a .prt template,
 * page sizes come from the stated column and line counts, and band heights and object rectangles
 * are scaled from characters and lines to pixels. For every text-mode report, each text object on
 * a band or on the page takes a monospace pixel font, no word wrap and zero gaps.
 */
#include "report/textmode.h"

#include "report/units.h"

namespace rpt {

namespace {

// Liberation Mono (Courier New's stand-in) advances 0.6 of its size, so 16 pixels give the
// grid's 9.6.
void useGridFont(Object& o)
{
    o.font.family = QStringLiteral("Courier New");
    o.font.unit = FontUnit::Pixel;
    o.font.size = textmode::characterWidth / 0.6;
    o.wordWrap = false;
    o.extras.properties.append(RawProperty{QStringLiteral("GapX"), QStringLiteral("0"), true});
    o.extras.properties.append(RawProperty{QStringLiteral("GapY"), QStringLiteral("0"), true});
}

// A positive whole count stated on the page, trimmed first; a missing, unreadable, zero or
// negative value gives the fallback, so " 132 " gives 132 and "0" gives 80.
int statedInt(const Extras& extras, const QString& name, int fallback)
{
    const RawProperty* p = extras.find(name);
    bool ok = false;
    const int v = p ? p->text.trimmed().toInt(&ok) : 0;
    return ok && v > 0 ? v : fallback;
}

} // namespace

Report characterGridLayout(const Report& report)
{
    // A report not in text mode is returned as it is, with no copy changed.
    if (!report.textMode)
        return report;
    Report out = report;
    const bool inCharacters = report.format == TemplateFormat::Prt;
    for (Page& page : out.pages) {
        if (inCharacters) {
            // A text page is as wide as its columns and as long as its lines, with 5 mm around.
            const double margin = units::mmToPx(5);
            page.margins = {margin, margin, margin, margin};
            // With the defaults, 80 columns × 9.6 = 768 plus two 5 mm margins of about 18.9 px
            // gives about 805.8 px; 66 lines × 17 = 1122 plus margins gives about 1159.8 px, so
            // the page is portrait.
            page.width = statedInt(page.extras, QStringLiteral("ColNum"), 80) * textmode::characterWidth + 2 * margin;
            page.height = statedInt(page.extras, QStringLiteral("LineNum"), 66) * textmode::lineHeight + 2 * margin;
            page.orientation = page.width > page.height ? Orientation::Landscape : Orientation::Portrait;
        }
        for (Band& band : page.bands) {
            // Only .prt positions count characters and lines; other formats already hold pixels,
            // so their geometry stays and only their fonts change.
            if (inCharacters)
                band.height *= textmode::lineHeight;
            for (Object& o : band.objects) {
                if (inCharacters)
                    o.rect = QRectF(o.rect.left() * textmode::characterWidth, o.rect.top() * textmode::lineHeight,
                                    o.rect.width() * textmode::characterWidth, o.rect.height() * textmode::lineHeight);
                if (o.kind == ObjectKind::Text)
                    useGridFont(o);
            }
        }
        for (Object& o : page.objects)
            if (o.kind == ObjectKind::Text)
                useGridFont(o);
    }
    return out;
}

} // namespace rpt
