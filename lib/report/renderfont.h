#pragma once

#include "report/model.h"

#include <QFont>
#include <QRectF>
#include <QString>

namespace rpt {

// The face drawn for a font family that templates name: Arial, Tahoma, MS Sans Serif and their
// kin become Liberation Sans (same metrics as Arial), Times New Roman Liberation Serif, Courier
// New Liberation Mono; other families are left to the system.
QString substituteFamily(const QString& family);

// A font for painting in page units (96-dpi pixels) on a device of `deviceDpi` dots per inch
// whose painter is scaled from page units to device pixels.
QFont makeFont(const Font& font, double deviceDpi);

// Measuring texts in page units, as preparation does for growing and widening objects.
QSizeF measureText(const Font& font, const QString& text, double wrapWidth /* <= 0: no wrap */);

// Inner space between an object's rectangle and its text, in page units.
struct TextGaps {
    double x = 2;
    double y = 1;
};
TextGaps textGaps(const Object& object, TemplateFormat format);

} // namespace rpt
