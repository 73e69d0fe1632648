#pragma once

// One routine draws a prepared page, whatever the device: the preview, the printer, the PDF
// writer and PNG images all go through paintPage.

#include "report/prepared.h"

#include <memory>

#include <QPen>

class QPainter;

namespace rpt {

// The pen of a frame side, a line or a shape's outline.
QPen makePen(const LineStyle& line);

// Paints `page` with the painter's coordinates in page units (96-dpi pixels, the paper's
// top-left corner at 0,0). Fonts are sized for the painter's device, so any resolution works.
void paintPage(QPainter& painter, const PreparedReport& report, const PreparedPage& page);

// Paints the pages of one report on one device, as paintPage does. The fonts and pens of each
// style are set up once and kept from page to page, so a document of many pages (PDF export,
// printing) costs far less than a paintPage call per page.
class ReportPainter {
public:
    explicit ReportPainter(const PreparedReport& report);
    ~ReportPainter();
    ReportPainter(const ReportPainter&) = delete;
    ReportPainter& operator=(const ReportPainter&) = delete;

    void paintPage(QPainter& painter, const PreparedPage& page);

    struct State; // per style set-up and what a page gathers while it is painted

private:
    const PreparedReport& m_report;
    std::unique_ptr<State> m_state;
};

// Paints `page` scaled into `target` (in the painter's current coordinates), keeping its
// proportions; the paper is filled white first.
void paintPageInto(QPainter& painter, const PreparedReport& report, const PreparedPage& page, const QRectF& target);

} // namespace rpt
