/*
 * Converts between the 32-bit colour values stored in templates and QColor, and between colour
 * names and colours. fromValue unpacks BGR bytes, or looks up a system colour by its low byte in a
 * fixed table. toValue packs RGB back into BGR order. fromName searches the name table
 * case-insensitively and goes through fromValue. nameOf goes through toValue and scans only the
 * leading plain-colour entries of the same table.
 */
#include "report/delphicolor.h"

namespace rpt::delphicolor {

namespace {

struct Named {
    const char* name;
    qint64 value;
};

// Standard colours first: nameOf() picks the first match.
constexpr Named kNamed[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},   {"clGreen", 0x008000},    {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},   {"clTeal", 0x808000},     {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},      {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},     {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},  {"clCream", 0xF0FBFF},    {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080},   {"clNone", none},         {"clDefault", 0x20000000},
    {"clScrollBar", 0x80000000}, {"clBackground", 0x80000001}, {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004}, {"clWindow", 0x80000005}, {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007}, {"clWindowText", 0x80000008}, {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A}, {"clInactiveBorder", 0x8000000B}, {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D}, {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F}, {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011}, {"clBtnText", 0x80000012}, {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014}, {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016}, {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
};

// The classic Windows values of the system colours, by index.
constexpr QRgb kSystem[] = {
    0xC0C0C0, 0x3A6EA5, 0x000080, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
    0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xF0F0F0, 0x808080, 0x808080, 0x000000, 0xC0C0C0,
    0xFFFFFF, 0x404040, 0xE3E3E3, 0x000000, 0xFFFFE1,
};

} // namespace

QColor fromValue(qint64 value)
{
    // Truncating to 32 bits lets a value read as a negative integer keep its high byte: -16777201
    // becomes 0xFF00000F, the system colour with index 15.
    const quint32 v = quint32(value);
    const quint32 high = v >> 24;
    // clNone and clDefault both give an invalid QColor, so toValue turns either of them back into
    // clNone only.
    if (v == quint32(none) || v == 0x20000000u)
        return {};
    if (high == 0x80 || high == 0xFF) {
        const quint32 index = v & 0xFF;
        // An index past the table's 25 entries gives black instead of failing; 0x80000018 has
        // index 24, the last entry.
        if (index < std::size(kSystem))
            return QColor::fromRgb(kSystem[index]);
        return QColor(Qt::black);
    }
    // The low byte is red, so 0x0000FF gives (255, 0, 0).
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 toValue(const QColor& color)
{
    if (!color.isValid())
        return none;
    // Alpha is dropped, and a system colour from fromValue comes back as its plain BGR value, not
    // as its 0x80 code.
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

bool fromName(const QString& name, QColor* color)
{
    // This is a linear search, and the first name that matches wins.
    for (const Named& n : kNamed)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *color = fromValue(n.value);
            return true;
        }
    return false;
}

QString nameOf(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("clNone");
    const qint64 v = toValue(color);
    for (const Named& n : kNamed) {
        // The scan stops at the first entry of 0x1000000 or above (clNone), so system colours and
        // clDefault are never named. Because clSilver comes before clLtGray with the same value,
        // clSilver is the name returned.
        if (n.value >= 0x1000000)
            break;
        if (n.value == v)
            return QLatin1String(n.name);
    }
    return {};
}

} // namespace rpt::delphicolor
