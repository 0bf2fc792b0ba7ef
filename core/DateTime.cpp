/*
 * Converts between Unix seconds and local calendar fields, counts the days between times and
 * formats durations. A gap shorter than a day is judged by the local calendar, a longer one by
 * whole spans of 86400 seconds. Sums and differences of times stop at the limits of long instead
 * of overflowing. The add methods share one path: seconds are added to getTotalSecond and
 * convertDateTime rebuilds the fields.
 */
#include "core/DateTime.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <charconv>

#include "platform/base/WallClock.h"

namespace {

constexpr long kDay = 86400;

// On false the callers fall back to plain second arithmetic or leave their fields alone.
bool localTime(long t, std::tm& out) {
    const std::time_t tt = static_cast<std::time_t>(t);
    return ::localtime_r(&tt, &out) != nullptr;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(long y, long m, long d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last and keeps it out of the month formula.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

long localDays(const std::tm& t) { return daysFromCivil(t.tm_year + 1900L, t.tm_mon + 1L, t.tm_mday); }

int clampInt(long v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

// Time passed from a to b, so the first argument is subtracted: difference(10, 25) is 15.
long difference(long a, long b) {
    long d = 0;
    if (__builtin_sub_overflow(b, a, &d)) return b > a ? LONG_MAX : LONG_MIN;
    return d;
}

long sum(long a, long b) {
    long s = 0;
    if (__builtin_add_overflow(a, b, &s)) return b > 0 ? LONG_MAX : LONG_MIN;
    return s;
}

// A printf pattern of longs; 96 characters hold any three of them.
template <class... Args>
std::string print(const char* pattern, Args... args) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    // snprintf returns the full length even when it cut the text, so the copy is limited to the 95
    // characters the buffer can hold.
    return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

} // namespace

DateTime::TimeSource& DateTime::source() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static TimeSource s;
    return s;
}

void DateTime::setTimeSource(TimeSource s) { source() = std::move(s); }

bool DateTime::isTimeValue(double t) { return std::isfinite(t) && std::fabs(t) <= kMaxTime; }

long DateTime::SystemTime() {
    if (const TimeSource& s = source()) return s();
    return static_cast<long>(engine::WallClock::now());
}

bool DateTime::NewDay(long a, long b) { return PastDays(a, b) > 0; }

int DateTime::PastDays(long a, long b) {
    const long diff = difference(a, b);
    // A gap of 90000 s is 1 day whatever the clock says. Below 86400 s the dates decide, so 23:59
    // to 00:01 is also 1; an earlier b gives zero or less.
    if (diff >= kDay) return clampInt(diff / kDay);
    std::tm ta{}, tb{};
    if (!localTime(a, ta) || !localTime(b, tb)) return clampInt(diff / kDay);
    return clampInt(localDays(tb) - localDays(ta));
}

long DateTime::NextMidnight(long t) {
    std::tm local{};
    if (!localTime(t, local)) return sum(t, kDay);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // mktime carries an overlong day into the next month, so the 31st + 1 needs no case of its
    // own.
    local.tm_mday += 1;
    // Lets mktime work out daylight saving for the new date; the flag of the old day could put
    // midnight an hour off.
    local.tm_isdst = -1;
    const std::time_t next = std::mktime(&local);
    return next == static_cast<std::time_t>(-1) ? sum(t, kDay) : static_cast<long>(next);
}

// Hours do not wrap at 24: 90061 gives 25:01:01.
std::string DateTime::FormatNormal(long s) { return print("%.2ld:%.2ld:%.2ld", s / 3600, (s % 3600) / 60, s % 60); }

// Exactly one day still reads 24:00:00; a second more reads 1d0h.
std::string DateTime::FormatAuto(long s) { return s <= kDay ? FormatNormal(s) : FormatDay(s); }

// Minutes run past 59: 3725 gives 62:05.
std::string DateTime::FormatMinute(long s) { return print("%.2ld:%.2ld", s / 60, s % 60); }

std::string DateTime::FormatHour(long s) { return print("%ldh%.2ldm", s / 3600, (s % 3600) / 60); }

std::string DateTime::FormatDay(long s) { return print("%ldd%ldh", s / kDay, (s % kDay) / 3600); }

std::string DateTime::FormatSecond(long s) { return print("%lds", s); }

DateTime::DateTime(const std::string& text) { read(text); }

void DateTime::read(const std::string& text) {
    // As sscanf("%d-%d-%d %d:%d:%d") reads it, but a number too large for an
    // int ends the reading instead of being undefined.
    int* fields[] = {&year, &month, &day, &hour, &minute, &second};
    const char separators[] = {'-', '-', ' ', ':', ':'};
    const char* p = text.c_str();
    const char* end = p + text.size();
    // Fields are stored as they are read, so text that stops early keeps its first part: "12-5"
    // sets year 12 and month 5 and leaves the rest unchanged.
    for (int i = 0; i < 6; ++i) {
        while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
        // from_chars accepts a minus but not a plus, so the plus is stepped over here.
        if (p < end && *p == '+') ++p;
        int value = 0;
        const auto r = std::from_chars(p, end, value);
        if (r.ec != std::errc()) return;
        *fields[i] = value;
        p = r.ptr;
        if (i == 5) return;
        // At least one whitespace character must part date and time; it is left for the next
        // round's skip.
        if (separators[i] == ' ') {
            if (p >= end || !(*p == ' ' || (*p >= '\t' && *p <= '\r'))) return;
        } else {
            if (p >= end || *p != separators[i]) return;
            ++p;
        }
    }
}

DateTime::DateTime(long t) { convertDateTime(t); }

DateTime::DateTime(const std::tm& local) {
    char buffer[100];
    // Written in the form read takes, which saves converting the year and month offsets here.
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%F %T", &local);
    read(std::string(buffer, n));
}

std::string DateTime::format() const {
    return print("%d-%.2d-%.2d %.2d:%.2d:%.2d", year, month, day, hour, minute, second);
}

long DateTime::getTotalSecond() const {
    const long y = year - 1900L;
    const long m = month - 1L;
    // The year is computed as a long and checked before narrowing; -1 is also what mktime returns
    // on failure.
    if (y < INT_MIN || y > INT_MAX) return -1;
    std::tm local{};
    local.tm_year = static_cast<int>(y);
    local.tm_mon = static_cast<int>(m);
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local));
}

void DateTime::convertDateTime(const long& t) {
    std::tm local{};
    if (!localTime(t, local)) return;
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    yday = local.tm_yday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

long DateTime::distanceSeconds(const DateTime& other) const {
    return difference(getTotalSecond(), other.getTotalSecond());
}

// Whole 86400 s spans cut toward zero, without the calendar: 47 hours is 1, and under a day either
// way is 0.
int DateTime::distanceDays(const DateTime& other) const { return clampInt(distanceSeconds(other) / kDay); }

bool DateTime::passDateTime(const DateTime& other) const { return getTotalSecond() >= other.getTotalSecond(); }

void DateTime::addSeconds(long n) { convertDateTime(sum(getTotalSecond(), n)); }

// A day is a fixed 86400 s, so the clock hour can shift across a daylight-saving change. kDay is a
// long, which keeps the product out of int range limits.
void DateTime::addDay(int n) { addSeconds(n * kDay); }

void DateTime::addHour(int n) { addSeconds(n * 3600L); }

void DateTime::addMinute(int n) { addSeconds(n * 60L); }

void DateTime::addSecond(int n) { addSeconds(n); }
