#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace dw {

// Every modal message box of the program goes through here, so that tests can answer it in
// advance instead of leaving a dialog waiting for a click. Boxes are captioned with the
// application's display name unless a title is given; buttons may be given captions of their own.
class MessageBox {
public:
    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                            const QString& title = QString(),
                                            const QList<QPair<QMessageBox::StandardButton, QString>>& captions = {});

    static void information(QWidget* parent, const QString& text) { show(parent, QMessageBox::Information, text); }
    static void warning(QWidget* parent, const QString& text) { show(parent, QMessageBox::Warning, text); }
    static void critical(QWidget* parent, const QString& text) { show(parent, QMessageBox::Critical, text); }
    // OK / Cancel question; true when answered OK.
    static bool confirm(QWidget* parent, const QString& text);

    // --- for tests
    // The next boxes are not shown; each takes the next answer queued (Ok when none is queued
    // while answering is on).
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // Answer every box with its default button (Ok when it has none) without showing it.
    static void setAutoAnswer(bool on);
    // Texts of the boxes answered or shown since the last clear, oldest first.
    static QStringList history();
    static void clearHistory();
};

} // namespace dw
