#pragma once

#include <data/anomalypass.h>

#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QTableWidget;
QT_END_NAMESPACE
class Tdm;

// The refuellings of the whole fleet that do not add up, with the reason of each and the rules
// explained above the list; over the whole history or a period chosen in the period dialog.
// A double click (or Enter) on a row makes its car and refuelling current in the program.
class TfrmAnomalii : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAnomalii(Tdm& dataModule, QWidget* parent = nullptr);

    QLabel* LabelReguli = nullptr;
    QLabel* LabelPerioada = nullptr;
    QPushButton* BtnPerioada = nullptr;      // "Perioada..."
    QPushButton* BtnToataIstoria = nullptr;  // "Toata istoria"
    QTableWidget* Grid = nullptr;
    QLabel* LabelTotal = nullptr;
    QPushButton* BtnInchide = nullptr;

    // Checks the fleet again and fills the list; shows the window.
    void refresh();
    void setPeriod(const std::optional<chartdata::Period>& period);
    void BtnPerioadaClick();
    // Makes the car and the refuelling of a row current; false (with a message) when the car is
    // not among the cars shown (the search hides it).
    bool goToRow(int row);

    const std::vector<anomalies::FleetFinding>& findings() const { return m_findings; }

private:
    Tdm& m_dm;
    std::optional<chartdata::Period> m_period;
    std::vector<anomalies::FleetFinding> m_findings;
};
