#pragma once

// Splitting a text by its lines where the room for it ends, as preparation measures texts.

#include "report/model.h"

#include <QString>

namespace rpt {

// How much of `text`, drawn in `font` and wrapped to `wrapWidth` (<= 0: lines break only at
// its line ends), fits in `height`: the length of its first whole lines that do (0 when not
// even the first one does, text.size() when all do). The rest begins a line of its own, so it
// wraps as it did in the whole text.
qsizetype linesFitting(const Font& font, const QString& text, double wrapWidth, double height);

// The text up to `end` without the line end it stops after.
QString linesBefore(const QString& text, qsizetype end);

} // namespace rpt
