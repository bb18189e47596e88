// Today's date as the daily schedules count days: yyyyMMdd in local time.
// Tests set the date instead of waiting for one.
#pragma once

// 20261215 for 15 December 2026.
int getTodayDateNumber();
// Later calls answer this date; 0 goes back to the system clock.
void setTodayDateNumber(int date);
