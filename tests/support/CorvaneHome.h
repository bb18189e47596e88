// A fresh home for the analytics library: a temporary VELORIN_HOME, the
// library's clock fixed at a chosen local time, the network switched off
// and the statistics server pointed at a closed loopback port unless a test
// says otherwise. The recorder and the front made during a test are
// forgotten at its end, their threads ended.
#pragma once

#include "analytics/CCorvaneSDK.h"
#include "analytics/CorvaneClock.h"
#include "analytics/CorvaneDataManager.h"
#include "analytics/TMCorvane.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/UserDefaults.h"
#include "tests/support/CorvaneLogFiles.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace velorin_test {

class CorvaneHome : public ::testing::Test {
protected:
    // Seconds since 1970 of a local time.
    static std::time_t localTime(int year, int month, int day, int hour, int minute, int second)
    {
        std::tm local {};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }

    static std::string localText(std::time_t moment)
    {
        std::tm local {};
        localtime_r(&moment, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        return text;
    }

    void SetUp() override
    {
        setenv("VELORIN_SETTING_NetworkStatus", "none", 1);
        setenv("VELORIN_SETTING_StatisticsServer", "http://127.0.0.1:9", 1);
        engine2d::UserDefaults::resetStandardUserDefaults();
        start = localTime(2026, 6, 10, 12, 0, 0);
        CorvaneClock::fix(start);
    }

    void TearDown() override
    {
        CorvaneDataManager::purgeSharedManager();
        TMCorvane::purgeSharedSDK();
        CorvaneClock::release();
        engine2d::UserDefaults::resetStandardUserDefaults();
        unsetenv("VELORIN_SETTING_NetworkStatus");
        unsetenv("VELORIN_SETTING_StatisticsServer");
    }

    static void advance(std::time_t seconds) { CorvaneClock::fix(CorvaneClock::now() + seconds); }

    static std::string folder() { return engine2d::AppFolders::caches() + "/CorvaneLog"; }

    // The records of a kind ("Log" user log, "AGD_Log" session log) written
    // so far, each parsed.
    static std::vector<Json::Value> records(const std::string& prefix)
    {
        if (CCorvaneSDK* core = TMCorvane::sharedSDK()->corvaneSDK()) {
            core->Flush();
        }
        std::vector<Json::Value> parsed;
        for (const std::string& text : corvaneLogRecords(folder(), prefix)) {
            Json::Value record;
            Json::CharReaderBuilder reader;
            std::stringstream source(text);
            std::string problem;
            EXPECT_TRUE(Json::parseFromStream(reader, source, &record, &problem)) << text << problem;
            parsed.push_back(record);
        }
        return parsed;
    }

    // The "SL" objects of the session records.
    static std::vector<Json::Value> sessions()
    {
        std::vector<Json::Value> found;
        for (const Json::Value& record : records("AGD_Log")) {
            found.push_back(record["SL"]);
        }
        return found;
    }

    TempHome home;
    std::time_t start = 0;
};

} // namespace velorin_test
