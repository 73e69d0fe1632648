#pragma once

#include <QStringList>

// odexctl render TEMPLATE --pdf OUT: renders a .prt or .fr3 template to PDF with empty data.
int renderCommand(const QStringList& args);
