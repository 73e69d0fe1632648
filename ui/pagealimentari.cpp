#include "pagealimentari.h"

TPageAlimentari::TPageAlimentari(QWidget* parent) : QWidget(parent) {}

void TPageAlimentari::bindDataModule(Tdm&) {}
