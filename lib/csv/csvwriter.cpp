/*
 * Builds comma-separated output in a byte buffer: field() adds a value with its separating comma
 * and any quoting, endRecord() ends the line with CRLF and flushes once 1 MiB is reached, and the
 * destructor flushes the rest. fieldText() gives the same quoting as text, for any separator.
 */
#include "csvwriter.h"

#include <QIODevice>

namespace csv {

namespace {
constexpr qsizetype FlushSize = 1 << 20;

bool needsQuotes(QStringView text, QChar separator)
{
    for (const QChar c : text)
        if (c == separator || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    return false;
}
} // namespace

QString fieldText(QStringView text, QChar separator)
{
    if (!needsQuotes(text, separator))
        return text.toString();
    return u'"' + text.toString().replace(u'"', QLatin1String("\"\"")) + u'"';
}

Writer::Writer(QIODevice& device) : m_device(device)
{
    m_buffer.reserve(FlushSize + 4096);
}

Writer::~Writer()
{
    flush();
}

void Writer::field(QStringView text, bool quoted)
{
    if (!m_firstInRecord)
        m_buffer += ',';
    m_firstInRecord = false;
    if (quoted || needsQuotes(text, u',')) {
        m_buffer += '"';
        m_buffer += text.toUtf8().replace('"', "\"\"");
        m_buffer += '"';
    } else {
        m_buffer += text.toUtf8();
    }
}

void Writer::endRecord()
{
    m_buffer += "\r\n";
    m_firstInRecord = true;
    if (m_buffer.size() >= FlushSize)
        flush();
}

bool Writer::flush()
{
    if (!m_buffer.isEmpty() && !m_failed) {
        // A short write marks the writer failed for good; later flushes drop their bytes without
        // writing.
        if (m_device.write(m_buffer) != m_buffer.size())
            m_failed = true;
    }
    // The buffer is emptied even after a failure, so it never grows past one record beyond the
    // flush size.
    m_buffer.resize(0);
    return !m_failed;
}

} // namespace csv
