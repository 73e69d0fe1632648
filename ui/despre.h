#pragma once

#include <QDialog>

// The about box. For now a plain window with its caption; its content comes later.
class TFrmDespre : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDespre(QWidget* parent = nullptr);
};

extern TFrmDespre* frmDespre;
