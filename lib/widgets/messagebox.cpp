/*
 * Routes every message box through one function that first consults shared test state: a queue of
 * answers, an auto-answer switch and a history of texts. show() records the text, then returns a
 * queued answer, an automatic answer or the real dialog's result, in that order of preference.
 */
#include "messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QQueue>

namespace dw {
namespace {
struct TestAnswers {
    QQueue<QMessageBox::StandardButton> queued;
    bool autoAnswer = false;
    QStringList history;
};
TestAnswers& answers()
{
    // A function-local static, built on first use and shared by all calls.
    static TestAnswers a;
    return a;
}
} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton, const QString& title,
                                             const QList<QPair<QMessageBox::StandardButton, QString>>& captions)
{
    auto& a = answers();
    // Recorded before any answer, so the history also lists boxes that were never shown.
    a.history << text;
    if (!a.queued.isEmpty())
        return a.queued.dequeue();
    if (a.autoAnswer)
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;

    QMessageBox box(icon, title.isEmpty() ? QApplication::applicationDisplayName() : title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(caption);
    // exec() returns the value of the standard button that was pressed.
    return QMessageBox::StandardButton(box.exec());
}

bool MessageBox::confirm(QWidget* parent, const QString& text)
{
    return show(parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) { answers().queued.enqueue(answer); }
void MessageBox::setAutoAnswer(bool on) { answers().autoAnswer = on; }
QStringList MessageBox::history() { return answers().history; }
void MessageBox::clearHistory() { answers().history.clear(); }

} // namespace dw
