/*
 * Moves the laid-out objects of one band down below objects that came out taller than their
 * template rectangle, as each object's ShiftMode extra asks. Objects are visited by the tops of
 * their template rectangles, so an object already moved counts as grown for those below it.
 */
#include "prepareshift.h"

#include <algorithm>
#include <numeric>

namespace rpt::prep {

namespace {

enum class Shift { Always,
                   WhenOverlapped,
                   Never };

Shift shiftOf(const Object& o)
{
    // No ShiftMode, or any text other than the two named ones, shifts always.
    const RawProperty* stated = o.extras.find(QStringLiteral("ShiftMode"));
    if (!stated)
        return Shift::Always;
    const QString mode = stated->text.trimmed();
    if (mode.compare(QLatin1String("smDontShift"), Qt::CaseInsensitive) == 0)
        return Shift::Never;
    if (mode.compare(QLatin1String("smWhenOverlapped"), Qt::CaseInsensitive) == 0)
        return Shift::WhenOverlapped;
    return Shift::Always;
}

// In page pixels; smaller differences count as rounding, not as growth or overlap.
constexpr double tolerance = 0.01;

} // namespace

void shiftBelowGrown(std::vector<PendingObject>& pending)
{
    // Most bands have nothing that grew: nothing to move.
    if (std::none_of(pending.begin(), pending.end(),
                     [](const PendingObject& p) { return p.rect.bottom() > p.object->rect.normalized().bottom() + tolerance; }))
        return;
    std::vector<std::size_t> order(pending.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Stable, so objects with the same top keep their pending order.
    std::stable_sort(order.begin(), order.end(), [&pending](std::size_t a, std::size_t b) {
        return pending[a].object->rect.normalized().top() < pending[b].object->rect.normalized().top();
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        PendingObject& p = pending[order[i]];
        const Shift mode = shiftOf(*p.object);
        if (mode == Shift::Never)
            continue;
        const QRectF placed = p.object->rect.normalized();
        double by = 0;
        for (std::size_t j = 0; j < i; ++j) {
            const PendingObject& above = pending[order[j]];
            const QRectF stated = above.object->rect.normalized();
            // Measured from the laid-out foot, which includes any shift the object above already
            // got, so moves cascade downward; above and across are judged on template rectangles.
            const double footMoved = above.rect.bottom() - stated.bottom();
            const bool whollyAbove = stated.bottom() <= placed.top() + tolerance;
            const bool across = stated.left() < placed.right() - tolerance && stated.right() > placed.left() + tolerance;
            // smAlways moves by the whole growth, smWhenOverlapped only by how far the foot now
            // reaches past this object's current top: a foot moved from 50 to 80 over a top at 60
            // moves it 30 or 20.
            if (footMoved <= tolerance || !whollyAbove || !across)
                continue;
            by = std::max(by, mode == Shift::Always ? footMoved : above.rect.bottom() - p.rect.top());
        }
        if (by > tolerance)
            p.rect.translate(0, by);
    }
}

} // namespace rpt::prep
