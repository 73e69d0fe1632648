/*
 * Turns a data-layer error into the message the user reads, chosen by the error's kind: fixed
 * Romanian texts for a busy or full database, the error's own text for any other kind.
 */
#include "storeerrors.h"

QString storeErrorText(const ds::Error& error)
{
    switch (error.kind()) {
    case ds::Error::Kind::Busy:
        return QStringLiteral("Baza de date este folosita de alt program, asa ca modificarea nu a fost scrisa. "
                              "Randul este inca in editare: dupa ce celalalt program elibereaza baza de date, "
                              "salvati din nou.");
    case ds::Error::Kind::Full:
        return QStringLiteral("Nu mai este loc pe disc pentru baza de date, asa ca modificarea nu a fost scrisa "
                              "(nimic nu a fost scris pe jumatate). Randul este inca in editare: faceti loc pe "
                              "disc si salvati din nou.");
    // Other leaves the switch, so the error's own text is returned below.
    case ds::Error::Kind::Other:
        break;
    }
    return error.text();
}
