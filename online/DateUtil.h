// Days as the daily reward counts them. A day stamp is the time, in seconds
// since 1970, of the local midnight that starts a calendar day in the
// machine's time zone. Tests fix the clock instead of waiting for a day.
#pragma once

#include <cstdint>
#include <ctime>

class DateUtil {
public:
    // The current time: the fixed one when a test set it, else the system's.
    static std::time_t now();
    // From now on now() answers this time; 0 goes back to the system clock.
    static void setNow(std::time_t seconds);

    // The day stamp of the day holding the instant.
    static std::int32_t getDateWithoutTime(std::time_t instant);
    // The calendar days from one day stamp to another (positive when the
    // second is later). Counted on the calendar, so a daylight-saving change
    // between the two midnights does not change the answer.
    static int daysBetween(std::int32_t from, std::int32_t to);
    // The local calendar date of a day stamp as yyyyMMdd (20261215).
    static int dateNumber(std::int32_t dayStamp);
};
