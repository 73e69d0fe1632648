/*
 * Keeps condition rows in m_rows in display order, each a join box, a field box, an operator box,
 * a value edit and a remove button. conditions() reads them back, apply() builds the expression
 * and sets it on the dataset, and clearFilter() empties it; both close only when the dataset
 * accepts the change.
 */
#include "filterdialog.h"

#include "messagebox.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "dataset/field.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dw {

struct FilterDialog::Row {
    QComboBox* join;
    QComboBox* field;
    QComboBox* op;
    QLineEdit* value;
    QToolButton* remove;
};

// The operator box lists these in this order; each item's data is the op as an int, which
// conditions() casts back.
static const QList<FilterCondition::Op> AllOps = {
    FilterCondition::Equal, FilterCondition::NotEqual, FilterCondition::Less, FilterCondition::LessOrEqual,
    FilterCondition::Greater, FilterCondition::GreaterOrEqual, FilterCondition::Contains,
    FilterCondition::StartsWith, FilterCondition::Like,
};

FilterDialog::FilterDialog(ds::Dataset& dataset, QWidget* parent)
    : QDialog(parent), m_dataset(dataset), m_rowsHost(new QWidget(this)),
      m_rowsLayout(new QGridLayout(m_rowsHost)), m_current(new QLabel(this))
{
    setObjectName(QStringLiteral("FilterDialog"));
    setWindowTitle(tr("Filter"));
    setModal(true);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setHorizontalSpacing(6);
    m_rowsLayout->setColumnStretch(3, 1);

    m_current->setObjectName(QStringLiteral("currentFilter"));
    m_current->setWordWrap(true);
    // The current filter is named only when it is both switched on and non-empty.
    m_current->setText(dataset.isFiltered() && !dataset.filter().isEmpty()
                           ? tr("Active filter: %1").arg(dataset.filter())
                           : tr("No filter is active."));

    auto* add = new QPushButton(tr("Add condition"), this);
    add->setObjectName(QStringLiteral("addCondition"));
    connect(add, &QPushButton::clicked, this, [this] { addCondition(); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* applyButton = buttons->addButton(tr("Apply"), QDialogButtonBox::AcceptRole);
    applyButton->setObjectName(QStringLiteral("applyFilter"));
    applyButton->setDefault(true);
    QPushButton* clearButton = buttons->addButton(tr("Clear filter"), QDialogButtonBox::ResetRole);
    clearButton->setObjectName(QStringLiteral("clearFilter"));
    QPushButton* cancelButton = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelFilter"));
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(clearButton, &QPushButton::clicked, this, &FilterDialog::clearFilter);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_current);
    layout->addWidget(m_rowsHost);
    layout->addWidget(add, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // The dialog opens with one empty row ready for the first condition.
    addCondition();
    resize(560, sizeHint().height());
}

void FilterDialog::addCondition(const FilterCondition& condition)
{
    auto* row = new Row;
    row->join = new QComboBox(m_rowsHost);
    row->join->addItems({QStringLiteral("si"), QStringLiteral("sau")});
    // Index 0 joins with "and", index 1 with "or".
    row->join->setCurrentIndex(condition.orWithPrevious ? 1 : 0);
    row->field = new QComboBox(m_rowsHost);
    for (ds::Field* f : m_dataset.orderedFields())
        row->field->addItem(f->displayLabel(), f->name());
    if (!condition.field.isEmpty()) {
        ds::Field* f = m_dataset.findField(condition.field);
        // A name the dataset does not know leaves no field selected, and conditions() then skips
        // the row.
        row->field->setCurrentIndex(f ? row->field->findData(f->name()) : -1);
    }
    row->op = new QComboBox(m_rowsHost);
    for (FilterCondition::Op op : AllOps)
        row->op->addItem(filterOperatorText(op), int(op));
    row->op->setCurrentIndex(row->op->findData(int(condition.op)));
    row->value = new QLineEdit(condition.value, m_rowsHost);
    row->value->setPlaceholderText(QStringLiteral("valoare"));
    row->remove = new QToolButton(m_rowsHost);
    row->remove->setText(QStringLiteral("\u00D7"));
    row->remove->setToolTip(tr("Remove condition"));
    connect(row->remove, &QToolButton::clicked, this, [this, row] { removeRow(row); });
    m_rows.append(row);
    relayout();
}

void FilterDialog::removeRow(Row* row)
{
    m_rows.removeOne(row);
    // The widgets are deleted later because this runs from the remove button's own clicked signal,
    // which is still being delivered; the plain Row holder can go at once.
    for (QWidget* w : std::initializer_list<QWidget*>{row->join, row->field, row->op, row->value, row->remove})
        w->deleteLater();
    delete row;
    relayout();
}

void FilterDialog::relayout()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        Row* r = m_rows.at(i);
        // Every row is placed again at its current index, so after a removal the rows below move
        // up one grid row.
        m_rowsLayout->addWidget(r->join, i, 0);
        m_rowsLayout->addWidget(r->field, i, 1);
        m_rowsLayout->addWidget(r->op, i, 2);
        m_rowsLayout->addWidget(r->value, i, 3);
        m_rowsLayout->addWidget(r->remove, i, 4);
        // The first condition is joined to nothing.
        r->join->setVisible(i > 0);
    }
}

QList<FilterCondition> FilterDialog::conditions() const
{
    QList<FilterCondition> list;
    for (const Row* r : m_rows) {
        // A row left without a value takes no part.
        if (r->field->currentIndex() < 0 || r->value->text().isEmpty())
            continue;
        FilterCondition c;
        c.field = r->field->currentData().toString();
        c.op = FilterCondition::Op(r->op->currentData().toInt());
        c.value = r->value->text();
        // The first kept row never joins with "or": with an empty first row and a second set to
        // "or", the second becomes first with orWithPrevious false.
        c.orWithPrevious = !list.isEmpty() && r->join->currentIndex() == 1;
        list.append(c);
    }
    return list;
}

bool FilterDialog::apply()
{
    try {
        const QString expression = buildFilterExpression(m_dataset, conditions());
        // The filter is switched off before the expression changes and switched on again only for
        // a non-empty one, so applying no conditions leaves every record shown.
        m_dataset.setFiltered(false);
        m_dataset.setFilter(expression);
        if (!expression.isEmpty())
            m_dataset.setFiltered(true);
    } catch (const ds::Error& error) {
        // Errors from building the expression (unknown field, unsuitable value) or from the
        // dataset are shown, and the dialog stays open with the rows as typed.
        MessageBox::warning(this, error.text());
        return false;
    }
    accept();
    return true;
}

void FilterDialog::clearFilter()
{
    try {
        m_dataset.setFiltered(false);
        m_dataset.setFilter(QString());
    } catch (const ds::Error& error) {
        MessageBox::warning(this, error.text());
        return;
    }
    accept();
}

} // namespace dw
