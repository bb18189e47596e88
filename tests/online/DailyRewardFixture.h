// A daily-reward test: a player test in a fresh home, in a fixed time zone
// with daylight saving, on a fixed clock, with the chest tables, the records'
// current date and the free cannons started afresh.
#pragma once

#include "game/GameRandom.h"
#include "online/DRDBManager.h"
#include "online/DRDataRequest.h"
#include "online/DRFreeWeaponController.h"
#include "online/DRFreeWeaponModel.h"
#include "online/DateUtil.h"
#include "tests/game/player/PlayerFixture.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace velorin_test {

class DailyRewardTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Central Europe: summer time from the last Sunday of March to the
        // last Sunday of October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        setNow(2026, 6, 10, 12);
        DRDBManager::resetCurrentRewardDate();
        DRDataRequest::sharedRequest().reset();
        freeWeapons = std::make_unique<DRFreeWeaponModel>();
        DRFreeWeaponController::sharedController().setUsingFreeWeapon(false);
        DRFreeWeaponController::sharedController().loadFreeWeapons();
    }

    void TearDown() override
    {
        GameRandom::setSource(nullptr);
        DRDataRequest::sharedRequest().reset();
        freeWeapons.reset();
        DateUtil::setNow(0);
        unsetenv("TZ");
        tzset();
        PlayerTest::TearDown();
    }

    // A local time; days beyond the month's end roll over.
    static std::time_t localTime(int year, int month, int day, int hour)
    {
        std::tm local {};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }

    static void setNow(int year, int month, int day, int hour)
    {
        DateUtil::setNow(localTime(year, month, day, hour));
    }

    // The day stamp of a local date.
    static std::int32_t day(int year, int month, int dayOfMonth)
    {
        return DateUtil::getDateWithoutTime(localTime(year, month, dayOfMonth, 12));
    }

    std::unique_ptr<DRFreeWeaponModel> freeWeapons;
};

} // namespace velorin_test
