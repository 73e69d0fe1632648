/*
 * A caption-only dialog and a global pointer to it, which starts null.
 */
#include "perioada.h"

TfrmPerioada* frmPerioada = nullptr;

TfrmPerioada::TfrmPerioada(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPerioada"));
    setWindowTitle(QStringLiteral("Perioada de raportare"));
}
