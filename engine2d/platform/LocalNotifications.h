// Local notifications: reminders the application asks to be shown at a
// later time. Here nothing shows them while the application is away; the
// schedule is kept in the file "Notifications.txt" of the Library folder and
// the reminders that fell due meanwhile are handed back at the next launch.
//
// A schedule file that cannot be read is reported once and rebuilt: it
// counts as empty and is written afresh by the next change.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace engine2d::LocalNotifications {

struct Notification {
    std::time_t fireDate = 0; // seconds since 1970
    std::string alertBody; // one line; line breaks become spaces
    int badge = 0;
};

// At most this many are kept; more are refused, with one line.
constexpr std::size_t kMaxScheduled = 64;

// False, with one line, when the schedule cannot be written.
bool cancelAll();
bool schedule(const Notification& notification);

// The schedule, earliest first.
std::vector<Notification> scheduled();
// Removes from the schedule those due at `now` (fire date not after it) and
// returns them, earliest first.
std::vector<Notification> takeDue(std::time_t now);

std::string filePath();

} // namespace engine2d::LocalNotifications
