#pragma once

// The two dialogs of the template designer: page setup ("Pagina": paper, orientation, margins)
// and the report's variables ("Variabile"). Each edits a copy of the report; the designer
// records the accepted change as one undoable step.

#include "report/model.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QTableWidget;

namespace rpt {

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    PageSetupDialog(const Page& page, QWidget* parent = nullptr);
    // The page with the dialog's paper, orientation and margins.
    Page result() const;

    QComboBox* paper() const { return m_paper; }
    QComboBox* orientation() const { return m_orientation; }
    QDoubleSpinBox* margin(int side) const { return m_margins[side]; } // left, top, right, bottom

private:
    Page m_page;
    QComboBox* m_paper = nullptr;
    QComboBox* m_orientation = nullptr;
    QDoubleSpinBox* m_margins[4] = {};
};

class VariablesDialog : public QDialog {
    Q_OBJECT
public:
    VariablesDialog(const Report& report, QWidget* parent = nullptr);
    // The variables as the table lists them; those that were there keep what the dialog does
    // not show (type, unknown properties).
    QList<Variable> result() const;

    QTableWidget* table() const { return m_table; }
    void addVariable();
    void removeVariable();

private:
    Report m_report;
    QTableWidget* m_table = nullptr;
};

} // namespace rpt
