#include "currency.h"

#include "error.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace ds {

Currency Currency::fromDouble(double value)
{
    // Example: 1.23456 scales to about 12345.6 and rounds to 12346.
    const double scaled = std::nearbyint(value * double(Scale)); // default mode: halves to even
    // 9.2e18 lies under the largest int64 (about 9.22e18), so the cast below is defined.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw Error(QCoreApplication::translate("ds::Currency", "The amount %1 is outside the range of a currency value").arg(value));
    return fromRaw(std::int64_t(scaled));
}

Currency Currency::fromString(const QString& text)
{
    const QString t = text.trimmed();
    auto fail = [&]() -> Error {
        return Error(QCoreApplication::translate("ds::Currency", "\"%1\" is not an amount with at most 4 decimals").arg(text));
    };
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    std::uint64_t whole = 0;
    int wholeDigits = 0;
    while (i < t.size() && t[i].isDigit()) {
        whole = whole * 10 + std::uint64_t(t[i].digitValue());
        // At most 15 whole digits keeps whole * Scale below 1e19, within uint64.
        if (++wholeDigits > 15)
            throw fail();
        ++i;
    }
    std::uint64_t frac = 0;
    int fracDigits = 0;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            if (++fracDigits > 4)
                throw fail();
            frac = frac * 10 + std::uint64_t(t[i].digitValue());
            ++i;
        }
    }
    // Rejects trailing text and texts with no digit, such as "", "-" or "."; "5." and ".5" pass.
    if (i != t.size() || wholeDigits + fracDigits == 0)
        throw fail();
    // Example: "1234,5" has frac 5 with one decimal, padded to 5000, giving magnitude 12345000.
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    const std::uint64_t magnitude = whole * std::uint64_t(Scale) + frac;
    // Fifteen digits can still exceed int64: 999999999999999 scales to about 1e19.
    if (magnitude > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        throw fail();
    const auto raw = std::int64_t(magnitude);
    return fromRaw(negative ? -raw : raw);
}

QString Currency::toString() const
{
    return toString(0);
}

QString Currency::toString(int minDecimals) const
{
    const bool negative = m_raw < 0;
    // Negating in unsigned arithmetic also handles the smallest int64.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(m_raw) : std::uint64_t(m_raw);
    const std::uint64_t whole = magnitude / std::uint64_t(Scale);
    QString frac = QStringLiteral("%1").arg(qulonglong(magnitude % std::uint64_t(Scale)), 4, 10, QLatin1Char('0'));
    int keep = 4;
    // Example: raw -1855000 gives whole 185 and "5000"; trimming zeros down to minDecimals gives
    // "5", or "50" for 2, so "-185.5" or "-185.50".
    while (keep > minDecimals && frac[keep - 1] == u'0')
        --keep;
    frac.truncate(keep);
    while (frac.size() < minDecimals)
        frac.append(u'0');
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::number(qulonglong(whole));
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out;
}

} // namespace ds
