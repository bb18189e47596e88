// The daily reward's world for a test: a fixed time zone with daylight
// saving, a fixed clock, and the chest tables, the records' current date and
// the free cannons started afresh; all put back when it goes. A
// daily-reward test is a player test in a fresh home within that world.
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

class DailyRewardWorld {
public:
    // Made once the player's home is in place.
    DailyRewardWorld()
    {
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

    ~DailyRewardWorld()
    {
        GameRandom::setSource(nullptr);
        DRDataRequest::sharedRequest().reset();
        freeWeapons.reset();
        DateUtil::setNow(0);
        unsetenv("TZ");
        tzset();
    }

    DailyRewardWorld(const DailyRewardWorld&) = delete;
    DailyRewardWorld& operator=(const DailyRewardWorld&) = delete;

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

class DailyRewardTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        world = std::make_unique<DailyRewardWorld>();
    }

    void TearDown() override
    {
        world.reset();
        PlayerTest::TearDown();
    }

    static std::time_t localTime(int year, int month, int day, int hour)
    {
        return DailyRewardWorld::localTime(year, month, day, hour);
    }
    static void setNow(int year, int month, int day, int hour)
    {
        DailyRewardWorld::setNow(year, month, day, hour);
    }
    static std::int32_t day(int year, int month, int dayOfMonth)
    {
        return DailyRewardWorld::day(year, month, dayOfMonth);
    }

    std::unique_ptr<DailyRewardWorld> world;
};

} // namespace velorin_test
