#pragma once

#include <QDateTime>

// A prepared report: the pages that preparation produced, each a list of placed objects with
// their final rectangles and texts. The preview, the printer and the exports draw these pages;
// the preview's edit mode changes them in place.

#include "report/model.h"

#include <QImage>
#include <QSizeF>

#include <optional>
#include <vector>

namespace rpt {

// What all placed copies of one template object share: kind, font, alignment, frame, fill,
// picture, pen and shape. The template object's text and rectangle are not used from here.
struct PlacedStyle {
    Object object;   // the template object (its extras left out)
    QImage picture;  // decoded picture, for picture objects
    double gapX = 2; // space between the rectangle and the text, in page units
    double gapY = 1;
};

// One placed copy of a template object. A report holds a million of them at 100,000 rows, so
// what all copies share (the name and the look) is reached through the style.
struct PlacedObject {
    QRectF rect;      // on the page, in 96-dpi pixels from the paper's top-left corner
    QString text;     // resolved text
    int style = 0;    // index into PreparedReport::styles
    int picture = -1; // a picture read from the data (index into PreparedReport::pictures); -1: the template's own
    std::optional<qint32> userData;
};

struct PreparedPage {
    QSizeF size; // paper size in 96-dpi pixels (orientation applied)
    std::vector<PlacedObject> objects;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
    std::vector<PlacedStyle> styles;
    ReportSettings settings;
    TemplateFormat format = TemplateFormat::Prt;
    QString title;
    QDateTime preparedAt;         // the moment the preparation started (StartDateTime)
    QStringList warnings;         // objects and bands left out, scripts not run
    std::vector<QImage> pictures; // pictures read from the data, kept apart: most objects have none

    const QImage& pictureOf(const PlacedObject& o) const
    {
        return o.picture >= 0 ? pictures[std::size_t(o.picture)] : styleOf(o).picture;
    }

    const PlacedStyle& styleOf(const PlacedObject& o) const { return styles[std::size_t(o.style)]; }
    // The name of the template object the placed one was made from.
    const QString& nameOf(const PlacedObject& o) const { return styleOf(o).object.name; }
    bool isEmpty() const { return pages.empty(); }
};

} // namespace rpt
