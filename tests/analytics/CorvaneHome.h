// The statistics fixture with the network switched off unless a test turns
// it on, for the front and the recorder: the recorder and the front made
// during a test are forgotten at its end, their threads ended, and the
// records they left in the library's log files can be read back.
#pragma once

#include "analytics/CCorvaneSDK.h"
#include "analytics/CorvaneDataManager.h"
#include "analytics/TMCorvane.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/UserDefaults.h"
#include "tests/analytics/StatisticsTestBase.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <vector>

namespace velorin_test {

class CorvaneHome : public StatisticsTest {
protected:
    CorvaneHome() { setenv("VELORIN_SETTING_NetworkStatus", "none", 1); }

    ~CorvaneHome() override
    {
        CorvaneDataManager::purgeSharedManager();
        TMCorvane::purgeSharedSDK();
        engine2d::UserDefaults::resetStandardUserDefaults();
        unsetenv("VELORIN_SETTING_NetworkStatus");
    }

    // The test's first moment, a June noon.
    const std::time_t start = now;

    static std::string localText(std::time_t moment)
    {
        std::tm local {};
        localtime_r(&moment, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        return text;
    }

    static std::string folder() { return engine2d::AppFolders::caches() + "/CorvaneLog"; }

    // The records of a kind ("Log" user log, "AGD_Log" session log) written
    // so far, parsed, in the order they were added.
    static std::vector<Json::Value> records(const std::string& prefix)
    {
        if (CCorvaneSDK* core = TMCorvane::sharedSDK()->corvaneSDK()) {
            core->Flush();
        }
        // (file time, record time, sequence): the file's name and the
        // record's member name "<time>_<sequence>".
        std::vector<std::tuple<long, long, long, std::string>> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder(), error)) {
            std::string name = entry.path().stem().string();
            if (entry.path().extension() != ".apl" || name.rfind(prefix, 0) != 0
                || name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
                continue;
            }
            std::string text = fileText(entry.path().string());
            if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
                continue;
            }
            auto members = StatisticsEndpoints::readLogFile(text);
            if (!members) {
                ADD_FAILURE() << entry.path() << " does not decode";
                continue;
            }
            for (const auto& [member, record] : *members) {
                size_t underscore = member.find('_');
                found.emplace_back(std::stol(name.substr(prefix.size())),
                    std::stol(member.substr(0, underscore)), std::stol(member.substr(underscore + 1)),
                    record);
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<Json::Value> parsed;
        for (const auto& item : found) {
            parsed.push_back(parse(std::get<3>(item)));
        }
        return parsed;
    }

    static Json::Value parse(const std::string& text)
    {
        Json::Value value;
        Json::CharReaderBuilder reader;
        std::stringstream source(text);
        std::string problem;
        EXPECT_TRUE(Json::parseFromStream(reader, source, &value, &problem)) << text << problem;
        return value;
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
};

} // namespace velorin_test
