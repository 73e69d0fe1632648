/*
 * Splits and builds picture data made of a one-byte-length class name followed by the image bytes,
 * which may start with a little-endian 32-bit length. decode strips that length only when it
 * equals the size of the rest; encode always writes it, and takes the class from the image's
 * signature when none is given.
 */
#include "report/picturedata.h"

#include <QtEndian>

namespace rpt::picturedata {

void decode(const QByteArray& data, QString* className, QByteArray* image)
{
    className->clear();
    image->clear();
    if (data.isEmpty())
        return;
    const int nameLength = quint8(data[0]);
    if (data.size() < 1 + nameLength)
        return;
    *className = QString::fromLatin1(data.mid(1, nameLength));
    QByteArray rest = data.mid(1 + nameLength);
    // Leading bytes that do not match the rest's size are kept as part of the image.
    if (rest.size() >= 4 && qFromLittleEndian<quint32>(rest.constData()) == quint32(rest.size() - 4))
        rest.remove(0, 4);
    *image = rest;
}

QString classFor(const QByteArray& image)
{
    if (image.startsWith("\xFF\xD8"))
        return QStringLiteral("TJPEGImage");
    if (image.startsWith("\x89PNG"))
        return QStringLiteral("TPngImage");
    return QStringLiteral("TBitmap");
}

QByteArray encode(const QString& className, const QByteArray& image)
{
    if (image.isEmpty())
        return {};
    const QByteArray name = (className.isEmpty() ? classFor(image) : className).toLatin1();
    QByteArray out;
    out.append(char(name.size()));
    out.append(name);
    char size[4];
    qToLittleEndian<quint32>(quint32(image.size()), size);
    out.append(size, 4);
    out.append(image);
    return out;
}

} // namespace rpt::picturedata
