#include "previewprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace rpt {

ProgressWindow::ProgressWindow(QWidget* parent) : m_parent(parent) {}

ProgressWindow::~ProgressWindow()
{
    delete m_dialog;
}

void ProgressWindow::begin()
{
    delete m_dialog;
    m_dialog = new QProgressDialog(QCoreApplication::translate("rpt::ProgressWindow", "Preparing the report..."), QCoreApplication::translate("rpt::ProgressWindow", "Cancel"), 0, 0, m_parent);
    m_dialog->setObjectName(QStringLiteral("progressWindow"));
    m_dialog->setWindowTitle(QCoreApplication::translate("rpt::ProgressWindow", "Report preparation"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(300);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_sinceEvents.start();
}

bool ProgressWindow::step(int pages, int rows)
{
    if (!m_dialog)
        return true;
    // Let the window paint and the Cancel button answer a few times a second, not per row.
    if (m_sinceEvents.elapsed() >= 50) {
        m_dialog->setLabelText(QCoreApplication::translate("rpt::ProgressWindow", "Page %1, row %2").arg(pages).arg(rows));
        m_dialog->setValue(0);
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
    return !m_dialog->wasCanceled();
}

void ProgressWindow::end()
{
    // Gone at once: a dialog left for a later deletion keeps its own timer, which would show it
    // again after the minimum duration, and a modal preview opened next runs an event loop in
    // which that deletion never comes.
    delete m_dialog.data();
}

} // namespace rpt
