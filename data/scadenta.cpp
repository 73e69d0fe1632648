/*
 * Describes a deadline as of a day: dupaData judges its due date, dupaKm its due reading against
 * the projected or last known odometer, and stare keeps whichever falls due first and grades its
 * urgency. kilometri and zile format the numbers inside the texts.
 */
#include "scadenta.h"

namespace scadenta {

namespace {

QString zile(qint64 n)
{
    return n == 1 ? QStringLiteral("1 zi") : QStringLiteral("%1 zile").arg(n);
}

// The distance rounded as "circa" suggests: to the hundred from a thousand on, else to ten.
qint64 aproximativ(qint64 km)
{
    // Never below the step: 1234 gives (1234 + 50) / 100 * 100 = 1200, and 3 gives 0, raised to
    // 10.
    const qint64 step = km >= 1000 ? 100 : 10;
    return std::max<qint64>(step, (km + step / 2) / step * step);
}

struct Parte {
    QDate ziua;
    bool depasit = false;
    QString text;
};

Parte dupaData(const QDate& data, const QDate& azi)
{
    const qint64 days = azi.daysTo(data);
    // A date before `azi` is overdue by the days since.
    if (days < 0)
        return {data, true, QStringLiteral("depasit cu %1").arg(zile(-days))};
    if (days == 0)
        return {data, false, QStringLiteral("expira azi")};
    return {data, false, QStringLiteral("expira in %1").arg(zile(days))};
}

std::optional<Parte> dupaKm(qint64 kmScadent, const QDate& azi,
                            const std::optional<proiectiekm::Estimare>& estimare, std::optional<qint64> kmCunoscut)
{
    // The fitted reading of today is preferred over the last known one.
    const std::optional<qint64> acum = estimare ? std::optional<qint64>(estimare->kmAzi) : kmCunoscut;
    // Reaching the due reading exactly counts as overdue by 0 km, dated today.
    if (acum && *acum >= kmScadent)
        return Parte{azi, true, QStringLiteral("depasit cu %1 km").arg(kilometri(*acum - kmScadent))};
    if (!estimare) {
        if (!acum)
            return Parte{QDate(), false, QStringLiteral("estimare imposibila")};
        return Parte{QDate(), false, QStringLiteral("in circa %1 km, estimare imposibila")
                                         .arg(kilometri(aproximativ(kmScadent - *acum)))};
    }
    return Parte{estimare->data, false, QStringLiteral("in circa %1 km, estimat %2")
                                            .arg(kilometri(aproximativ(kmScadent - *acum)),
                                                 estimare->data.toString(QStringLiteral("dd.MM.yyyy")))};
}

} // namespace

QString kilometri(qint64 km)
{
    const QString digits = QString::number(km < 0 ? -km : km);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A point goes before each digit that has a multiple of three digits after it: "1200" gets
        // one before its second digit, giving "1.200".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    return km < 0 ? QLatin1Char('-') + grouped : grouped;
}

Stare stare(const termene::Termen& termen, const QDate& azi,
            const std::optional<proiectiekm::Estimare>& kmEstimare, std::optional<qint64> kmCunoscut)
{
    std::optional<Parte> byDate;
    if (termen.data && termen.data->isValid())
        byDate = dupaData(*termen.data, azi);
    std::optional<Parte> byKm;
    if (termen.km)
        byKm = dupaKm(*termen.km, azi, kmEstimare, kmCunoscut);

    // Of the two, the one that falls due first speaks; an overdue one always does.
    const Parte* chosen = nullptr;
    // An overdue reading wins over a date not yet overdue; otherwise the date wins when overdue,
    // when the reading has no projected day, or on a tie.
    if (byDate && byKm) {
        if (byKm->depasit && !byDate->depasit)
            chosen = &*byKm;
        else if (byDate->depasit || !byKm->ziua.isValid() || byDate->ziua <= byKm->ziua)
            chosen = &*byDate;
        else
            chosen = &*byKm;
    } else if (byDate) {
        chosen = &*byDate;
    } else if (byKm) {
        chosen = &*byKm;
    }

    Stare s;
    // With neither a valid date nor a due reading, the default Stare stays: Necunoscut, no day, no
    // text.
    if (!chosen)
        return s;
    s.ziua = chosen->ziua;
    s.text = chosen->text;
    if (chosen->depasit)
        s.urgenta = Urgenta::Depasit;
    else if (!chosen->ziua.isValid())
        s.urgenta = Urgenta::Necunoscut;
    else
        s.urgenta = azi.daysTo(chosen->ziua) <= ZileAproape ? Urgenta::Aproape : Urgenta::Departe;
    return s;
}

} // namespace scadenta
