#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <optional>

class QIODevice;

namespace csv {

// The encodings a text file is read in.
enum class Encoding { Utf8, Windows1250, Latin1 };

// "utf-8"/"utf8", "windows-1250"/"cp1250", "latin1"/"iso-8859-1", any letter case; none else.
std::optional<Encoding> encodingByName(const QString& name);

// The encoding of a file read from its start: UTF-8 when it starts with the UTF-8 byte-order mark
// or when all of it is valid UTF-8, else Windows-1250 (the usual 8-bit encoding of Romanian text
// on Windows). Reads the whole device in pieces and goes back to where it stood.
Encoding detectEncoding(QIODevice& device);

// Turns bytes into text piece by piece; a character split between two pieces comes out whole.
class Decoder {
public:
    explicit Decoder(Encoding encoding);
    QString decode(const QByteArray& bytes);
    // True when a UTF-8 text held bytes that are not UTF-8 (they came out as U+FFFD).
    bool hadErrors() const;

private:
    Encoding m_encoding;
    QStringDecoder m_utf8;
};

} // namespace csv
