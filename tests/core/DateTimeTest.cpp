/*
 * Checks day counting, midnights, text forms and calendar conversion of DateTime against a pinned
 * clock and time zone. Most tests walk a table whose times are built from local calendar fields by
 * PinnedClock::local, so the expected values depend on the zone in force. The fixture's clock
 * member sets that zone before the test body runs, and MidnightChangeTest pins another one to
 * reach dates without a midnight. Rows around the clock changes matter most, since they fail for
 * code that takes every date to be 86400 seconds long.
 */
#include <climits>
#include <limits>
#include <string>

#include "tests/support/ClockKit.h"
#include "tests/support/CoreTest.h"
#include "core/DateTime.h"

namespace {

class DateTimeTest : public CoreTest {
protected:
    // Built before each test body and destroyed after it. The static local() converts in the zone
    // this object puts in force, so it has to exist before a table is filled.
    PinnedClock clock;
};

TEST_F(DateTimeTest, SystemTimeReadsThePinnedClock) {
    clock.set(1700000000);
    EXPECT_EQ(DateTime::SystemTime(), 1700000000);
    clock.advance(5);
    EXPECT_EQ(DateTime::SystemTime(), 1700000005);
}

// Less than a day apart, the local dates are compared; from a day on, whole days of 86400 seconds
// are counted. So 23:59:59 to midnight gives 1, and 23:00 to 01:00 two dates later, 26 hours, also
// gives 1.
TEST_F(DateTimeTest, PastDaysCountsLocalDatesUnderADayAndWholeDaysAbove) {
    // A pointer to a function carries no default arguments, so every row passes the last one
    // itself. It is the daylight flag: -1 leaves the choice to the conversion, while 0 or 1 names
    // it for an hour that occurs twice.
    const auto L = &PinnedClock::local;
    const struct {
        const char* what;
        long a, b;
        int days;
    } cases[] = {
        {"one second across midnight", L(2026, 6, 15, 23, 59, 59, -1), L(2026, 6, 16, 0, 0, 0, -1), 1},
        {"23:00 to 22:59 next day", L(2026, 6, 15, 23, 0, 0, -1), L(2026, 6, 16, 22, 59, 0, -1), 1},
        {"23:00 to 01:00 two dates on", L(2026, 6, 15, 23, 0, 0, -1), L(2026, 6, 17, 1, 0, 0, -1), 1},
        {"same date", L(2026, 6, 15, 0, 0, 1, -1), L(2026, 6, 15, 23, 59, 59, -1), 0},
        {"turn of the year", L(2026, 12, 31, 23, 59, 59, -1), L(2027, 1, 1, 0, 0, 1, -1), 1},
        {"a year and a day", L(2026, 1, 1, 12, 0, 0, -1), L(2027, 1, 2, 12, 0, 0, -1), 366},
        {"back to the previous date", L(2026, 6, 15, 2, 0, 0, -1), L(2026, 6, 14, 22, 0, 0, -1), -1},
        {"back over the year end", L(2027, 1, 1, 1, 0, 0, -1), L(2026, 12, 31, 23, 0, 0, -1), -1},
        {"back two dates", L(2026, 6, 15, 12, 0, 0, -1), L(2026, 6, 13, 12, 0, 0, -1), -2},
        // 23 h on the spring night: a new date, under a day.
        {"spring night", L(2026, 3, 28, 23, 30, 0, -1), L(2026, 3, 29, 23, 30, 0, -1), 1},
        // The autumn date lasts 25 h: 24 h 40 min within it is one whole day.
        {"autumn date, over 24 h", L(2026, 10, 25, 0, 10, 0, -1), L(2026, 10, 25, 23, 50, 0, -1), 1},
        {"autumn night, 25 h", L(2026, 10, 24, 23, 30, 0, -1), L(2026, 10, 25, 23, 30, 0, -1), 1},
        {"never set", 0, L(2026, 6, 15, 12, 0, 0, -1), static_cast<int>(L(2026, 6, 15, 12, 0, 0, -1) / 86400)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::PastDays(c.a, c.b), c.days) << c.what;
        // Going back in time gives negative days, which is not a new day; zero is not one either.
        EXPECT_EQ(DateTime::NewDay(c.a, c.b), c.days > 0) << c.what;
    }
    // Far ends of the range neither overflow nor fail.
    EXPECT_EQ(DateTime::PastDays(LONG_MIN, LONG_MAX), INT_MAX);
    // The distance between the two ends does not fit in a long, so a plain subtraction would
    // overflow. Forward the result stops at INT_MAX; backward only its sign is fixed.
    EXPECT_LT(DateTime::PastDays(LONG_MAX, LONG_MIN), 0);
}

// The result lies strictly after the given time: midnight itself leads to the midnight one date
// on, not back to itself.
TEST_F(DateTimeTest, NextMidnightIsTheStartOfTheFollowingLocalDate) {
    const auto L = &PinnedClock::local;
    const struct {
        const char* what;
        long t, midnight;
    } cases[] = {
        {"month end", L(2026, 4, 30, 15, 0, 0, -1), L(2026, 5, 1, 0, 0, 0, -1)},
        {"year end", L(2026, 12, 31, 23, 59, 59, -1), L(2027, 1, 1, 0, 0, 0, -1)},
        {"leap day", L(2028, 2, 28, 8, 0, 0, -1), L(2028, 2, 29, 0, 0, 0, -1)},
        {"at midnight itself", L(2026, 6, 15, 0, 0, 0, -1), L(2026, 6, 16, 0, 0, 0, -1)},
        {"before the spring change", L(2026, 3, 28, 20, 0, 0, -1), L(2026, 3, 29, 0, 0, 0, -1)},
        {"the 23 h date", L(2026, 3, 29, 1, 0, 0, -1), L(2026, 3, 30, 0, 0, 0, -1)},
        {"the 25 h date", L(2026, 10, 25, 1, 30, 0, 0), L(2026, 10, 26, 0, 0, 0, -1)},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTime::NextMidnight(c.t), c.midnight) << c.what;
    // On the short date 01:00 is followed by 22 hours, because one is skipped. On the long one 25
    // hours follow midnight, so adding 86400 seconds would stop at 23:00 of the same date.
    EXPECT_EQ(DateTime::NextMidnight(L(2026, 3, 29, 1, 0, 0, -1)) - L(2026, 3, 29, 1, 0, 0, -1), 22 * 3600);
    EXPECT_EQ(DateTime::NextMidnight(L(2026, 10, 25, 0, 0, 0, -1)) - L(2026, 10, 25, 0, 0, 0, -1), 25 * 3600);
}

// A zone whose clocks change at midnight: the spring date starts at 01:00,
// and in autumn the last hour of a date comes twice.
class MidnightChangeTest : public CoreTest {
protected:
    // A POSIX zone rule: four hours behind UTC, three in summer time. Summer time starts at 24:00
    // on the first Saturday of September and ends at 24:00 on the first Saturday of April.
    PinnedClock clock{"<-04>4<-03>,M9.1.6/24,M4.1.6/24"};
};

TEST_F(MidnightChangeTest, DatesStartWhereverTheirMidnightFalls) {
    const auto L = &PinnedClock::local;
    const struct {
        const char* what;
        long t;
        const char* next;
        // Distance from t to the expected start. In the first pass of the repeated hour, 23:30 has
        // 30 minutes left in that pass and the whole second pass still to come, 90 minutes in all.
        long seconds;
    } cases[] = {
        {"before the spring change", L(2026, 9, 5, 12, 0, 0, -1), "2026-09-06 01:00:00", 12 * 3600},
        {"the 23 h date", L(2026, 9, 6, 1, 0, 0, -1), "2026-09-07 00:00:00", 23 * 3600},
        {"the 25 h date", L(2026, 4, 4, 0, 0, 0, -1), "2026-04-05 00:00:00", 25 * 3600},
        {"first pass of the repeated hour", L(2026, 4, 4, 23, 30, 0, 1), "2026-04-05 00:00:00", 90 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long next = DateTime::NextMidnight(c.t);
        EXPECT_EQ(DateTime(next).format(), c.next);
        EXPECT_EQ(next - c.t, c.seconds);
    }
    // Half an hour over the missing midnight is a new date; the repeated hour is not.
    const long lastSpringHour = L(2026, 9, 5, 23, 30, 0, -1);
    // 23:30 plus 1800 seconds is 01:00 on the next date, as the hour from midnight is skipped.
    EXPECT_TRUE(DateTime::NewDay(lastSpringHour, lastSpringHour + 1800));
    EXPECT_EQ(DateTime::PastDays(lastSpringHour, lastSpringHour + 1800), 1);
    const long firstAutumnPass = L(2026, 4, 4, 23, 10, 0, 1);
    // An hour after the first 23:10 the clock reads 23:10 again on the same date; another 3000
    // seconds, 50 minutes, reach midnight.
    EXPECT_FALSE(DateTime::NewDay(firstAutumnPass, firstAutumnPass + 3600));
    EXPECT_TRUE(DateTime::NewDay(firstAutumnPass, firstAutumnPass + 3600 + 3000));
}

TEST_F(DateTimeTest, FormattersWriteWholeTextsForEveryValue) {
    const struct {
        long s;
        // The automatic form changes to days only above 86400 seconds, so a full day still reads
        // 24:00:00. The minute and second forms never carry over: 3600 seconds are 60:00 and
        // 3600s.
        const char *normal, *autoText, *minute, *hour, *day, *second;
    } cases[] = {
        {59, "00:00:59", "00:00:59", "00:59", "0h00m", "0d0h", "59s"},
        {125, "00:02:05", "00:02:05", "02:05", "0h02m", "0d0h", "125s"},
        {3600, "01:00:00", "01:00:00", "60:00", "1h00m", "0d1h", "3600s"},
        {86400, "24:00:00", "24:00:00", "1440:00", "24h00m", "1d0h", "86400s"},
        {86401, "24:00:01", "1d0h", "1440:01", "24h00m", "1d0h", "86401s"},
        {90000, "25:00:00", "1d1h", "1500:00", "25h00m", "1d1h", "90000s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::FormatNormal(c.s), c.normal) << c.s;
        EXPECT_EQ(DateTime::FormatAuto(c.s), c.autoText) << c.s;
        EXPECT_EQ(DateTime::FormatMinute(c.s), c.minute) << c.s;
        EXPECT_EQ(DateTime::FormatHour(c.s), c.hour) << c.s;
        EXPECT_EQ(DateTime::FormatDay(c.s), c.day) << c.s;
        EXPECT_EQ(DateTime::FormatSecond(c.s), c.second) << c.s;
    }
    // A damaged timer's remaining time: the whole number, however long.
    EXPECT_EQ(DateTime::FormatNormal(LONG_MAX), "2562047788015215:30:07");
    // Integer division rounds toward zero, so every part keeps its own minus sign. Negating the
    // value first would overflow, as LONG_MIN has no positive counterpart. The digits are those of
    // a 64-bit long.
    EXPECT_EQ(DateTime::FormatNormal(LONG_MIN), "-2562047788015215:-30:-08");
    EXPECT_EQ(DateTime::FormatAuto(LONG_MAX), "106751991167300d15h");
    EXPECT_EQ(DateTime::FormatSecond(LONG_MIN), "-9223372036854775808s");
}

TEST_F(DateTimeTest, CalendarFormConvertsBothWays) {
    const long t = PinnedClock::local(2026, 12, 31, 23, 59, 58);
    DateTime d(t);
    EXPECT_EQ(d.format(), "2026-12-31 23:59:58");
    // Days of the year count from zero, so the last one of a 365-day year is 364.
    EXPECT_EQ(d.yday, 364);
    EXPECT_EQ(d.getTotalSecond(), t);
    // Three seconds carry through minute, hour, day, month and year at once; the step back by a
    // day then keeps the time of day.
    d.addSecond(3);
    EXPECT_EQ(d.format(), "2027-01-01 00:00:01");
    d.addDay(-1);
    EXPECT_EQ(d.format(), "2026-12-31 00:00:01");

    const DateTime text("2026-3-29 1:30:00");
    EXPECT_EQ(text.format(), "2026-03-29 01:30:00");
    // Reading a text fills only the fields written in it, so yday stays zero, unlike in the form
    // made from seconds. Single-digit months and hours are accepted and padded on output.
    EXPECT_EQ(text.yday, 0);
    DateTime later("2026-03-29 03:30:00");
    // The spring night is an hour short.
    EXPECT_EQ(text.distanceSeconds(later), 3600);
    // True when the object lies after the argument, not the other way round.
    EXPECT_TRUE(later.passDateTime(text));
    EXPECT_FALSE(text.passDateTime(later));

    std::tm local{};
    local.tm_year = 2026 - 1900;
    // std::tm counts months from zero and years from 1900, so 6 is July. Minutes and seconds keep
    // the zero given by the initialiser.
    local.tm_mon = 6;
    local.tm_mday = 4;
    local.tm_hour = 9;
    EXPECT_EQ(DateTime(local).format(), "2026-07-04 09:00:00");
}

// Reading stops at the first part that does not fit the pattern, and what was read before it
// stays. "2026/05/06" yields the year alone; a year too large for its field leaves everything at
// zero, even the valid parts behind it.
TEST_F(DateTimeTest, ADamagedTextLeavesTheUnreadFieldsAtZero) {
    const struct {
        const char *text, *formatted;
    } cases[] = {
        {"", "0-00-00 00:00:00"},
        {"2026-05", "2026-05-00 00:00:00"},
        {"2026-05-06 07", "2026-05-06 07:00:00"},
        {"2026/05/06", "2026-00-00 00:00:00"},
        {"99999999999-1-1 0:0:0", "0-00-00 00:00:00"},
        {"x", "0-00-00 00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTime(c.text).format(), c.formatted) << c.text;
}

TEST_F(DateTimeTest, TimeValuesAreFiniteAndInsideTheRange) {
    EXPECT_TRUE(DateTime::isTimeValue(0.0));
    EXPECT_TRUE(DateTime::isTimeValue(1.7e9));
    // The limit itself still counts as inside.
    EXPECT_TRUE(DateTime::isTimeValue(-DateTime::kMaxTime));
    EXPECT_FALSE(DateTime::isTimeValue(1e300));
    // Just below the smallest 64-bit integer, so converting this double to one would be undefined.
    // Infinity and NaN have no integer value either.
    EXPECT_FALSE(DateTime::isTimeValue(-9.3e18));
    EXPECT_FALSE(DateTime::isTimeValue(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(DateTime::isTimeValue(std::numeric_limits<double>::quiet_NaN()));
}

} // namespace
