#include "preparecrossing.h"

namespace rpt::prep {

std::optional<Crossing> planCrossing(const Band& band, const std::vector<const Object*>& pieces, const std::vector<AcrossBand>& across)
{
    Crossing plan;
    plan.across = &across;
    plan.cells.resize(across.size());
    bool crosses = false;
    // Vertical bands stand on the page, the objects on their band; half a pixel is allowed for
    // the rounding of the positions written in the file.
    auto within = [&band](const Object& o, const Band& vertical) {
        const double left = band.left + o.rect.left();
        const double right = band.left + o.rect.right();
        return left >= vertical.left - 0.5 && right <= vertical.left + vertical.width + 0.5;
    };
    for (const Object* o : pieces) {
        std::size_t i = 0;
        while (i < across.size() && !within(*o, *across[i].band))
            ++i;
        if (i < across.size()) {
            plan.cells[i].push_back(o);
            crosses = true;
        } else {
            plan.fixed.push_back(o);
        }
    }
    if (!crosses)
        return std::nullopt;
    return plan;
}

} // namespace rpt::prep
