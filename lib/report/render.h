#pragma once

// One routine draws a prepared page, whatever the device: the preview, the printer, the PDF
// writer and PNG images all go through paintPage.

#include "report/prepared.h"

class QPainter;

namespace rpt {

// Paints `page` with the painter's coordinates in page units (96-dpi pixels, the paper's
// top-left corner at 0,0). Fonts are sized for the painter's device, so any resolution works.
void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& page);

// Paints `page` scaled into `target` (in the painter's current coordinates), keeping its
// proportions; the paper is filled white first.
void paintPageInto(QPainter& painter, const PreparedReport& report, const PreparedPage& page, const QRectF& target);

} // namespace rpt
