#include "shortdate.h"

#include <QLocale>
#include <QTime>

namespace ds::shortdate {

namespace {
QString& overrideFormat()
{
    static QString format;
    return format;
}

// Qt reads "yy" as a year of the 1900s; the four-digit form keeps dates of this century right.
QString withFullYear(QString format)
{
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}
} // namespace

QString format()
{
    const QString& set = overrideFormat();
    if (!set.isEmpty())
        return set;
    // A machine without a configured locale (the "C" locale) would write "12 Dec 2026", which no
    // user types back; it gets the numeric day.month.year form instead.
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QStringLiteral("dd.MM.yyyy");
    return withFullYear(system.dateFormat(QLocale::ShortFormat));
}

void setFormat(const QString& qtDateFormat)
{
    overrideFormat() = qtDateFormat;
}

QString toText(const QDate& date)
{
    return date.isValid() ? date.toString(format()) : QString();
}

QDate fromText(const QString& text)
{
    const QString t = text.trimmed();
    const QString f = format();
    QDate date = QDate::fromString(t, f);
    if (!date.isValid()) {
        // Also accept days and months written with one digit ("5.3.2008").
        QString loose = f;
        loose.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
        date = QDate::fromString(t, loose);
    }
    return date;
}

QDateTime zeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

} // namespace ds::shortdate
