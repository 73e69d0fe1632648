/*
 * Shows the fleet's suspect refuellings in a read-only table. refresh runs anomalies::checkFleet
 * on the data module's database over m_period, where no period means the whole history. It keeps
 * the results in m_findings and rebuilds the table in the same order, so a table row index is also
 * an index into m_findings. goToRow relies on that match to make the row's car current in adoCar
 * and its event current in adoIstoric. setPeriod stores the period, updates the label and calls
 * refresh. The constructor only builds the widgets and runs no query.
 */
#include "frmanomalii.h"

#include <charts/chartbuilder.h>
#include <data/dm.h>
#include <reports/perioada.h>
#include <widgets/messagebox.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Items get only the enabled and selectable flags, so no cell can be edited even apart from the
// table's edit triggers; number cells are right-aligned.
QTableWidgetItem* cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Fixed-point text with a set number of decimals, e.g. numberText(7.456, 2) gives "7.46" and
// numberText(5, 2) gives "5.00".
QString numberText(double value, int decimals) { return QString::number(value, 'f', decimals); }

} // namespace

// The Qt::Window flag makes this a separate top-level window that is still owned by, and deleted
// with, its parent.
TfrmAnomalii::TfrmAnomalii(Tdm& dataModule, QWidget* parent) : QWidget(parent, Qt::Window), m_dm(dataModule)
{
    setObjectName(QStringLiteral("frmAnomalii"));
    setWindowTitle(QStringLiteral("Alimentari suspecte"));
    resize(1000, 560);

    LabelReguli = new QLabel(anomalies::rulesText(), this);
    LabelReguli->setObjectName(QStringLiteral("LabelReguli"));
    LabelReguli->setWordWrap(true);
    LabelPerioada = new QLabel(this);
    LabelPerioada->setObjectName(QStringLiteral("LabelPerioada"));
    BtnPerioada = new QPushButton(QStringLiteral("Perioada..."), this);
    BtnPerioada->setObjectName(QStringLiteral("BtnPerioada"));
    BtnToataIstoria = new QPushButton(QStringLiteral("Toata istoria"), this);
    BtnToataIstoria->setObjectName(QStringLiteral("BtnToataIstoria"));

    // Starts with no rows; refresh sets the row count to the number of findings.
    Grid = new QTableWidget(0, 8, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Masina"), QStringLiteral("Data"), QStringLiteral("Kilometraj"),
                                     QStringLiteral("Km parcursi"), QStringLiteral("Carburant [L]"),
                                     QStringLiteral("Suma"), QStringLiteral("Consum/100 km"), QStringLiteral("Motiv")});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(false);
    LabelTotal = new QLabel(this);
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    BtnInchide = new QPushButton(QStringLiteral("Inchide"), this);
    BtnInchide->setObjectName(QStringLiteral("BtnInchide"));

    auto* period = new QHBoxLayout;
    period->addWidget(LabelPerioada);
    period->addWidget(BtnPerioada);
    period->addWidget(BtnToataIstoria);
    period->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelTotal, 1);
    bottom->addWidget(BtnInchide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelReguli);
    layout->addLayout(period);
    layout->addWidget(Grid, 1);
    layout->addLayout(bottom);

    connect(BtnPerioada, &QPushButton::clicked, this, &TfrmAnomalii::BtnPerioadaClick);
    // An empty optional means the whole history; setPeriod then runs the check again at once.
    connect(BtnToataIstoria, &QPushButton::clicked, this, [this] { setPeriod(std::nullopt); });
    connect(BtnInchide, &QPushButton::clicked, this, &QWidget::close);
    // A double click and an activation (Enter) both lead to goToRow; the column clicked does not
    // matter.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { goToRow(row); });
    connect(Grid, &QTableWidget::cellActivated, this, [this](int row, int) { goToRow(row); });
    // The label matches the empty m_period, but the table stays empty until refresh or setPeriod
    // runs.
    LabelPerioada->setText(QStringLiteral("Perioada: toata istoria"));
}

void TfrmAnomalii::setPeriod(const std::optional<chartdata::Period>& period)
{
    // The check runs again even when the period chosen equals the current one.
    m_period = period;
    LabelPerioada->setText(QStringLiteral("Perioada: ")
                           + (period ? charts::periodText(*period) : QStringLiteral("toata istoria")));
    refresh();
}

void TfrmAnomalii::BtnPerioadaClick()
{
    TfrmPerioada dialog(this);
    // Cancel leaves the period and the list as they were.
    if (dialog.exec() == QDialog::Accepted)
        setPeriod(chartdata::Period{dialog.startDate(), dialog.endDate()});
}

void TfrmAnomalii::refresh()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // If checkFleet throws, the wait cursor is restored before the exception goes on. m_findings
    // and the table then keep the previous results, because the assignment never happens.
    try {
        m_findings = anomalies::checkFleet(m_dm.cnc.database(), m_period);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Dropping to zero rows first deletes every old item, so no cell of the previous list survives
    // into a shorter or longer new one.
    Grid->setRowCount(0);
    Grid->setRowCount(int(m_findings.size()));
    for (int row = 0; row < int(m_findings.size()); ++row) {
        const anomalies::FleetFinding& f = m_findings[std::size_t(row)];
        const anomalies::Refuelling& r = f.finding.refuelling;
        const anomalies::Measure& m = f.finding.measure;
        Grid->setItem(row, 0, cell(f.serial));
        Grid->setItem(row, 1, cell(r.date.toString(QStringLiteral("dd.MM.yyyy"))));
        Grid->setItem(row, 2, cell(QString::number(r.odometer), true));
        // The distance is left blank when the refuelling has no previous one to measure from; the
        // consumption is blank when the measure is not plausible.
        Grid->setItem(row, 3, cell(m.hasPrevious ? QString::number(m.distance) : QString(), true));
        Grid->setItem(row, 4, cell(QString::number(r.litres), true));
        Grid->setItem(row, 5, cell(numberText(r.amount, 2), true));
        Grid->setItem(row, 6, cell(m.plausible ? numberText(m.consumption, 2) : QString(), true));
        // The full reason also goes into the tooltip, since the last column can be too narrow to
        // show it.
        QTableWidgetItem* reason = cell(f.finding.text());
        reason->setToolTip(f.finding.text());
        Grid->setItem(row, 7, reason);
    }
    Grid->resizeColumnsToContents();
    LabelTotal->setText(QStringLiteral("Alimentari semnalate: %1").arg(m_findings.size()));
    // refresh also shows and raises the window, which is how the main menu brings it up.
    show();
    raise();
    activateWindow();
}

bool TfrmAnomalii::goToRow(int row)
{
    // A row outside the findings returns false with no message.
    if (row < 0 || row >= int(m_findings.size()))
        return false;
    const anomalies::Refuelling& r = m_findings[std::size_t(row)].finding.refuelling;
    // The car must be found in the open cars dataset. When the dataset is closed, or a search
    // filter hides the car, the user is told and nothing moves.
    if (!m_dm.adoCar->isOpen() || !m_dm.adoCar->locate(QStringLiteral("id"), r.car)) {
        dw::MessageBox::information(this, QStringLiteral("Masina %1 nu este printre masinile afisate (cautarea o ascunde).")
                                              .arg(m_findings[std::size_t(row)].serial));
        return false;
    }
    // The refuelling is located only when the history dataset is open; its result is not checked,
    // so true comes back once the car was found.
    if (m_dm.adoIstoric->isOpen())
        m_dm.adoIstoric->locate(QStringLiteral("EventID"), r.eventId);
    return true;
}
