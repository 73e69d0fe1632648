#pragma once

// Pictures as Delphi streams them inside templates: a length-prefixed class
// name ("TBitmap", "TJPEGImage"...), then the picture's own data, which most
// classes precede with its 32-bit length.

#include <QByteArray>
#include <QString>

namespace rpt::picturedata {

void decode(const QByteArray& data, QString* className, QByteArray* image);
QByteArray encode(const QString& className, const QByteArray& image); // empty image -> empty data
QString classFor(const QByteArray& image);                              // by the image's signature

} // namespace rpt::picturedata
