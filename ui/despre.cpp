#include "despre.h"

TFrmDespre* frmDespre = nullptr;

TFrmDespre::TFrmDespre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDespre"));
    setWindowTitle(QStringLiteral("Despre"));
    resize(452, 271);
}
