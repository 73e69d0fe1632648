#include "pagealimentari.h"

TPageAlimentari::TPageAlimentari(QWidget* parent) : QWidget(parent) {}

void TPageAlimentari::bindDataModule(Tdm& dataModule) { m_dm = &dataModule; }

void TPageAlimentari::RecalculeazaConsum() {}

void TPageAlimentari::wwDBNavigator4ButtonClick()
{
    RecalculeazaConsum();
}
