/*
 * Maps the font families templates name to Liberation faces, builds QFonts for painting in 96-dpi
 * page units on a device of any resolution, measures text in page units and reads an object's text
 * gaps. measureText builds its font with makeFont for a 96-dpi image, so its sizes come out
 * directly in page units, as preparation needs them.
 */
#include "renderfont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace rpt {

QString substituteFamily(const QString& family)
{
    // Looked up by the trimmed, lower-case name; a family not listed is returned exactly as given.
    static const QHash<QString, QString> faces{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("segoe ui"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("calibri"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return faces.value(family.trimmed().toLower(), family);
}

QFont makeFont(const Font& font, double deviceDpi)
{
    QFont f(substituteFamily(font.family));
    // Qt sizes a point font by the device's resolution; the painter then scales page units
    // (96 per inch) to device pixels, so the size is taken relative to 96 dpi.
    const double pt = font.pointSize() > 0 ? font.pointSize() : 10;
    // Example: 10 pt on a 300-dpi printer becomes 3.2 pt, which Qt makes 13.33 pixels, the size of
    // 10 pt in page units; the painter's 300/96 scale then draws it at 41.67 device pixels.
    f.setPointSizeF(pt * 96.0 / deviceDpi);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    // Without hinting, glyph outlines and advances are not snapped to the device's pixel grid, so
    // a line's width in page units does not change with the resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

namespace {

const QImage& measuringDevice()
{
    // Built once and shared; 3780 dots per metre is 96 dpi.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(3780); // 96 dpi
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return device;
}

} // namespace

QSizeF measureText(const Font& font, const QString& text, double wrapWidth)
{
    const QImage& device = measuringDevice();
    const QFontMetricsF fm(makeFont(font, device.logicalDpiY()), &device);
    if (wrapWidth > 0) {
        // The tall rectangle leaves the height open, so the result is the wrapped text's own
        // height.
        const QRectF r = fm.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        return r.size();
    }
    const QRectF r = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
    return r.size();
}

TextGaps textGaps(const Object& object, TemplateFormat format)
{
    TextGaps gaps;
    // Prt templates default to gaps of 1 and 0 instead of 2 and 1.
    if (format == TemplateFormat::Prt) {
        gaps.x = 1;
        gaps.y = 0;
    }
    if (const RawProperty* p = object.extras.find(QStringLiteral("GapX")))
        gaps.x = QString(p->text).replace(u',', u'.').toDouble();
    if (const RawProperty* p = object.extras.find(QStringLiteral("GapY")))
        gaps.y = QString(p->text).replace(u',', u'.').toDouble();
    return gaps;
}

} // namespace rpt
