#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace rpt {

// Writes `data` to `path` so that a failure never passes for success and never damages what was
// there: a regular file (or a new one) is replaced through a temporary file beside it, renamed
// over it only when every byte was written; a device or a pipe is written directly and every
// write checked. Answers false with the reason, naming the file, in `error`.
bool writeFileSafely(const QString& path, const QByteArray& data, QString* error);

// The same promise for a document written in pieces, so that it need not be held in memory
// whole: `produce` writes it into the device it is handed and answers Written, Failed when a
// write fell short, or GaveUp to leave the file as it was (the caller then makes the document
// another way). A device or a pipe cannot take back what it was given, so its document is
// gathered in memory first.
enum class WriteOutcome { Written,
                          Failed,
                          GaveUp };
WriteOutcome writeFileSafely(const QString& path, const std::function<WriteOutcome(QIODevice&)>& produce, QString* error);

} // namespace rpt
