#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>

namespace ds {

// Exact fixed-point money value: 19 digits, 4 of them after the point, held as a
// count of ten-thousandths.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    // Rounds to the nearest ten-thousandth, halves to the even neighbour.
    static Currency fromDouble(double value);
    // Parses "185.5", "-0.0001", "1234,50" (point or comma); throws ds::Error on anything else
    // or on more than 4 decimals.
    static Currency fromString(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Shortest exact text with a point: "185.5", "0.0001", "12".
    QString toString() const;
    // Text with at least `minDecimals` decimals (exact; more decimals when the value has them).
    QString toString(int minDecimals) const;

    // clang-tidy 14 takes the defaulted comparison's literal 0 for a null pointer.
    friend constexpr auto operator<=>(const Currency&, const Currency&) = default; // NOLINT(modernize-use-nullptr)
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.m_raw - b.m_raw); }

private:
    std::int64_t m_raw = 0;
};

} // namespace ds

Q_DECLARE_METATYPE(ds::Currency)
