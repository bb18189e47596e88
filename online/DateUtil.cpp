/*
 * Converts between instants and local calendar days. localtime_r breaks an instant into local
 * fields, mktime rebuilds that day's midnight, and daysFromCivil counts days on the calendar, so
 * daysBetween does not depend on hour lengths. Any failed conversion gives 0. now returns the time
 * stored by setNow whenever it is non-zero.
 */
#include "online/DateUtil.h"

namespace {

std::time_t g_fixedNow = 0;

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
long long daysFromCivil(int year, int month, int day)
{
    // Years are counted from March, so January and February belong to the year before. Trace for
    // 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080; 4×146097 +
    // 135080 − 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool localDate(std::time_t instant, std::tm& local) { return localtime_r(&instant, &local) != nullptr; }

} // namespace

std::time_t DateUtil::now() { return g_fixedNow != 0 ? g_fixedNow : std::time(nullptr); }

void DateUtil::setNow(std::time_t seconds) { g_fixedNow = seconds; }

std::int32_t DateUtil::getDateWithoutTime(std::time_t instant)
{
    std::tm local {};
    if (!localDate(instant, local)) {
        return 0;
    }
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // With -1, mktime works out whether that midnight is in daylight time. Keeping the instant's
    // flag would move the result an hour when the instant and its midnight differ.
    local.tm_isdst = -1;
    return static_cast<std::int32_t>(std::mktime(&local));
}

int DateUtil::daysBetween(std::int32_t from, std::int32_t to)
{
    std::tm a {};
    std::tm b {};
    if (!localDate(from, a) || !localDate(to, b)) {
        return 0;
    }
    return static_cast<int>(daysFromCivil(b.tm_year + 1900, b.tm_mon + 1, b.tm_mday)
        - daysFromCivil(a.tm_year + 1900, a.tm_mon + 1, a.tm_mday));
}

int DateUtil::dateNumber(std::int32_t dayStamp)
{
    std::tm local {};
    if (!localDate(dayStamp, local)) {
        return 0;
    }
    // 2026-12-15 gives 2026×10000 + 12×100 + 15 = 20261215.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}
