/*
 * Reads the conditional highlight that a text object states through its .fr3 "Highlight."
 * properties, which are kept as raw text in the object's extras, and applies it to a copy of the
 * object. The helpers below turn those raw texts into integers, booleans and colours, and fall
 * back to a given default when a property is absent or does not parse. highlightOf starts from the
 * object's own font and overrides only what is stated; highlighted then swaps in that font and
 * fill. The visible flag is only read here and is not applied by highlighted.
 */
#include "report/highlight.h"

#include "report/delphicolor.h"

#include <cmath>

namespace rpt {

namespace {

const QString* stated(const Object& o, const char* name)
{
    // The lookup is case-insensitive, because Extras::find compares names that way.
    const RawProperty* p = o.extras.find(QLatin1String("Highlight.") + QLatin1String(name));
    return p ? &p->text : nullptr;
}

std::optional<qint64> statedInt(const Object& o, const char* name)
{
    const QString* s = stated(o, name);
    if (!s)
        return std::nullopt;
    bool ok = false;
    const qint64 v = s->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

bool statedBool(const Object& o, const char* name, bool fallback)
{
    const QString* s = stated(o, name);
    if (!s)
        return fallback;
    // A present value that reads anything other than "True" (ignoring case and blanks) counts as
    // false, not as the fallback.
    return s->trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QColor statedColor(const Object& o, const char* name, const QColor& fallback)
{
    // A number is tried first, as a Delphi colour value; only text that is not an integer is tried
    // as a colour name.
    if (auto v = statedInt(o, name))
        return delphicolor::fromValue(*v);
    if (const QString* s = stated(o, name)) {
        QColor c;
        if (delphicolor::fromName(s->trimmed(), &c))
            return c;
    }
    return fallback;
}

} // namespace

std::optional<Highlight> highlightOf(const Object& o)
{
    if (o.kind != ObjectKind::Text)
        return std::nullopt;
    const QString* condition = stated(o, "Condition");
    if (!condition || condition->trimmed().isEmpty())
        return std::nullopt;
    Highlight h;
    h.condition = condition->trimmed();
    // Only one outer bracket pair is stripped: "[Value > 0]" becomes "Value > 0".
    if (h.condition.startsWith(QLatin1Char('[')) && h.condition.endsWith(QLatin1Char(']')))
        h.condition = h.condition.mid(1, h.condition.size() - 2);
    h.applyFont = statedBool(o, "ApplyFont", true);
    h.applyFill = statedBool(o, "ApplyFill", true);
    h.visible = statedBool(o, "Visible", true);
    // The pack's highlight font is red unless the template says otherwise.
    h.font = o.font;
    h.font.color = statedColor(o, "Font.Color", QColor(Qt::red));
    if (const QString* name = stated(o, "Font.Name"))
        h.font.family = *name;
    // A height of 0 keeps the object's size. Otherwise the sign is dropped and the unit becomes
    // pixels: -13 gives 13 px.
    if (auto height = statedInt(o, "Font.Height"); height && *height != 0) {
        h.font.size = double(std::abs(*height));
        h.font.unit = FontUnit::Pixel;
    }
    if (auto style = statedInt(o, "Font.Style")) {
        // Style is a bit set: for example, 5 gives bold and underline.
        h.font.bold = *style & 1;
        h.font.italic = *style & 2;
        h.font.underline = *style & 4;
        h.font.strikeOut = *style & 8;
    }
    // Fill.BackColor wins over Color. With neither stated, the fill stays invalid, and highlighted
    // keeps the object's own fill.
    h.fill = statedColor(o, "Fill.BackColor", statedColor(o, "Color", QColor()));
    return h;
}

Object highlighted(const Object& o, const Highlight& h)
{
    Object out = o;
    if (h.applyFont)
        out.font = h.font;
    if (h.applyFill && h.fill.isValid())
        out.fill = h.fill;
    return out;
}

} // namespace rpt
