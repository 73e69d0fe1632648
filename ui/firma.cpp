#include "firma.h"

TfrmFirma* frmFirma = nullptr;

TfrmFirma::TfrmFirma(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFirma"));
    setWindowTitle(QStringLiteral("Date firma"));
}
