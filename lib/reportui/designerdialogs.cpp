/*
 * Builds the designer's page setup and variables dialogs. Each keeps a copy of what it was opened
 * with, fills its widgets from that copy, and has result() build the new value by applying only
 * what the widgets show as changed. PageSetupDialog works from the paper table below, and margins
 * appear in millimetres while the Page stores pixels. VariablesDialog tags each table row with the
 * index of its original variable, so that result() can keep fields the table does not show.
 */
#include "reportui/designerdialogs.h"

#include "report/units.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace rpt {

namespace {

// One paper choice: `code` is both the combo item's data and the value of Page::paperSize, with
// sizes given upright in millimetres.
struct Paper {
    int code;
    const char* name;
    double widthMm, heightMm;
};

const Paper papers[] = {{9, "A4 (210 x 297 mm)", 210, 297}, {8, "A3 (297 x 420 mm)", 297, 420},
                        {11, "A5 (148 x 210 mm)", 148, 210}, {1, "Letter (216 x 279 mm)", 215.9, 279.4},
                        {5, "Legal (216 x 356 mm)", 215.9, 355.6}};

// Gives an Ok/Cancel box wired to the dialog's accept and reject; the caller places it in a
// layout.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

PageSetupDialog::PageSetupDialog(const Page& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(tr("Page"));
    auto* form = new QFormLayout(this);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("pagePaper"));
    for (const Paper& p : papers)
        m_paper->addItem(QString::fromLatin1(p.name), p.code);
    // -1 when the page's paperSize matches no code in the table, which adds an extra entry for it.
    int current = m_paper->findData(page.paperSize);
    if (current < 0) {
        // A paper of its own: kept as the file has it.
        m_paper->addItem(tr("Other (%1 x %2 mm)")
                             .arg(std::round(units::pxToMm(page.width)))
                             .arg(std::round(units::pxToMm(page.height))),
                         page.paperSize);
        // The entry just added is the last one.
        current = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(current);
    form->addRow(tr("Paper"), m_paper);
    m_orientation = new QComboBox;
    m_orientation->setObjectName(QStringLiteral("pageOrientation"));
    m_orientation->addItems({tr("Portrait"), tr("Landscape")});
    // Index 1 is Landscape, matching the order of the items added above.
    m_orientation->setCurrentIndex(page.orientation == Orientation::Landscape ? 1 : 0);
    form->addRow(tr("Orientation"), m_orientation);
    const char* sides[4] = {"Margine stanga (mm)", "Margine sus (mm)", "Margine dreapta (mm)", "Margine jos (mm)"};
    // Left, top, right, bottom; the spin boxes and `target` in result() use this same order.
    const double values[4] = {page.margins.left, page.margins.top, page.margins.right, page.margins.bottom};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox;
        m_margins[i]->setObjectName(QStringLiteral("pageMargin%1").arg(i));
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setValue(units::pxToMm(values[i]));
        form->addRow(QString::fromLatin1(sides[i]), m_margins[i]);
    }
    form->addRow(okCancel(this));
}

Page PageSetupDialog::result() const
{
    Page page = m_page;
    const int code = m_paper->currentData().toInt();
    const Orientation orientation = m_orientation->currentIndex() == 1 ? Orientation::Landscape : Orientation::Portrait;
    // Size is recomputed only when paper or orientation changed. With an "Other" code no table
    // entry matches, so w and h stay the page's own and can only be swapped.
    if (code != m_page.paperSize || orientation != m_page.orientation) {
        double w = page.width, h = page.height;
        for (const Paper& p : papers)
            if (p.code == code) {
                w = units::mmToPx(p.widthMm);
                h = units::mmToPx(p.heightMm);
            }
        // Puts the long side where the orientation needs it: A4 landscape gives w 210 mm, h 297
        // mm, and Landscape with w > h false differs, so they swap to 297 x 210.
        if ((orientation == Orientation::Landscape) != (w > h))
            std::swap(w, h);
        page.paperSize = code;
        page.orientation = orientation;
        page.width = w;
        page.height = h;
    }
        // Margins change only when the shown value was edited, so that unrounded ones stay.
    const double shown[4] = {units::pxToMm(m_page.margins.left), units::pxToMm(m_page.margins.top),
                             units::pxToMm(m_page.margins.right), units::pxToMm(m_page.margins.bottom)};
    double* target[4] = {&page.margins.left, &page.margins.top, &page.margins.right, &page.margins.bottom};
    // A margin stored as 12.34 mm shows as 12.3, a difference of 0.04, so an untouched box keeps
    // the exact pixel value.
    for (int i = 0; i < 4; ++i)
        if (std::abs(m_margins[i]->value() - shown[i]) >= 0.05)
            *target[i] = units::mmToPx(m_margins[i]->value());
    return page;
}

VariablesDialog::VariablesDialog(const Report& report, QWidget* parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("VariablesDialog"));
    setWindowTitle(tr("Variables"));
    resize(420, 320);
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 2);
    m_table->setObjectName(QStringLiteral("variablesTable"));
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    for (int i = 0; i < report.variables.size(); ++i) {
        m_table->insertRow(i);
        auto* name = new QTableWidgetItem(report.variables[i].name);
        // The original index travels with the item, so removing rows above it does not break the
        // link to report.variables; added rows use -1.
        name->setData(Qt::UserRole, i);
        m_table->setItem(i, 0, name);
        m_table->setItem(i, 1, new QTableWidgetItem(report.variables[i].value));
    }
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("Add"));
    add->setObjectName(QStringLiteral("variableAdd"));
    auto* remove = new QPushButton(tr("Delete"));
    remove->setObjectName(QStringLiteral("variableRemove"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(okCancel(this));
    connect(add, &QPushButton::clicked, this, &VariablesDialog::addVariable);
    connect(remove, &QPushButton::clicked, this, &VariablesDialog::removeVariable);
}

void VariablesDialog::addVariable()
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* name = new QTableWidgetItem(tr("Variable%1").arg(row + 1));
    name->setData(Qt::UserRole, -1);
    m_table->setItem(row, 0, name);
    m_table->setItem(row, 1, new QTableWidgetItem(QString()));
    m_table->setCurrentCell(row, 0);
}

void VariablesDialog::removeVariable()
{
    // currentRow() is -1 when no row is current, and then nothing is removed.
    if (m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
}

QList<Variable> VariablesDialog::result() const
{
    QList<Variable> variables;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* name = m_table->item(row, 0);
        const QTableWidgetItem* value = m_table->item(row, 1);
        // Rows whose name was cleared are dropped from the result.
        if (!name || name->text().isEmpty())
            continue;
        const int original = name->data(Qt::UserRole).toInt();
        Variable v;
        // Existing rows start from their original variable so their other fields survive. New rows
        // in the Prt format get the string type, and other new rows stay default-constructed.
        if (original >= 0 && original < m_report.variables.size())
            v = m_report.variables[original];
        else if (m_report.format == TemplateFormat::Prt)
            v.type = QStringLiteral("prvvtString");
        v.name = name->text();
        // A row without a value item yields an empty value.
        v.value = value ? value->text() : QString();
        variables.append(v);
    }
    return variables;
}

} // namespace rpt
