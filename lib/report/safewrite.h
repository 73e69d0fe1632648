#pragma once

#include <QByteArray>
#include <QString>

namespace rpt {

// Writes `data` to `path` so that a failure never passes for success and never damages what was
// there: a regular file (or a new one) is replaced through a temporary file beside it, renamed
// over it only when every byte was written; a device or a pipe is written directly and every
// write checked. Answers false with the reason, naming the file, in `error`.
bool writeFileSafely(const QString& path, const QByteArray& data, QString* error);

} // namespace rpt
