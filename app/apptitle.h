#pragma once

#include <QString>

// The application's title: the caption of the password window and of the program's message boxes.
inline QString applicationTitle() { return QStringLiteral("Odex"); }
