#pragma once

// Template files whose bytes are not UTF-8: older designers wrote them in the Windows code page
// of their system, whatever the XML header says. The code page is decided from the character
// sets the file's fonts state (Charset = RUSSIAN_CHARSET, Font.Charset="178"), else from the
// bytes themselves; the text is read in it and written back in it, byte for byte.

#include <QByteArray>
#include <QString>

namespace rpt::encoding {

bool isUtf8(const QByteArray& bytes);

// Whether the engine reads and writes a code page: 1250 to 1257.
bool supported(int codePage);

// The Windows code page of bytes that are not UTF-8.
int detectCodePage(const QByteArray& bytes);

// The text of bytes in a code page (UTF-8 for an unsupported one), and back. A character the
// code page has no byte for is written as '?'; writers escape such characters first.
QString decode(const QByteArray& bytes, int codePage);
QByteArray encode(const QString& text, int codePage);
bool representable(QChar c, int codePage);

} // namespace rpt::encoding
