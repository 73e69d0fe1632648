/*
 * Names the deadline kinds, converts between Tip and its stored name, and computes the deadline
 * that follows a done one.
 */
#include "termene.h"

namespace termene {

const QStringList& denumiriTipuri()
{
    // Position i holds the name of Tip value i; denumire and tipDinDenumire depend on this order.
    static const QStringList names{
        QStringLiteral("RCA"),       QStringLiteral("CASCO"),     QStringLiteral("ITP"),
        QStringLiteral("Rovinieta"), QStringLiteral("Revizie"),   QStringLiteral("Tahograf"),
        QStringLiteral("Extinctor"), QStringLiteral("Trusa medicala"), QStringLiteral("Altele"),
    };
    return names;
}

QString denumire(Tip tip)
{
    return denumiriTipuri().at(int(tip));
}

Tip tipDinDenumire(const QString& text)
{
    // The match is exact and case-sensitive after trimming, so "rca" gives Altele.
    const qsizetype index = denumiriTipuri().indexOf(text.trimmed());
    return index < 0 ? Tip::Altele : Tip(index);
}

Termen urmatorul(const Termen& efectuat, const Reinnoire& reinnoire)
{
    Termen next;
    next.tip = efectuat.tip;
    if (efectuat.data) {
        next.data = efectuat.tip == Tip::ITP ? efectuat.data->addYears(reinnoire.aniItp)
                                             : efectuat.data->addMonths(reinnoire.luni);
    }
    // Example: a revision done at 120000 with distance 15000 gives 135000; a distance of 0 leaves
    // the next deadline with no reading.
    if (efectuat.km && reinnoire.distantaRevizie > 0)
        next.km = *efectuat.km + reinnoire.distantaRevizie;
    return next;
}

} // namespace termene
