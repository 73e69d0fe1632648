#pragma once

#include <QDialog>

// The period dialog of the period reports. For now a plain window with its caption; its
// calendars come with the reports.
class TfrmPerioada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPerioada(QWidget* parent = nullptr);
};

extern TfrmPerioada* frmPerioada;
