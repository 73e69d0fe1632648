#pragma once

#include "proiectiekm.h"
#include "termene.h"

#include <QDate>
#include <QString>

#include <optional>

// How far off a deadline is, in words and as an urgency, as of a given day.
namespace scadenta {

enum class Urgenta { Depasit, Aproape, Departe, Necunoscut };

// Due within this many days counts as near.
constexpr int ZileAproape = 14;

struct Stare {
    Urgenta urgenta = Urgenta::Necunoscut;
    // The day the deadline falls due: its date, or the day the projection reaches its reading,
    // whichever is sooner; invalid when neither is known. Sorting by it orders by urgency.
    QDate ziua;
    QString text;   // "expira in 5 zile", "depasit cu 3 zile", "in circa 1.200 km, estimat 20.01.2027"
};

// `kmEstimare` is the projection of the car's odometer for the deadline's reading (none when it
// could not be made); `kmCunoscut` the car's last known reading, used when there is no projection.
Stare stare(const termene::Termen& termen, const QDate& azi,
            const std::optional<proiectiekm::Estimare>& kmEstimare, std::optional<qint64> kmCunoscut);

// "1.200": thousands grouped with a point, as Romanian writes them.
QString kilometri(qint64 km);

} // namespace scadenta
