// What the tests of the analytics library's files and uploads share: a core
// stand-in giving the identity, and a fixture with a temporary home, the
// statistics server on a loopback server and the library's clock fixed.
#pragma once

#include "analytics/CorvaneClock.h"
#include "analytics/CorvaneIdentity.h"
#include "tests/support/ReportLog.h"
#include "tests/support/StatisticsEndpoints.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace velorin_test {

// Fixed identity values include +, /, =, & and a space, characters that change meaning in URLs and
// form bodies.
class FakeIdentity : public CorvaneIdentitySource {
public:
    FakeIdentity()
    {
        m_identity.udid = "udid+1/2=3";
        m_identity.mac = "02:00:00:00:00:01";
        m_identity.appId = "app&id";
        m_identity.appVersion = "1.8.0";
        m_identity.sdkVersion = "1.0.1";
        m_identity.area = "C N";
        m_identity.language = "zh-Hans";
        m_identity.networkType = "WIFI";
        m_identity.deviceToken = "";
        m_identity.osVersion = "6.1";
        m_identity.deviceType = "x86_64";
        m_identity.jailbreak = "NO";
    }

    // Returns a copy taken under the lock, so a caller never sees a network type half-changed by
    // setNetwork on another thread.
    CorvaneIdentity Identity() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_identity;
    }

    void setNetwork(const std::string& type)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_identity.networkType = type;
    }

private:
    mutable std::mutex m_mutex;
    CorvaneIdentity m_identity;
};

// Seconds since 1970 of a local date and time.
inline std::time_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies at that local time, so
    // the result is right on either side of a change.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Reads the whole file as bytes; a missing file gives an empty string.
inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class StatisticsTest : public ::testing::Test {
protected:
    // A June noon, far from daylight-saving changes.
    static constexpr int kYear = 2026, kMonth = 6, kDay = 15;

    // The server address reaches the library through the environment, and the clock is fixed, so
    // every test sees the same time until it calls setClock or advance.
    StatisticsTest()
        : statistics(server)
    {
        setenv("VELORIN_SETTING_StatisticsServer", statistics.baseUrl().c_str(), 1);
        setClock(localTime(kYear, kMonth, kDay, 12, 0, 0));
    }

    ~StatisticsTest() override
    {
        // Undoes the fixed clock and the server setting so they do not carry into the next test.
        CorvaneClock::release();
        unsetenv("VELORIN_SETTING_StatisticsServer");
    }

    // Keeps now in step with the library's clock, so advance adds to the time the library sees.
    void setClock(std::time_t time)
    {
        now = time;
        CorvaneClock::fix(now);
    }
    void advance(std::time_t seconds) { setClock(now + seconds); }

    // Members are built in declaration order, so server exists before the initializer list
    // constructs statistics from it.
    TempHome home;
    TestServer server;
    StatisticsEndpoints statistics;
    FakeIdentity identity;
    std::time_t now = 0;
};

} // namespace velorin_test
