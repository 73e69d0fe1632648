#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

namespace csv {

// Writes comma-separated records in UTF-8 as RFC 4180 has them: a value holding a comma, a double
// quote or a line break stands in double quotes with its quotes doubled; records end in CRLF.
class Writer {
public:
    explicit Writer(QIODevice& device);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Adds a value to the current record; `quoted` puts it in quotes even when it need not be
    // (an empty text is then told from an empty value).
    void field(QStringView text, bool quoted = false);
    void endRecord();
    // Writes what is buffered; false when the device refuses it.
    bool flush();

private:
    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_firstInRecord = true;
    bool m_failed = false;
};

// A value as it stands in a record whose values are parted by `separator`: in double quotes with
// its quotes doubled when it holds the separator, a double quote or a line break.
QString fieldText(QStringView text, QChar separator);

} // namespace csv
