#pragma once

#include <charts/chartbuilder.h>
#include <charts/chartexport.h>

#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QChartView;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
QT_END_NAMESPACE
class Tdm;

// The charts window: the current car's consumption, cost per 100 km and monthly fuel cost, and
// the fleet's monthly cost, consumption per car and kilometres per month over a period chosen
// in the period dialog. Dragging over the chart zooms in, a right click zooms out; the chart is
// written to PNG, SVG or PDF or printed. Not modal: it stays open while the user works on.
class TfrmGrafice : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGrafice(Tdm& dataModule, QWidget* parent = nullptr);
    ~TfrmGrafice() override;

    QListWidget* ListGrafice = nullptr;   // the six charts
    QLabel* LabelMasina = nullptr;        // the car of the car charts
    QLabel* LabelPerioada = nullptr;      // the period of the fleet charts
    QPushButton* BtnPerioada = nullptr;   // "Perioada..."
    QChartView* ChartView = nullptr;
    QLabel* LabelNota = nullptr;          // what the band means, what was left out
    QPushButton* BtnFaraZoom = nullptr;
    QPushButton* BtnPng = nullptr;
    QPushButton* BtnSvg = nullptr;
    QPushButton* BtnPdf = nullptr;
    QPushButton* BtnTiparire = nullptr;
    QPushButton* BtnInchide = nullptr;

    // Shows `kind` (a car chart for the data module's current car) and brings the window up.
    void showChart(charts::ChartKind kind);
    // Draws the chart selected in the list again from the database.
    void refresh();
    charts::ChartKind currentKind() const;

    const chartdata::Period& period() const { return m_period; }
    void setPeriod(const chartdata::Period& period);
    // "Perioada...": the period dialog; OK takes its two dates.
    void BtnPerioadaClick();

    // The description of a point of a series or bar set (empty when none).
    QString pointText(const QObject* series, int index) const;

    // Asks for a file and writes the chart as shown; false when cancelled or failed (the
    // failure has been reported).
    bool exportChart(charts::FileFormat format);
    void printChart(QPrinter& printer);
    void BtnTiparireClick();

private:
    void installTooltips();
    void showTooltip(const QObject* series, int index, bool hovered);
    QString carSerial() const;

    Tdm& m_dm;
    charts::BuiltChart m_built;   // the descriptions of the points; the view owns the chart
    chartdata::Period m_period;
};
