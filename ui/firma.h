#pragma once

#include <QDialog>

// The companies and drivers window. For now a plain window with its caption; its grids come
// with the companies and drivers work.
class TfrmFirma : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFirma(QWidget* parent = nullptr);
};

extern TfrmFirma* frmFirma;
