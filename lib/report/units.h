#pragma once

// Length conversions between the model's 96-dpi pixels and the units the
// template formats store.

namespace rpt::units {

inline constexpr double pixelsPerInch = 96.0;
inline constexpr double mmPerInch = 25.4;
inline constexpr double pixelsPerMm = pixelsPerInch / mmPerInch; // 3.77952755...
inline constexpr double pointsPerInch = 72.0;

constexpr double mmToPx(double mm) { return mm * pixelsPerMm; }
constexpr double pxToMm(double px) { return px / pixelsPerMm; }
constexpr double tenthMmToPx(double tenths) { return tenths * pixelsPerMm / 10.0; }
constexpr double pxToTenthMm(double px) { return px * 10.0 / pixelsPerMm; }
constexpr double ptToPx(double pt) { return pt * pixelsPerInch / pointsPerInch; }
constexpr double pxToPt(double px) { return px * pointsPerInch / pixelsPerInch; }

} // namespace rpt::units
