/*
 * Hosts the charts window. The list is filled from the charts catalogue, with each item holding
 * its chart kind as an int in Qt::UserRole. Changing the selected row calls refresh. refresh
 * builds a ChartRequest, using the current car for car charts or m_period for fleet charts, runs
 * charts::buildChart, hands the chart to the view and keeps the rest in m_built. m_built supplies
 * the hover tooltips through pointText. A change of period redraws only when a fleet chart is
 * selected. Export and printing use the chart the view currently holds, at its on-screen size.
 */
#include "frmgrafice.h"

#include <data/clock.h>
#include <data/dm.h>
#include <reports/perioada.h>
#include <widgets/filedialog.h>
#include <widgets/messagebox.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>
#include <QVBoxLayout>
#include <QXYSeries>

#include <cmath>

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The point of a series nearest to `at` along the time axis.
int nearestPoint(const QXYSeries* series, const QPointF& at)
{
    int best = -1;
    qreal distance = 0;
    for (int i = 0; i < series->count(); ++i) {
        const qreal d = std::abs(series->at(i).x() - at.x());
        if (best < 0 || d < distance) {
            best = i;
            distance = d;
        }
    }
    return best;
}

} // namespace

// The period defaults to the last twelve months counted back from Clock::today(); setPeriod at the
// end of the constructor puts it in the label.
TfrmGrafice::TfrmGrafice(Tdm& dataModule, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dm(dataModule), m_period(charts::lastTwelveMonths(Clock::today()))
{
    setObjectName(QStringLiteral("frmGrafice"));
    setWindowTitle(QStringLiteral("Grafice consum si cost"));
    resize(1100, 700);

    ListGrafice = new QListWidget(this);
    ListGrafice->setObjectName(QStringLiteral("ListGrafice"));
    for (const charts::ChartKindInfo* k = charts::begin(); k != charts::end(); ++k) {
        auto* item = new QListWidgetItem(k->caption, ListGrafice);
        // The kind is stored as an int so that currentKind and showChart can find it again from
        // the item.
        item->setData(Qt::UserRole, int(k->kind));
        item->setToolTip(k->ofCar ? QStringLiteral("Masina curenta, toata istoria")
                                  : QStringLiteral("Tot parcul, in perioada aleasa"));
    }
    ListGrafice->setFixedWidth(250);

    LabelMasina = new QLabel(this);
    LabelMasina->setObjectName(QStringLiteral("LabelMasina"));
    LabelPerioada = new QLabel(this);
    LabelPerioada->setObjectName(QStringLiteral("LabelPerioada"));
    BtnPerioada = button(QStringLiteral("BtnPerioada"), QStringLiteral("Perioada..."), this);

    ChartView = new QChartView(this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setRubberBand(QChartView::RectangleRubberBand);
    ChartView->setToolTip(QStringLiteral("Trageti cu mouse-ul peste grafic pentru a mari o zona; clic dreapta revine"));
    LabelNota = new QLabel(this);
    LabelNota->setObjectName(QStringLiteral("LabelNota"));
    LabelNota->setWordWrap(true);

    BtnFaraZoom = button(QStringLiteral("BtnFaraZoom"), QStringLiteral("Fara marire"), this);
    BtnPng = button(QStringLiteral("BtnPng"), QStringLiteral("Salveaza PNG..."), this);
    BtnSvg = button(QStringLiteral("BtnSvg"), QStringLiteral("Salveaza SVG..."), this);
    BtnPdf = button(QStringLiteral("BtnPdf"), QStringLiteral("Salveaza PDF..."), this);
    BtnTiparire = button(QStringLiteral("BtnTiparire"), QStringLiteral("Tipareste..."), this);
    BtnInchide = button(QStringLiteral("BtnInchide"), QStringLiteral("Inchide"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(LabelMasina);
    top->addSpacing(24);
    top->addWidget(LabelPerioada);
    top->addWidget(BtnPerioada);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnFaraZoom);
    buttons->addStretch(1);
    for (QPushButton* b : {BtnPng, BtnSvg, BtnPdf, BtnTiparire, BtnInchide})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(ChartView, 1);
    right->addWidget(LabelNota);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ListGrafice);
    layout->addLayout(right, 1);

    // Nothing is drawn until a row becomes current, either by showChart or by the user.
    connect(ListGrafice, &QListWidget::currentRowChanged, this, [this] { refresh(); });
    connect(BtnPerioada, &QPushButton::clicked, this, &TfrmGrafice::BtnPerioadaClick);
    connect(BtnFaraZoom, &QPushButton::clicked, this, [this] {
        if (ChartView->chart())
            ChartView->chart()->zoomReset();
    });
    connect(BtnPng, &QPushButton::clicked, this, [this] { exportChart(charts::FileFormat::Png); });
    connect(BtnSvg, &QPushButton::clicked, this, [this] { exportChart(charts::FileFormat::Svg); });
    connect(BtnPdf, &QPushButton::clicked, this, [this] { exportChart(charts::FileFormat::Pdf); });
    connect(BtnTiparire, &QPushButton::clicked, this, &TfrmGrafice::BtnTiparireClick);
    connect(BtnInchide, &QPushButton::clicked, this, &QWidget::close);
    // F5 reads the figures again (the chart does not follow edits made meanwhile by itself).
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] {
        // With no chart selected there is nothing to redraw.
        if (ListGrafice->currentItem())
            refresh();
    });
    // No item is current yet, so this only sets the period label and builds no chart.
    setPeriod(m_period);
}

TfrmGrafice::~TfrmGrafice() = default;

charts::ChartKind TfrmGrafice::currentKind() const
{
    const QListWidgetItem* item = ListGrafice->currentItem();
    // With no selection the car consumption kind is assumed.
    return item ? charts::ChartKind(item->data(Qt::UserRole).toInt()) : charts::ChartKind::CarConsumption;
}

