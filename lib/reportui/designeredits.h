#pragma once

// The changes the designer makes to a template, as plain functions on the model: each takes
// the report and answers the changed copy (or changes it in place), so that the designer can
// record the before and after of every step for undo.

#include "report/model.h"

#include <QList>
#include <QPointF>

namespace rpt {

// Where an object or band is: indexes into pages, bands and objects. -1 = none.
struct DesignerRef {
    int page = 0;
    int band = -1;
    int object = -1;
    bool hasBand() const { return band >= 0; }
    bool hasObject() const { return band >= 0 && object >= 0; }
    bool operator==(const DesignerRef&) const = default;
};

namespace designeredits {

// The bands of a page in the order they are laid out on the design page: .fr3 bands by their
// position, .prt bands (which are stacked) in the order they print; the vertical bands, which
// stand across the others, last, by their left.
QList<int> bandOrder(const Report& report, int page);
// The bands stacked down the design page: all but the vertical ones, in that order.
QList<int> stackedBands(const Report& report, int page);

// Valid references only: a band or object that no longer exists is dropped.
DesignerRef validated(const Report& report, DesignerRef ref);

Band* band(Report& report, const DesignerRef& ref);
const Band* band(const Report& report, const DesignerRef& ref);
Object* object(Report& report, const DesignerRef& ref);
const Object* object(const Report& report, const DesignerRef& ref);

// A name not yet used by any band or object of the report: prefix + the lowest free number.
QString freeName(const Report& report, const QString& prefix);

// A new object of `kind` with the designer's defaults, named freely, at `rect` in band `ref`.
// Answers the reference of the new object.
DesignerRef addObject(Report& report, const DesignerRef& bandRef, ObjectKind kind, const QRectF& rect);
void deleteObject(Report& report, const DesignerRef& ref);

// A new band of `kind` after the bands of the page (for .fr3 below the lowest one). A group
// header of a .prt template gets a group of its own on the page's first data band.
DesignerRef addBand(Report& report, int page, BandKind kind);
void deleteBand(Report& report, const DesignerRef& ref);
// Moves the band one place up (-1) or down (+1) in the layout order; answers its new reference.
DesignerRef moveBand(Report& report, const DesignerRef& ref, int step);
void setBandHeight(Report& report, const DesignerRef& ref, double height);
// The group expression of a group header/footer band (.prt: its group's; .fr3: its condition).
QString groupExpression(const Report& report, const DesignerRef& ref);
void setGroupExpression(Report& report, const DesignerRef& ref, const QString& expression);
void renameBand(Report& report, const DesignerRef& ref, const QString& name);

// A new report page with the designer's defaults after the last one; answers its index.
int addPage(Report& report);
// Removes a report page, unless it is the template's only one.
void deletePage(Report& report, int page);

// Stacks the .fr3 bands of a page one under the other, in layout order, keeping their gaps even
// (positions are what orders .fr3 bands).
void restackBands(Report& report, int page);

// Kind of band in Romanian, for the band strip and the band panel.
QString bandKindCaption(BandKind kind);
QString objectKindCaption(ObjectKind kind);

} // namespace designeredits
} // namespace rpt
