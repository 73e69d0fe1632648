#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, compiled in as resources (":/ui/printer.svg", ...) and drawn
// from their SVG at the size asked for.
namespace pictures {

// `name` is the picture's file name, e.g. "printer.svg". The picture is scaled to fit `size`
// keeping its proportions, centred on a transparent background.
QPixmap pixmap(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0);
// An icon drawn sharp at the usual icon sizes.
QIcon icon(const QString& name);

// The program's icon, shown on its windows and on the task bar.
QIcon programIcon();
// The printer of the report buttons.
QIcon printerIcon();

} // namespace pictures
