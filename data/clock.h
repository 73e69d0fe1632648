#pragma once

#include <QDateTime>

// The program's idea of "now": the system clock, unless a test has fixed it.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // --- for tests
    static void setNow(const QDateTime& fixed);   // an invalid value goes back to the system clock
    static void reset() { setNow(QDateTime()); }
};
