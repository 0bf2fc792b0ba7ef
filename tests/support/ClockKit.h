#pragma once

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

#include "core/DateTime.h"

// Pins the time zone (one with daylight saving) and the wall clock for a
// test, and puts both back afterwards.
class PinnedClock {
public:
    // Central European time, from the zone database when it is installed,
    // else the same rule written out.
    static const char* defaultZone() {
        return std::ifstream("/usr/share/zoneinfo/Europe/Berlin").good() ? "Europe/Berlin" : "CET-1CEST,M3.5.0,M10.5.0/3";
    }

    explicit PinnedClock(const char* zone = defaultZone()) {
        if (const char* old = std::getenv("TZ")) _oldZone = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
        DateTime::setTimeSource([this] { return _now; });
    }
    ~PinnedClock() {
        DateTime::setTimeSource(nullptr);
        if (_oldZone) ::setenv("TZ", _oldZone->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

    void set(long t) { _now = t; }
    void advance(long seconds) { _now += seconds; }
    long now() const { return _now; }

    // A local wall-clock time; isdst -1 lets the zone decide.
    static long local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int isdst = -1) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = isdst;
        return static_cast<long>(std::mktime(&t));
    }

private:
    long _now = local(2026, 6, 15, 12);
    std::optional<std::string> _oldZone;
};
