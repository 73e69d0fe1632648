#pragma once

#include <data/clock.h>

// Fixes the program's clock for the lifetime of the object.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now) { Clock::setNow(now); }
    ~FixedClock() { Clock::reset(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};
