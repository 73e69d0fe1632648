#pragma once

// Colours as the Delphi-made template formats store them: a 32-bit value that
// is either BGR (0x00BBGGRR), a system colour (high byte 0x80 or 0xFF, low byte
// the system colour's index), clNone (0x1FFFFFFF) or clDefault (0x20000000);
// .prt files may also name them (clBlack, clWindowText...).

#include <QColor>
#include <QString>

namespace rpt::delphicolor {

inline constexpr qint64 none = 0x1FFFFFFF;

// An invalid QColor stands for clNone / clDefault (no colour).
QColor fromValue(qint64 value);
qint64 toValue(const QColor& color);

// Colour of a name such as "clMaroon"; false when the name is not a colour.
bool fromName(const QString& name, QColor* color);

// The standard name of a colour (clBlack... clWhite, clNone), empty when it has none.
QString nameOf(const QColor& color);

} // namespace rpt::delphicolor
