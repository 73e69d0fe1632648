/*
 * Reads CSV records from a device one piece at a time. refill decodes the next piece into a
 * buffer, nextChar hands out its characters while counting lines, and next assembles them into
 * fields or reports a quote error. m_pending holds one pushed-back character, so next and
 * skipRestOfLine can look past a carriage return.
 */
#include "csvreader.h"

#include <QIODevice>

namespace csv {

namespace {
constexpr int EndOfFile = -1;
// Bytes requested per read: 262144.
constexpr qint64 PieceSize = 1 << 18;
} // namespace

Reader::Reader(QIODevice& device, Encoding encoding) : m_device(device), m_decoder(encoding) {}

bool Reader::refill()
{
    while (!m_device.atEnd()) {
        const QByteArray bytes = m_device.read(PieceSize);
        // An empty read before the device reports its end stops reading.
        if (bytes.isEmpty())
            return false;
        m_bytesRead += bytes.size();
        m_buffer = m_decoder.decode(bytes);
        m_pos = 0;
        // A leading byte-order mark is skipped once, in the first piece that decodes to anything.
        if (m_atStart && !m_buffer.isEmpty()) {
            if (m_buffer.front() == QChar(0xFEFF))
                m_pos = 1;
            m_atStart = false;
        }
        if (m_pos < m_buffer.size())
            return true;
    }
    return false;
}

int Reader::nextChar()
{
    // -2 means nothing is pushed back, and -1 is a pushed-back end of file. A pushed-back
    // character was counted when first read, so it is returned without being counted again.
    if (m_pending != -2) {
        const int c = m_pending;
        m_pending = -2;
        return c;
    }
    if (m_pos >= m_buffer.size() && !refill())
        return EndOfFile;
    const char16_t c = m_buffer[m_pos++].unicode();
    // A line ends in LF, CRLF or a lone CR; each counts once.
    if (c == u'\n') {
        ++m_line;
    } else if (c == u'\r') {
        // The character after a CR is only peeked, so a CRLF pair counts one line, on the LF.
        const int following = (m_pos < m_buffer.size() || refill()) ? m_buffer[m_pos].unicode() : EndOfFile;
        if (following != u'\n')
            ++m_line;
    }
    return c;
}

void Reader::skipRestOfLine()
{
    for (int c = nextChar(); c != EndOfFile; c = nextChar()) {
        if (c == u'\n')
            return;
        if (c == u'\r') {
            const int following = nextChar();
            if (following != u'\n')
                m_pending = following;
            return;
        }
    }
}

Reader::Status Reader::next()
{
    for (;;) {
        m_fields.clear();
        m_recordLine = m_line;
        Field field;
        int c = nextChar();
        if (c == EndOfFile)
            return Status::End;
        for (;;) {
            // A quote opens a quoted value only at the very start of a field; anywhere else it is
            // kept as text.
            if (c == u'"' && field.text.isEmpty() && !field.quoted) {
                // A quoted value: up to the quote that is not doubled.
                field.quoted = true;
                const qint64 openedOn = m_line;
                for (;;) {
                    c = nextChar();
                    if (c == EndOfFile) {
                        m_recordLine = openedOn;
                        // Columns count from 1, and the record is reported at the line where its
                        // quote opened.
                        m_errorColumn = int(m_fields.size()) + 1;
                        return Status::UnclosedQuote;
                    }
                    // Two quotes in a row give one quote, so "a""b" reads as a"b. On a single
                    // quote, c keeps the character after it.
                    if (c == u'"') {
                        c = nextChar();
                        if (c != u'"')
                            break;
                    }
                    field.text += QChar(char16_t(c));
                }
                if (c != u',' && c != u'\n' && c != u'\r' && c != EndOfFile) {
                    m_errorColumn = int(m_fields.size()) + 1;
                    // The rest of the line is dropped, so the next call starts at the next record.
                    skipRestOfLine();
                    return Status::TextAfterQuote;
                }
                continue;
            }
            if (c == u',') {
                m_fields.append(std::move(field));
                field = Field();
                c = nextChar();
                continue;
            }
            if (c == u'\r') {
                const int following = nextChar();
                if (following != u'\n')
                    m_pending = following;
                // A CR ends the record like an LF; after a lone CR, the next character is pushed
                // back for the next record.
                c = u'\n';
            }
            if (c == u'\n' || c == EndOfFile)
                break;
            field.text += QChar(char16_t(c));
            c = nextChar();
        }
        // An empty line is no record.
        if (m_fields.isEmpty() && field.text.isEmpty() && !field.quoted) {
            if (c == EndOfFile)
                return Status::End;
            continue;
        }
        // A line holding a single comma gives two empty fields, and a line holding only "" gives
        // one empty quoted field; both are records.
        m_fields.append(std::move(field));
        return Status::Record;
    }
}

} // namespace csv
