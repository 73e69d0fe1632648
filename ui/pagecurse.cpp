#include "pagecurse.h"

TPageCurse::TPageCurse(QWidget* parent) : QWidget(parent) {}

void TPageCurse::bindDataModule(Tdm& dataModule) { m_dm = &dataModule; }

void TPageCurse::AdvTabSheet4Show() {}

void TPageCurse::wwDBNavigator6DeleteClick() {}
