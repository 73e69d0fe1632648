#pragma once

#include <QWidget>

class Tdm;

namespace dw {
class DbLookupComboDlg;
class DbNavigator;
class DbRichEdit;
class RecordViewPanel;
}

// The page "Detalii": every field of the current car, one labelled editor per row, where cars
// are added, changed and deleted. The rows keep a fixed order: the insert hint tells the user
// to fill only the first four and the last three for a new car, the rows in between holding
// the totals that the consumption recalculation writes.
class TPageDetalii : public QWidget {
    Q_OBJECT
public:
    explicit TPageDetalii(QWidget* parent = nullptr);

    // Binds the panel and the navigator to the cars, the owner lookup to the drivers of the
    // current company (called once dm exists).
    void bindDataModule(Tdm& dataModule);

    dw::RecordViewPanel* wwRecordViewPanel1 = nullptr;
    dw::DbLookupComboDlg* wwDBLookupComboDlg3 = nullptr;
    dw::DbRichEdit* wwDBRichEdit1 = nullptr;
    dw::DbNavigator* wwDBNavigator3 = nullptr;
};
