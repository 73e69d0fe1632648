#pragma once

#include <QString>
#include <QWidget>

namespace dw {

// The program's file dialogs, answerable in advance by tests.
class FileDialog {
public:
    struct Request {
        QString caption;
        QString directory;   // initial directory
        QString fileName;    // initial file name
        QString filter;      // Qt filter text, entries separated by ";;"
    };

    // Empty when cancelled.
    static QString getOpenFileName(QWidget* parent, const Request& request);
    static QString getSaveFileName(QWidget* parent, const Request& request);
    // A directory (made in the dialog or existing); the filter and file name are not used.
    static QString getExistingDirectory(QWidget* parent, const Request& request);

    // --- for tests: the next dialog is not shown and answers `fileName` (empty = cancel);
    // lastRequest() tells how it was prepared.
    static void setNextAnswer(const QString& fileName);
    static Request lastRequest();
};

} // namespace dw
