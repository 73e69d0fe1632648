#pragma once

#include "report/prepare.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPointer>

class QWidget;

namespace rpt {

// The progress window shown while a report is prepared: pages and rows done so far and a
// Cancel button that stops the preparation.
class ProgressWindow : public Progress {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    ~ProgressWindow() override;

    void begin() override;
    bool step(int pages, int rows) override;
    void end() override;

    QProgressDialog* dialog() const { return m_dialog; }

private:
    QWidget* m_parent;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
};

} // namespace rpt
