// The return reminders that ask a player who has gone away to come back:
// "play again" three days after leaving, and, while the coins are at or
// below the offline-refill cap, one when the offline refill has filled them
// up to it. A reminder due at night moves into the local daytime.
//
// They are kept in the platform's notification schedule; those that fell
// due while the application was away are reported at the next launch.
#pragma once

#include "engine2d/platform/LocalNotifications.h"

#include <ctime>
#include <vector>

namespace ReturnReminders {

constexpr long kPlayAgainDelay = 259200; // three days

// Seconds by which a reminder at the date moves into the local daytime:
// hours 0-8 move to 9 the same day, 22 to 7 and 23 to 9 the next day;
// minutes and seconds stay.
long daytimeShift(std::time_t date);

// The reminders for leaving at `now` with these coins, the offline-refill
// cap and the refill period in seconds, each with its text.
std::vector<engine2d::LocalNotifications::Notification> plan(
    std::time_t now, int money, int cap, float refillPeriod);

// Replaces the schedule with the reminders for leaving at `now`; nothing
// when the player has turned reminders off.
void schedule(std::time_t now);

// Reports the reminders that fell due by `now`, once each, as a line on the
// log.
void reportDue(std::time_t now);

} // namespace ReturnReminders
