#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Deadlines of a car: insurance, inspection, vignette, service and the like, due on a date, at an
// odometer reading, or both (whichever comes first).
namespace termene {

enum class Tip { RCA, CASCO, ITP, Rovinieta, Revizie, Tahograf, Extinctor, TrusaMedicala, Altele };

// The kinds as the user sees and the database stores them, in the order of Tip.
const QStringList& denumiriTipuri();
QString denumire(Tip tip);
// The kind named `text` (as stored); Altele for a text that names none.
Tip tipDinDenumire(const QString& text);

struct Termen {
    Tip tip = Tip::Altele;
    std::optional<QDate> data;        // due date
    std::optional<qint64> km;         // due odometer reading
    bool efectuat = false;
};

// How the next deadline of the same kind follows a done one.
struct Reinnoire {
    int luni = 12;                 // RCA, CASCO, Rovinieta, Tahograf, Extinctor, Trusa medicala, Altele
    int aniItp = 1;                // ITP: 1 or 2 years
    qint64 distantaRevizie = 0;    // Revizie: the same distance again
};

// The deadline that follows `efectuat`, of the same kind, not done. A due date moves by the
// period (ITP by 1 or 2 years); a due odometer reading by the revision distance.
Termen urmatorul(const Termen& efectuat, const Reinnoire& reinnoire);

} // namespace termene
