/*
 * Picks and applies the encoding of CSV input: encodingByName maps a typed name, detectEncoding
 * scans the device, and Decoder turns successive byte pieces into text. Only the UTF-8 path keeps
 * state between pieces, in the QStringDecoder, so a character split across reads comes out whole
 * and errors are remembered for hadErrors().
 */
#include "textencoding.h"

#include "codepages/windowscodepages.h"

#include <QIODevice>

namespace csv {

std::optional<Encoding> encodingByName(const QString& name)
{
    // Names are compared after trimming and lowering, so " UTF8 " matches.
    const QString n = name.trimmed().toLower();
    if (n == u"utf-8" || n == u"utf8")
        return Encoding::Utf8;
    if (n == u"windows-1250" || n == u"cp1250" || n == u"windows1250")
        return Encoding::Windows1250;
    if (n == u"latin1" || n == u"latin-1" || n == u"iso-8859-1" || n == u"iso8859-1")
        return Encoding::Latin1;
    return std::nullopt;
}

Encoding detectEncoding(QIODevice& device)
{
    const qint64 start = device.pos();
    const QByteArray head = device.peek(3);
    Encoding result = Encoding::Utf8;
    // With a byte-order mark the file is taken as UTF-8 without reading on; otherwise the whole
    // device is decoded in 1 MiB pieces, and the first invalid byte decides Windows-1250.
    if (!head.startsWith("\xEF\xBB\xBF")) {
        Decoder decoder(Encoding::Utf8);
        while (!device.atEnd()) {
            decoder.decode(device.read(1 << 20));
            if (decoder.hadErrors()) {
                result = Encoding::Windows1250;
                break;
            }
        }
    }
    // Returns to the starting position so the reader that follows starts from the same byte; the
    // device has to support seeking.
    device.seek(start);
    return result;
}

Decoder::Decoder(Encoding encoding)
    : m_encoding(encoding), m_utf8(QStringDecoder::Utf8)
{
}

QString Decoder::decode(const QByteArray& bytes)
{
    switch (m_encoding) {
    case Encoding::Utf8:
        return m_utf8.decode(bytes);
    case Encoding::Latin1:
        return QString::fromLatin1(bytes);
    case Encoding::Windows1250: {
        // A byte the code page leaves undefined shows as U+FFFD, as a bad UTF-8 byte does.
        const codepages::WindowsCodePage& cp = *codepages::windowsCodePage(1250);
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            *out++ = cp.defines(b) ? QChar(cp.character(b)) : QChar::ReplacementCharacter;
        }
        return text;
    }
    }
    return {};
}

bool Decoder::hadErrors() const
{
    return m_encoding == Encoding::Utf8 && m_utf8.hasError();
}

} // namespace csv
