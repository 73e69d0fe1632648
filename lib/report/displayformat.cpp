/*
 * Turns report values into display text under three kinds of format: date-time masks, number masks
 * with positive, negative and zero sections, and printf-like specifications. formatDateTime walks
 * its mask once, consuming each run of a token letter and copying everything else. formatNumber
 * picks a section and hands it to formatSection, which reads the section's placeholders, rounds
 * the value through splitDigits and puts the digits between the section's literals. formatPrintf
 * shares splitDigits and groupThousands for its f, n and m kinds. applyMask and applyDisplayFormat
 * choose among the three by the value's type and the format's kind.
 */
#include "displayformat.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// The names are the program's to translate (the source texts are English); a missing
// translation prints the English name.
const char* const MonthNames[12] = {
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "January"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "February"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "March"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "April"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "May"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "June"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "July"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "August"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "September"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "October"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "November"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "December")};
const char* const MonthShort[12] = {
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Jan"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Feb"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Mar"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Apr"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "May"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Jun"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Jul"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Aug"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Sep"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Oct"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Nov"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Dec")};
// Indexed by Qt's day of week, 1 = Monday.
const char* const DayNames[8] = {
    "", QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Monday"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Tuesday"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Wednesday"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Thursday"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Friday"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Saturday"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Sunday")};
const char* const DayShort[8] = {
    "", QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Mon"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Tue"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Wed"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Thu"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Fri"), QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Sat"),
    QT_TRANSLATE_NOOP("rpt::DisplayFormat", "Sun")};

// Looks the English source text up in the same context that the QT_TRANSLATE_NOOP markers above
// use, so the tables and this lookup must keep one context name.
QString name(const char* sourceText) { return QCoreApplication::translate("rpt::DisplayFormat", sourceText); }

// Length of the run of c starting at i, compared case-insensitively; c must be given in lower
// case. For "DDdm" at 0 with 'd' it gives 3.
int countRun(const QString& s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

// Pads to at least two digits: 5 gives "05", while 123 stays "123".
QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

} // namespace

QString formatDateTime(const QString& mask, const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // A value that is no date (out of the calendar's range) prints as nothing.
    if (!d.isValid())
        return {};
    QString out;
    bool lastWasHour = false;
    // Decided once for the whole mask, so an hour written before its am/pm marker is already
    // printed in 12-hour form.
    const bool twelveHour = mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
        || mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote takes the rest of the mask.
        if (c == u'\'' || c == u'"') {
            const int end = mask.indexOf(c, i + 1);
            const int stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Runs of d: 1 and 2 give the day, 3 and 4 the short and long weekday name, and 5 or more
        // a whole date through a recursive call. Those inner masks hold no run of five d, so the
        // recursion ends after one level.
        if (lc == u'd') {
            const int n = countRun(mask, i, u'd');
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += name(DayShort[d.dayOfWeek()]);
            else if (n == 4) out += name(DayNames[d.dayOfWeek()]);
            else if (n == 5) out += formatDateTime(QStringLiteral("dd.mm.yyyy"), value);
            else out += formatDateTime(QStringLiteral("d mmmm yyyy"), value);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == u'm') {
            const int n = countRun(mask, i, u'm');
            // An m or mm right after an hour, with separators allowed between, is minutes: "hh:mm"
            // at 14:05 gives "14:05". Three or more m stay a month name even there.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += name(MonthShort[d.month() - 1]);
            else out += name(MonthNames[d.month() - 1]);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == u'y') {
            const int n = countRun(mask, i, u'y');
            // One or two y give the year modulo 100, padded: 2024 gives "24". Three or more give
            // the full year padded to four digits.
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == u'h') {
            const int n = countRun(mask, i, u'h');
            int h = t.hour();
            // Maps hour 0 to 12 and 13 to 23 onto 1 to 11: 0:30 prints hour 12, and 13:00 prints
            // 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : two(h);
            i += n;
            // Keeps the hour pending so that a following m run is read as minutes.
            lastWasHour = true;
            continue;
        }
        // n is minutes and s is seconds, whatever came before.
        if (lc == u'n' || lc == u's') {
            const int n = countRun(mask, i, lc);
            const int v = lc == u'n' ? t.minute() : t.second();
            out += n == 1 ? QString::number(v) : two(v);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == u'z') {
            const int n = countRun(mask, i, u'z');
            // One or two z give the milliseconds unpadded, and three or more pad them to three: 7
            // ms gives "7" or "007".
            out += n >= 3 ? QString::number(t.msec()).rightJustified(3, u'0') : QString::number(t.msec());
            i += n;
            continue;
        }
        // Reached only when the character starts none of the letter runs above. The marker prints
        // in lower case whatever the mask's case.
        if (mask.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (mask.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        // The date separator "/" always prints as ".".
        if (c == u'/') {
            out += u'.';
            ++i;
            continue;
        }
        // Separators and blanks keep an hour pending so that "hh:mm" reads minutes.
        if (!(c == u':' || c == u' ' || c == u'.'))
            lastWasHour = false;
        out += c;
        ++i;
    }
    return out;
}

namespace {

// Inserts sep before each digit whose count of remaining digits is a multiple of three: "1234567"
// gives "1,234,567". A null sep leaves the digits as they are.
QString groupThousands(const QString& digits, QChar sep)
{
    if (sep.isNull())
        return digits;
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

// Rounds |value| to `decimals` places and gives its integer and fraction digits, exactly for
// decimal values and through text otherwise.
void splitDigits(const Value& value, int decimals, bool& negative, QString& intDigits, QString& fracDigits)
{
    // The exact path reads raw as the value scaled by 10^4, so it serves at most four decimals.
    // Doubles and deeper precision go through text.
    if (auto exact = value.exactDecimal(); exact && value.type() != Value::Type::Double && decimals <= 4) {
        qint64 raw = *exact;
        negative = raw < 0;
        // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
        quint64 a = negative ? quint64(0) - quint64(raw) : quint64(raw);
        quint64 div = 1;
        for (int k = decimals; k < 4; ++k)
            div *= 10;
        // Example: raw 123456 with 2 decimals gives div 100 and a = (123456 + 50) / 100 = 1235.
        // With pow 100 that splits into "12" and "35".
        a = (a + div / 2) / div; // half away from zero
        quint64 pow = 1;
        for (int k = 0; k < decimals; ++k)
            pow *= 10;
        intDigits = QString::number(a / pow);
        fracDigits = decimals ? QString::number(a % pow).rightJustified(decimals, u'0') : QString();
    } else {
        const double d = value.toDouble();
        negative = d < 0;
        // QString::number rounds to the requested decimals; the sign is taken apart from the
        // digits.
        QString s = QString::number(std::fabs(d), 'f', decimals);
        const int dot = s.indexOf(u'.');
        intDigits = dot < 0 ? s : s.left(dot);
        fracDigits = dot < 0 ? QString() : s.mid(dot + 1);
    }
    // A negative value that rounds to all zeros, such as -0.004 with 2 decimals, loses its sign so
    // it never prints as -0.00.
    if (negative && intDigits.count(u'0') == intDigits.size() && fracDigits.count(u'0') == fracDigits.size())
        negative = false;
}

// Exact decimals compare exactly; other values compare as doubles.
bool isZero(const Value& v)
{
    if (auto e = v.exactDecimal())
        return *e == 0;
    return v.toDouble() == 0;
}

// withSign is false for the negative and zero sections, which write their own sign as literals.
QString formatSection(const QString& section, const Value& value, bool withSign, QChar dec, QChar thou)
{
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
    bool percent = false;
    bool inFraction = false;
    bool seenPlaceholder = false;
    int first = -1;
    int last = -1;
    // First pass: counts the placeholders and marks the span from the first to the last one, which
    // the formatted number will replace.
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const int end = section.indexOf(c, i + 1);
            i = end < 0 ? section.size() : end;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (first < 0)
                first = i;
            last = i;
            seenPlaceholder = true;
            // A 0 in the fraction raises the minimum to its position: ".0#0#" gives maxFrac 4 and
            // minFrac 3.
            if (inFraction) {
                ++maxFrac;
                if (c == u'0')
                    minFrac = maxFrac;
            } else if (c == u'0' || minInt > 0) {
                ++minInt;
            }
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
            if (first < 0)
                first = i;
            last = i;
        } else if (c == u',' && !inFraction && seenPlaceholder) {
            grouping = true;
            last = std::max(last, i);
        } else if (c == u'%') {
            percent = true;
        }
    }
    Value v = value;
    // Per cent scales through a double, so the exact decimal path is not used for it.
    if (percent)
        v = Value::real(value.toDouble() * 100);
    bool negative = false;
    QString intDigits;
    QString fracDigits;
    splitDigits(v, maxFrac, negative, intDigits, fracDigits);
    // Optional fraction digits drop their trailing zeros: 1.50 under "0.0#" prints "1.5".
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // With no 0 in the integer part, a lone zero is left out: 0.5 under "#.##" prints ".5". If
    // nothing remains at all, "0" is printed.
    if (intDigits == QLatin1String("0") && minInt == 0)
        intDigits.clear();
    if (intDigits.size() < minInt)
        intDigits = intDigits.rightJustified(minInt, u'0');
    QString number = grouping ? groupThousands(intDigits, thou) : intDigits;
    if (!fracDigits.isEmpty())
        number += dec + fracDigits;
    if (number.isEmpty())
        number = QStringLiteral("0");
    if (negative && withSign)
        number.prepend(u'-');

    // Copies the section's literal text in a range, unquoting quoted parts and dropping
    // placeholders and commas.
    auto literals = [&](int from, int to) {
        QString out;
        for (int i = from; i < to; ++i) {
            const QChar c = section[i];
            if (c == u'\'' || c == u'"') {
                const int end = section.indexOf(c, i + 1);
                const int stop = end < 0 ? section.size() : end;
                out += section.mid(i + 1, stop - i - 1);
                i = stop;
            } else if (c != u'0' && c != u'#' && c != u',') {
                out += c;
            }
        }
        return out;
    };
    // A section without placeholders prints only its literals, and the value does not appear.
    if (first < 0)
        return literals(0, section.size());
    // Literals between the first and the last placeholder are not printed, because the number
    // takes that whole span.
    return literals(0, first) + number + literals(last + 1, section.size());
}

} // namespace

// Sections are chosen in order: zero (third), then negative (second), then the first. An empty
// section falls back to the first, which then adds the minus sign itself.
QString formatNumber(const QString& mask, const Value& value, QChar dec, QChar thou)
{
    if (mask.isEmpty())
        return value.toText();
    const QStringList sections = mask.split(u';');
    // The sign is tested on the double, while zero is tested exactly by isZero.
    const bool negative = value.toDouble() < 0;
    if (sections.size() >= 3 && isZero(value) && !sections[2].isEmpty())
        return formatSection(sections[2], value, false, dec, thou);
    if (sections.size() >= 2 && negative && !sections[1].isEmpty())
        return formatSection(sections[1], value, false, dec, thou);
    return formatSection(sections[0], value, true, dec, thou);
}

// Copies the format, replacing each % specification with the formatted value; the same value
// serves every specification. The thousands separator is the opposite of the decimal one.
QString formatPrintf(const QString& format, const Value& value, QChar dec)
{
    constexpr int MaxPrintfDigits = 999;
    const QChar thou = dec == u',' ? u'.' : u',';
    QString out;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        int j = i + 1;
        if (j < format.size() && format[j] == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        bool left = false;
        if (j < format.size() && format[j] == u'-') {
            left = true;
            ++j;
        }
        // Width and precision stop growing at MaxPrintfDigits; longer runs of digits are read over.
        int width = 0;
        while (j < format.size() && format[j].isDigit())
            width = std::min(width * 10 + format[j++].digitValue(), MaxPrintfDigits);
        int precision = -1;
        if (j < format.size() && format[j] == u'.') {
            ++j;
            precision = 0;
            while (j < format.size() && format[j].isDigit())
                precision = std::min(precision * 10 + format[j++].digitValue(), MaxPrintfDigits);
        }
        // A specification cut off by the end of the format is copied as it stands.
        if (j >= format.size()) {
            out += format.mid(i);
            break;
        }
        const QChar kind = format[j].toLower();
        QString piece;
        if (kind == u'd') {
            // std::round goes half away from zero, so 2.5 gives 3. Precision then pads the digits
            // after any sign: 7 with "%.3d" gives "007".
            const double rounded = std::round(value.toDouble());
            const auto whole = truncatedInteger(rounded);
            piece = whole ? QString::number(*whole) : QString::number(rounded, 'f', 0);
            if (precision > 0) {
                const bool neg = piece.startsWith(u'-');
                QString digits = neg ? piece.mid(1) : piece;
                piece = (neg ? QStringLiteral("-") : QString()) + digits.rightJustified(precision, u'0');
            }
        } else if (kind == u'f' || kind == u'n' || kind == u'm') {
            // f, n and m default to two decimals; n and m also group thousands.
            const int decimals = precision < 0 ? 2 : precision;
            bool negative = false;
            QString intDigits;
            QString fracDigits;
            splitDigits(value, decimals, negative, intDigits, fracDigits);
            if (kind != u'f')
                intDigits = groupThousands(intDigits, thou);
            piece = (negative ? QStringLiteral("-") : QString()) + intDigits;
            if (!fracDigits.isEmpty())
                piece += dec + fracDigits;
        } else if (kind == u'e') {
            // 'E' prints an upper-case exponent, and the default precision is 15.
            piece = QString::number(value.toDouble(), 'E', precision < 0 ? 15 : precision);
            if (dec != u'.')
                piece.replace(u'.', dec);
        } else if (kind == u'g') {
            piece = plainNumber(value.toDouble());
            if (dec != u'.')
                piece.replace(u'.', dec);
        } else if (kind == u'x') {
            const auto whole = truncatedInteger(value.toDouble());
            // Hexadecimal is used only when truncatedInteger gives a value; otherwise the plain
            // number is printed.
            piece = whole ? QString::number(*whole, 16).toUpper() : plainNumber(value.toDouble());
        } else {
            // s and any other letter print the plain text, cut to the precision when one is given.
            piece = value.toText();
            if (precision >= 0)
                piece = piece.left(precision);
        }
        // Width pads with spaces, on the right when "-" was given.
        if (piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        // The conversion letter is consumed whatever it was.
        i = j;
    }
    return out;
}

// Tries these in order. A null value prints nothing, and a temporal value takes the date-time
// mask. A number or numeric text takes a number mask when the mask has 0 or #, while a number
// without one is read as a date. A text that parses as a date-time takes the mask, and anything
// else prints plain.
QString applyMask(const QString& mask, const Value& value)
{
    if (value.isNull())
        return {};
    if (value.isTemporal())
        return formatDateTime(mask, value.toDateTime());
    if (value.isNumber() || value.number().has_value()) {
        const bool numberMask = mask.contains(u'0') || mask.contains(u'#');
        if (numberMask)
            return formatNumber(mask, value);
        if (value.isNumber())
            return formatDateTime(mask, value.toDateTime());
    }
    if (value.type() == Value::Type::Text) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return formatDateTime(mask, dt);
    }
    return value.toText();
}

QString applyDisplayFormat(FormatKind kind, const QString& formatStr, QChar decimalSeparator, const Value& value)
{
    if (value.isNull() || formatStr.isEmpty())
        return value.toText();
    // A missing decimal separator means '.'.
    const QChar dec = decimalSeparator.isNull() ? QChar(u'.') : decimalSeparator;
    switch (kind) {
    case FormatKind::Numeric:
        if (!value.number())
            return value.toText();
        // A format is printf-like only when some % is followed by a full specification with a
        // conversion letter, so "0.0%" stays a number mask.
        if (formatStr.contains(u'%') && formatStr.indexOf(QRegularExpression(QStringLiteral("%-?\\d*(\\.\\d*)?[dfnmegsxDFNMEGSX]"))) >= 0)
            return formatPrintf(formatStr, value, dec);
        // The thousands separator is '.' when the decimal separator is ',' and ',' otherwise.
        return formatNumber(formatStr, value, dec, dec == u',' ? u'.' : u',');
    case FormatKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return formatDateTime(formatStr, dt);
        // A number beyond the calendar is no date; a text that is none prints as it is.
        return value.isNumber() ? QString() : value.toText();
    }
    case FormatKind::Boolean: {
        // The format is "false text,true text": "No,Yes" prints "Yes" for a true value. Any other
        // number of commas prints the plain value.
        const QStringList parts = formatStr.split(u',');
        if (parts.size() == 2)
            return value.toBool() ? parts[1] : parts[0];
        return value.toText();
    }
    // Text formats print the plain form.
    case FormatKind::Text:
        break;
    }
    return value.toText();
}

} // namespace rpt
