#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "core/Root_Object.h"

// The game's one clock and its way of writing durations, plus a small local
// calendar date-time. Times are whole seconds since the epoch; the calendar
// follows the process's time zone (TZ), daylight saving included.
// Main thread only: the conversions share the C library's time-zone state.
class DateTime : public Root_Object {
public:
    // Seconds of the wall clock; tests pin it. An empty source is the platform's wall clock.
    using TimeSource = std::function<long()>;
    static void setTimeSource(TimeSource source);

    // Saved times beyond this (about 31,000 years either way) are damage:
    // the calendar and whole-second arithmetic stay defined inside it.
    static constexpr double kMaxTime = 1e12;
    // Finite and inside +-kMaxTime.
    static bool isTimeValue(double t);

    static long SystemTime();
    // PastDays(a, b) > 0.
    static bool NewDay(long a, long b);
    // Whole 24-hour periods once b is a day or more after a; otherwise the
    // number of local dates from a's to b's (negative when b is earlier).
    static int PastDays(long a, long b);
    // The next local midnight after t (the start of the following date).
    static long NextMidnight(long t);

    // Durations; divisions truncate toward zero, nothing wraps ("25:00:00").
    // Any long gives its whole text, never a cut one.
    static std::string FormatNormal(long s); // "%.2d:%.2d:%.2d"
    static std::string FormatAuto(long s);   // FormatNormal up to 86400 s, then FormatDay
    static std::string FormatMinute(long s); // "%.2d:%.2d"
    static std::string FormatHour(long s);   // "%dh%.2dm"
    static std::string FormatDay(long s);    // "%dd%dh"
    static std::string FormatSecond(long s); // "%ds"

    DateTime() = default;
    // "year-month-day hour:minute:second"; fields not read stay 0.
    explicit DateTime(const std::string& text);
    // The local time of that moment.
    explicit DateTime(long t);
    explicit DateTime(const std::tm& local);

    void onClear(bool) override {}

    // "%d-%.2d-%.2d %.2d:%.2d:%.2d".
    std::string format() const;
    // The fields as a local time; -1 when they name no time.
    long getTotalSecond() const;
    void convertDateTime(const long& t);
    long distanceSeconds(const DateTime& other) const;
    int distanceDays(const DateTime& other) const;
    bool passDateTime(const DateTime& other) const;
    void addDay(int n);
    void addHour(int n);
    void addMinute(int n);
    void addSecond(int n);

    int year = 0;
    int month = 0;
    int day = 0;
    // Day of the year, 0 for 1 January; set only from seconds.
    int yday = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

private:
    void read(const std::string& text);
    void addSeconds(long n);
    static TimeSource& source();
};
