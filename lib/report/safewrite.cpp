#include "safewrite.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace rpt {

namespace {

// Gathers the small writes of a document made in many parts into pieces of a quarter megabyte
// for the unbuffered file below, so that it costs few system calls; every piece's count is checked.
class PieceWriter : public QIODevice {
public:
    explicit PieceWriter(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // Writes what is gathered; false when a piece fell short, now or before.
    bool finish() { return writePiece(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        m_piece.append(data, length);
        if (m_piece.size() >= PieceSize && !writePiece())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype PieceSize = 256 * 1024;

    bool writePiece()
    {
        if (!m_piece.isEmpty() && m_target.write(m_piece) != m_piece.size())
            m_failed = true;
        m_piece.clear();
        return !m_failed;
    }

    QIODevice& m_target;
    QByteArray m_piece;
    bool m_failed = false;
};

bool failed(const QString& path, const QString& reason, QString* error)
{
    if (error)
        *error = QCoreApplication::translate("rpt::SafeWrite", "Cannot write file %1: %2").arg(path, reason);
    return false;
}

} // namespace

bool writeFileSafely(const QString& path, const QByteArray& data, QString* error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // Not a file that can be replaced (/dev/full, a pipe): write in place.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(data) != data.size())
            return failed(path, device.errorString(), error);
        device.close();
        if (device.error() != QFileDevice::NoError)
            return failed(path, device.errorString(), error);
        return true;
    }
    // Unbuffered, so that a write cut short (a full disk, the file size limit) shows in its count:
    // a buffered write is flushed later without every byte being checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, file.errorString(), error);
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(path, reason, error);
    }
    if (!file.commit())
        return failed(path, file.errorString(), error);
    return true;
}

WriteOutcome writeFileSafely(const QString& path, const std::function<WriteOutcome(QIODevice&)>& produce, QString* error)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QBuffer document;
        document.open(QIODevice::WriteOnly);
        if (produce(document) == WriteOutcome::GaveUp)
            return WriteOutcome::GaveUp;
        return writeFileSafely(path, document.data(), error) ? WriteOutcome::Written : WriteOutcome::Failed;
    }
    // Unbuffered for the reason above: every write's count is checked as it happens.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failed(path, file.errorString(), error);
        return WriteOutcome::Failed;
    }
    PieceWriter pieces(file);
    WriteOutcome produced = produce(pieces);
    if (produced != WriteOutcome::GaveUp && !pieces.finish())
        produced = WriteOutcome::Failed;
    if (produced == WriteOutcome::Failed || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        failed(path, reason, error);
        return WriteOutcome::Failed;
    }
    if (produced == WriteOutcome::GaveUp) {
        file.cancelWriting();
        return WriteOutcome::GaveUp;
    }
    if (!file.commit()) {
        failed(path, file.errorString(), error);
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

} // namespace rpt
