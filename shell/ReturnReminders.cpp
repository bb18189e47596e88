/*
 * Plans and schedules the return reminders: plan builds the play-again reminder and, when the
 * coins can still refill, a full-coins one, each moved out of the night by daytimeShift. schedule
 * cancels the platform's schedule and installs that plan unless the player turned reminders off,
 * and reportDue logs the reminders that fell due.
 */
#include "shell/ReturnReminders.h"

#include "engine2d/platform/Report.h"
#include "game/player/PlayerActor.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GamePreference.h"
#include "game/settings/GameSetting.h"

#include <cmath>

namespace ReturnReminders {

using engine2d::LocalNotifications::Notification;

long daytimeShift(std::time_t date)
{
    struct tm local;
    if (!localtime_r(&date, &local)) {
        return 0;
    }
    const int hour = local.tm_hour;
    // Example: 3:20 moves by 6 hours to 9:20; 22:05 moves by 9 hours to 7:05 the next day and
    // 23:05 by 10 hours to 9:05.
    if (hour <= 8) {
        return (9 - hour) * 3600L;
    }
    if (hour >= 22) {
        return (hour - 13) * 3600L;
    }
    return 0;
}

std::vector<Notification> plan(std::time_t now, int money, int cap, float refillPeriod)
{
    ShellPort& shell = ShellPort::shared();
    std::vector<Notification> reminders;
    const std::time_t playAgain = now + kPlayAgainDelay;
    reminders.push_back({ playAgain + daytimeShift(playAgain), shell.getLocalizedString("play again"), 1 });
    if (money > cap || !(refillPeriod > 0) || !std::isfinite(refillPeriod)) {
        return reminders;
    }
    // One refill period per five coins short of the cap, plus one: with cap 100 and 83 coins, 17 /
    // 5 = 3, so 4 periods.
    const long long periods = (static_cast<long long>(cap) - money) / 5 + 1;
    const std::time_t full = now + static_cast<std::time_t>(std::llround(refillPeriod * periods));
    // The refill stops at the cap, so the reminder names the cap.
    const std::string body = shell.getLocalizedString("You have got") + " " + std::to_string(cap) + " "
        + shell.getLocalizedString("coins when you offline!");
    reminders.push_back({ full + daytimeShift(full), body, 1 });
    return reminders;
}

void schedule(std::time_t now)
{
    if (GamePreference::sharedGamePreference()->getCloseLocalPush()) {
        return;
    }
    // If cancelling fails nothing is scheduled, so old and new reminders do not pile up.
    if (!engine2d::LocalNotifications::cancelAll()) {
        return;
    }
    GameSetting* settings = GameSetting::sharedGameSetting();
    const int money = PlayerActor::sharedPlayerActor()->money().intValue();
    for (const Notification& reminder :
        plan(now, money, settings->getCoinCap(), settings->getOfflineRefillPeriod())) {
        engine2d::LocalNotifications::schedule(reminder);
    }
}

void reportDue(std::time_t now)
{
    for (const Notification& reminder : engine2d::LocalNotifications::takeDue(now)) {
        engine2d::report("reminder: %s", reminder.alertBody.c_str());
    }
}

} // namespace ReturnReminders
