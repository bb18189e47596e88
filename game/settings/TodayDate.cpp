/*
 * Builds yyyyMMdd from local time unless a test date is set; 0 marks no override, and 0 is also
 * returned when local time fails.
 */
#include "game/settings/TodayDate.h"

#include <ctime>

namespace {

int s_todayDateSet = 0;

} // namespace

int getTodayDateNumber()
{
    if (s_todayDateSet != 0) {
        return s_todayDateSet;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local)) {
        return 0;
    }
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void setTodayDateNumber(int date) { s_todayDateSet = date; }
