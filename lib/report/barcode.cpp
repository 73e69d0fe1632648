/*
 * Maps a template's barcode type name to a libzint symbology and draws the encoded symbol with
 * QPainter. The name is normalized and looked up in a fixed table that also marks the
 * two-dimensional symbologies. paintBarcode has libzint encode the UTF-8 data and build its vector
 * output. It then scales that output's rectangles into the target rectangle around its centre,
 * turned by whole quarter turns. It also draws the human-readable strings libzint placed, which
 * linear codes get only when the object asks for text. An encoding or layout failure returns false
 * before anything is painted.
 */
#include "report/barcode.h"

#include "report/renderfont.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <zint.h>

#include <memory>

namespace rpt {

namespace {

// zint holds the libzint symbology number. Two-dimensional codes get square modules and never get
// human-readable text.
struct Symbology {
    int zint = 0;
    bool twoDimensional = false;
};

// "bcCode128C", "bcCode_2_5_interleaved", "bcCodeQR": letter case, underscores, the "bc" and
// "code" prefixes do not matter.
QString normalizedType(const QString& type)
{
    // Keeps only letters and digits, lower-cased, then strips "bc" and after it "code". For
    // example, "bcCode_2_5_interleaved" becomes "bccode25interleaved", then "code25interleaved",
    // then "25interleaved".
    QString t;
    for (QChar c : type)
        if (c.isLetterOrNumber())
            t += c.toLower();
    if (t.startsWith(QLatin1String("bc")))
        t.remove(0, 2);
    if (t.startsWith(QLatin1String("code")))
        t.remove(0, 4);
    return t;
}

std::optional<Symbology> symbologyOf(const QString& type)
{
    // Several names share one symbology: "128", "128a" and "128c" all map to BARCODE_CODE128, and
    // "ean8" and "ean13" both map to BARCODE_EANX, so this table does not tell them apart.
    static const QHash<QString, Symbology> known{
        {QStringLiteral("39"), {BARCODE_CODE39, false}},
        {QStringLiteral("39extended"), {BARCODE_EXCODE39, false}},
        {QStringLiteral("93"), {BARCODE_CODE93, false}},
        {QStringLiteral("93extended"), {BARCODE_CODE93, false}},
        {QStringLiteral("128"), {BARCODE_CODE128, false}},
        {QStringLiteral("128a"), {BARCODE_CODE128, false}},
        {QStringLiteral("128b"), {BARCODE_CODE128B, false}},
        {QStringLiteral("128c"), {BARCODE_CODE128, false}},
        {QStringLiteral("ean8"), {BARCODE_EANX, false}},
        {QStringLiteral("ean13"), {BARCODE_EANX, false}},
        {QStringLiteral("upca"), {BARCODE_UPCA, false}},
        {QStringLiteral("25interleaved"), {BARCODE_C25INTER, false}},
        {QStringLiteral("interleaved25"), {BARCODE_C25INTER, false}},
        {QStringLiteral("itf"), {BARCODE_C25INTER, false}},
        {QStringLiteral("itf14"), {BARCODE_ITF14, false}},
        {QStringLiteral("codabar"), {BARCODE_CODABAR, false}},
        {QStringLiteral("qr"), {BARCODE_QRCODE, true}},
        {QStringLiteral("qrcode"), {BARCODE_QRCODE, true}},
        {QStringLiteral("datamatrix"), {BARCODE_DATAMATRIX, true}},
        {QStringLiteral("pdf417"), {BARCODE_PDF417, true}},
    };
    const auto it = known.constFind(normalizedType(type));
    if (it == known.constEnd())
        return std::nullopt;
    return *it;
}

// Lets the unique_ptr free the libzint symbol with ZBarcode_Delete on every return path.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

bool barcodeTypeKnown(const QString& type)
{
    return symbologyOf(type).has_value();
}

bool paintBarcode(QPainter& painter, const QRectF& rect, const Object& object, const QString& data)
{
    const auto symbology = symbologyOf(object.barcodeType);
    if (!symbology || data.isEmpty() || rect.isEmpty())
        return false;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return false;
    symbol->symbology = symbology->zint;
    symbol->input_mode = UNICODE_MODE;
    // Human-readable text is asked for only on linear codes whose object has showText set.
    symbol->show_hrt = object.showText && !symbology->twoDimensional ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    // A return of ZINT_ERROR or above is a failure; lower codes are warnings and the symbol is
    // still drawn. The vector output is built with rotation 0, because the painter applies the
    // turn.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return false;
    const zint_vector& v = *symbol->vector;
    if (v.width <= 0 || v.height <= 0)
        return false;

    // Normalizes the rotation to 0..359 degrees and then counts whole quarter turns, truncating.
    // For example, -90 becomes 270, which is 3 turns, and 100 is 1 turn.
    const int turns = ((object.rotation % 360 + 360) % 360) / 90;
    // For odd turns the symbol is laid out in a box with width and height swapped, so that after
    // turning it fills rect.
    const QSizeF box = turns % 2 ? rect.size().transposed() : rect.size();
    double sx = box.width() / v.width;
    double sy = box.height() / v.height;
    // Example: a 200×100 box with a 50×50 symbol gives sx 4 and sy 2; both become 2, giving a
    // 100×100 symbol. origin then centres it on the rect's centre.
    if (symbology->twoDimensional)
        sx = sy = std::min(sx, sy); // square modules, centred
    const QPointF origin(-v.width * sx / 2, -v.height * sy / 2);

    painter.save();
    painter.translate(rect.center());
    painter.rotate(-90.0 * turns);
    const QColor bars = object.pen.color.isValid() ? object.pen.color : QColor(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bars);
    // Only rectangles whose colour is -1 are filled, using the object's pen colour or black.
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        if (r->colour == -1)
            painter.drawRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    painter.setBrush(Qt::NoBrush);
    if (v.strings) {
        const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
        painter.setFont(makeFont(object.font, dpi));
        painter.setPen(object.font.color.isValid() ? object.font.color : QColor(Qt::black));
        // The string's y position plus 0.22 of the font's pixel size is taken as the bottom of its
        // text area, which AlignBottom then draws against.
        const double descent = object.font.pixelSize() * 0.22;
        const double span = std::max(box.width(), box.height());
        for (const zint_vector_string* t = v.strings; t; t = t->next) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length);
            const double x = origin.x() + t->x * sx;
            const double bottom = origin.y() + t->y * sy + descent;
            // The text area is a square whose side is the larger box side. halign 1 starts the
            // area at x, halign 2 ends it at x, and any other value centres it on x.
            const QRectF area = t->halign == 1 ? QRectF(x, bottom - span, span, span)
                : t->halign == 2               ? QRectF(x - span, bottom - span, span, span)
                                               : QRectF(x - span / 2, bottom - span, span, span);
            const int align = Qt::AlignBottom | (t->halign == 1 ? Qt::AlignLeft : t->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter);
            painter.drawText(area, align, text);
        }
    }
    painter.restore();
    return true;
}

} // namespace rpt
