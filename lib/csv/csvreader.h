#pragma once

#include "textencoding.h"

#include <QList>
#include <QString>

class QIODevice;

namespace csv {

// One value of a record, with whether it stood in double quotes (so that an empty text `""`
// can be told from an empty field).
struct Field {
    QString text;
    bool quoted = false;
};

// Reads comma-separated records one at a time from a device, without holding more of the file
// than a piece of it: values in double quotes may hold commas, line breaks and doubled quotes;
// lines end in LF, CRLF or CR; a byte-order mark at the start is skipped; empty lines are skipped.
class Reader {
public:
    enum class Status {
        Record,          // fields() holds the next record
        End,             // no more records
        UnclosedQuote,   // a quoted value runs to the end of the file; line() is where it opened
        TextAfterQuote,  // a closing quote followed by other text than a comma or a line end;
                         // the rest of that line is skipped and reading can go on
    };

    Reader(QIODevice& device, Encoding encoding);

    Status next();
    const QList<Field>& fields() const { return m_fields; }
    // The line (from 1) on which the last record or error begins.
    qint64 line() const { return m_recordLine; }
    // The value (from 1) in which the last error was found.
    int errorColumn() const { return m_errorColumn; }
    // Bytes of the device consumed so far (for progress).
    qint64 bytesRead() const { return m_bytesRead; }

private:
    int nextChar();
    bool refill();
    void skipRestOfLine();

    QIODevice& m_device;
    Decoder m_decoder;
    QString m_buffer;
    qsizetype m_pos = 0;
    qint64 m_bytesRead = 0;
    qint64 m_line = 1;
    qint64 m_recordLine = 0;
    int m_errorColumn = 0;
    bool m_atStart = true;
    int m_pending = -2;   // a character read ahead and given back, -2 when none
    QList<Field> m_fields;
};

} // namespace csv
