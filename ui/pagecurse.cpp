#include "pagecurse.h"

TPageCurse::TPageCurse(QWidget* parent) : QWidget(parent) {}

void TPageCurse::bindDataModule(Tdm&) {}
