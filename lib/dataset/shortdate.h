#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The user's short date format: the one place where the program decides how dates
// become text and text becomes dates (status bar, filters with #date# literals,
// period texts). It follows the system locale unless a format was set (tests set it).
namespace ds::shortdate {

// Qt date format string, e.g. "dd.MM.yyyy" (also the form used when the system has no locale set).
QString format();
// Overrides the system's format; an empty text goes back to the system's.
void setFormat(const QString& qtDateFormat);

QString toText(const QDate& date);
// Reads a date written in the short date format; an invalid QDate when it does not.
QDate fromText(const QString& text);

// The zero date-time value that an empty date reads as (30.12.1899 00:00).
QDateTime zeroDateTime();

} // namespace ds::shortdate
