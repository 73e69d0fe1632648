/*
 * Renders the program's SVG resources into pixmaps and icons at the requested sizes. The resource
 * file is registered on first use.
 */
#include "pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: make sure they are linked and registered. Kept
// outside any namespace, as resource registration requires.
static void initUiResources() { Q_INIT_RESOURCE(ui); }

static void registerResources()
{
    // A function-local static is initialised once, so the resources are registered only on the
    // first call.
    static const bool registered = (initUiResources(), true);
    Q_UNUSED(registered);
}

namespace pictures {

QPixmap pixmap(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    registerResources();
    // The buffer is in device pixels: 16x16 at ratio 2 gives 32x32 pixels, drawn as 16x16.
    QPixmap result(size * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/ui/") + name);
    // An unknown or unreadable name yields a transparent pixmap rather than an error.
    if (!renderer.isValid())
        return result;
    QSizeF drawn = renderer.defaultSize();
    // Example: a 100x50 SVG asked for at 32x32 scales to 32x16 and is placed at y = 8.
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QPointF topLeft((size.width() - drawn.width()) / 2.0, (size.height() - drawn.height()) / 2.0);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(topLeft, drawn));
    return result;
}

QIcon icon(const QString& name)
{
    QIcon result;
    // Six sizes, each at ratio 1.
    for (int side : {16, 24, 32, 48, 64, 128})
        result.addPixmap(pixmap(name, QSize(side, side)));
    return result;
}

QIcon programIcon() { return icon(QStringLiteral("odex.svg")); }

QIcon printerIcon() { return icon(QStringLiteral("printer.svg")); }

} // namespace pictures
