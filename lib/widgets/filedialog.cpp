/*
 * Each of the three pickers first records its request in a static, then either returns a test
 * answer queued by setNextAnswer, using it up, or shows a dialog; an empty result means cancelled.
 */
#include "filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <optional>

namespace dw {
namespace {
std::optional<QString>& nextAnswer()
{
    static std::optional<QString> answer;
    return answer;
}
FileDialog::Request& last()
{
    static FileDialog::Request request;
    return request;
}

QString run(QWidget* parent, const FileDialog::Request& request, QFileDialog::AcceptMode mode)
{
    last() = request;
    // The queued answer is reset before returning, so it serves exactly one dialog and the next
    // call shows a real one.
    if (auto& answer = nextAnswer()) {
        QString result = *answer;
        answer.reset();
        return result;
    }
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    // Qt's own dialog, whose texts the program's translation gives in the user's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.directory).filePath(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const Request& request)
{
    return run(parent, request, QFileDialog::AcceptOpen);
}

QString FileDialog::getSaveFileName(QWidget* parent, const Request& request)
{
    return run(parent, request, QFileDialog::AcceptSave);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const Request& request)
{
    last() = request;
    if (auto& answer = nextAnswer()) {
        QString result = *answer;
        answer.reset();
        return result;
    }
    return QFileDialog::getExistingDirectory(parent, request.caption, request.directory);
}

void FileDialog::setNextAnswer(const QString& fileName) { nextAnswer() = fileName; }
FileDialog::Request FileDialog::lastRequest() { return last(); }

} // namespace dw