void TfrmGrafice::showChart(charts::ChartKind kind)
{
    // setCurrentRow on the row that is already current would not emit currentRowChanged, so that
    // case calls refresh directly. Otherwise the signal does the redraw. A kind missing from the
    // list changes nothing, but the window is still shown.
    for (int row = 0; row < ListGrafice->count(); ++row)
        if (ListGrafice->item(row)->data(Qt::UserRole).toInt() == int(kind)) {
            if (ListGrafice->currentRow() == row)
                refresh();
            else
                ListGrafice->setCurrentRow(row);
        }
    show();
    raise();
    activateWindow();
}

QString TfrmGrafice::carSerial() const
{
    // The serial is read only when the data module reports a nonzero current car id; otherwise it
    // is empty.
    return m_dm.currentCarId() ? m_dm.field(QStringLiteral("adoCarSerialNumber")).asString() : QString();
}

void TfrmGrafice::setPeriod(const chartdata::Period& period)
{
    m_period = period;
    LabelPerioada->setText(QStringLiteral("Perioada parcului: ") + charts::periodText(period));
    // Car charts always span the whole history, so a new period redraws only a fleet chart.
    if (ListGrafice->currentItem() && !charts::info(currentKind()).ofCar)
        refresh();
}

void TfrmGrafice::BtnPerioadaClick()
{
    TfrmPerioada dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        setPeriod({dialog.startDate(), dialog.endDate()});
}

void TfrmGrafice::refresh()
{
    const charts::ChartKind kind = currentKind();
    charts::ChartRequest request;
    request.kind = kind;
    // Car charts get the current car's id and serial; fleet charts get the period. The other
    // fields keep their defaults.
    if (charts::info(kind).ofCar) {
        request.car = m_dm.currentCarId();
        request.serial = carSerial();
    } else {
        request.period = m_period;
    }
    // The car label shows "-" when no car is current. It is visible only for car charts, and the
    // period button is enabled only for fleet charts.
    LabelMasina->setText(QStringLiteral("Masina: ") + (m_dm.currentCarId() ? carSerial() : QStringLiteral("-")));
    LabelMasina->setVisible(charts::info(kind).ofCar);
    BtnPerioada->setEnabled(!charts::info(kind).ofCar);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    charts::BuiltChart built;
    // On an exception the cursor is restored and the old chart stays in the view, because m_built
    // has not been touched yet.
    try {
        built = charts::buildChart(m_dm.cnc.database(), request);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The view takes the new chart and gives up the one it showed (its first, empty one too).
    QChart* old = ChartView->chart();
    m_built = std::move(built);
    ChartView->setChart(m_built.chart.release());
    delete old;
    LabelNota->setText(m_built.note);
    LabelNota->setVisible(!m_built.note.isEmpty());
    // The old series were deleted with the old chart, so the hover connections are made again for
    // the new one.
    installTooltips();
}

QString TfrmGrafice::pointText(const QObject* series, int index) const
{
    // A series or index that has no description yields an empty string from value().
    return m_built.pointTexts.value(series).value(index);
}

void TfrmGrafice::installTooltips()
{
    for (QAbstractSeries* series : ChartView->chart()->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            // XY series get a tooltip only when m_built has descriptions for them; bar sets are
            // connected in every case.
            if (!m_built.pointTexts.contains(xy))
                continue;
            connect(xy, &QXYSeries::hovered, this, [this, xy](const QPointF& point, bool state) {
                // The hovered signal of an XY series gives a position, not an index, so the
                // nearest point on the time axis stands in for it.
                showTooltip(xy, nearestPoint(xy, point), state);
            });
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets())
                connect(set, &QBarSet::hovered, this,
                        [this, set](bool state, int index) { showTooltip(set, index, state); });
        }
    }
}

void TfrmGrafice::showTooltip(const QObject* series, int index, bool hovered)
{
    if (hovered)
        QToolTip::showText(QCursor::pos(), pointText(series, index), ChartView);
    else
        QToolTip::hideText();
}

bool TfrmGrafice::exportChart(charts::FileFormat format)
{
    // The table is indexed by int(format), so the enum must have Png, Svg and Pdf as 0, 1 and 2.
    static const char* const suffixes[] = {"png", "svg", "pdf"};
    const QString suffix = QLatin1String(suffixes[int(format)]);
    dw::FileDialog::Request request;
    request.caption = QStringLiteral("Salvare grafic");
    request.directory = QDir::homePath();
    request.fileName = QStringLiteral("grafic.") + suffix;
    request.filter = QStringLiteral("Fisiere %1 (*.%2)").arg(suffix.toUpper(), suffix);
    QString path = dw::FileDialog::getSaveFileName(this, request);
    if (path.isEmpty())
        return false;
    // The suffix is added when missing and compared without regard to case: "rap" becomes
    // "rap.png", while "rap.PNG" is kept as typed.
    if (!path.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        path += u'.' + suffix;
    try {
        // The file gets the chart's current on-screen size. The flag is true only for PNG.
        charts::writeChart(*ChartView->chart(), format, path, ChartView->chart()->size().toSize(),
                           format == charts::FileFormat::Png);
    } catch (const std::exception& error) {
        dw::MessageBox::critical(this, QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void TfrmGrafice::printChart(QPrinter& printer)
{
    charts::printChart(*ChartView->chart(), printer, ChartView->chart()->size().toSize());
}

void TfrmGrafice::BtnTiparireClick()
{
    // The printer starts at high resolution in landscape; the print dialog can change both. Cancel
    // prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Tiparire grafic"));
    if (dialog.exec() == QDialog::Accepted)
        printChart(printer);
}
