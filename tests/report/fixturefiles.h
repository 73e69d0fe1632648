#pragma once

// The templates kept beside the report tests, and the bytes of a file.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace rpt::test {

inline QString fixture(const QString& name)
{
    return qEnvironmentVariable("ODEX_SOURCE_DIR") + QStringLiteral("/tests/report/fixtures/") + name;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` as the whole file; answers whether all were written.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace rpt::test
