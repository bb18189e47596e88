/*
 * Tests the analytics core: its start-up defaults and Release, the device facts gathered under
 * several locales, the text form of event records, and that repeated events in one session become
 * separate records. Each test runs in the CorvaneHome fixture, which also supplies records.
 */
#include "analytics/CCorvaneSDK.h"

#include "analytics/CDeviceInfo.h"
#include "analytics/CDictionaryDataGather.h"
#include "analytics/CUserAnalytic.h"
#include "engine2d/platform/InstallId.h"
#include "tests/analytics/CorvaneHome.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using velorin_test::CorvaneHome;

class CCorvaneSDKTest : public CorvaneHome { };

TEST_F(CCorvaneSDKTest, InitWithoutTextsKeepsEmptyIdentityInTheDefaultFolder)
{
    CCorvaneSDK core;
    // Null is accepted for every text, leaving each identity text empty while the SDK version
    // stays fixed.
    ASSERT_TRUE(core.Init(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(core.IsInitialized());
    CorvaneIdentity identity = core.Identity();
    EXPECT_EQ(identity.appId, "");
    EXPECT_EQ(identity.appVersion, "");
    EXPECT_EQ(identity.deviceToken, "");
    EXPECT_EQ(identity.sdkVersion, "1.0.1");
    EXPECT_EQ(core.FolderPath(), engine2d::AppFolders::caches() + "/CorvaneLog/");
    // Release undoes Init: the core then reports itself uninitialized and hands out null managers.
    core.Release();
    EXPECT_FALSE(core.IsInitialized());
    EXPECT_EQ(core.LogManager(), nullptr);
    EXPECT_EQ(core.UserAnalytic(), nullptr);
}

TEST_F(CCorvaneSDKTest, DeviceFactsNameThisInstallAndNoHardwareIdentifier)
{
    // The language comes from this variable for every locale, while LC_ALL alone drives the area:
    // a country for pt_BR, none for C, and AT despite the @euro modifier.
    setenv("VELORIN_LANGUAGE", "pt-BR", 1);
    // The value is copied into kept because the pointer getenv returned may not survive the setenv
    // calls below. It is restored afterwards so later tests see the original environment.
    const char* previous = std::getenv("LC_ALL");
    std::string kept = previous ? previous : "";
    struct Case {
        const char* locale;
        const char* area;
    };
    for (const Case& locale :
        { Case { "pt_BR.UTF-8", "BR" }, Case { "C", "" }, Case { "de_AT@euro", "AT" } }) {
        setenv("LC_ALL", locale.locale, 1);
        CDeviceInfo facts;
        facts.Gather();
        EXPECT_EQ(facts.area, locale.area) << locale.locale;
        EXPECT_EQ(facts.udid, engine2d::InstallId::get());
        // A MAC passes only as 17 characters like 0A:1B:2C:3D:4E:5F, with a colon wherever i % 3
        // == 2 and an uppercase hex digit elsewhere, or as an empty string.
        bool macForm = facts.mac.size() == 17;
        for (size_t i = 0; macForm && i < facts.mac.size(); ++i) {
            macForm = i % 3 == 2 ? facts.mac[i] == ':'
                                 : std::isxdigit(facts.mac[i]) && !std::islower(facts.mac[i]);
        }
        EXPECT_TRUE(facts.mac.empty() || macForm) << facts.mac;
        EXPECT_EQ(facts.deviceType.rfind("Linux ", 0), 0u) << facts.deviceType;
        EXPECT_EQ(facts.language, "pt-BR");
        EXPECT_EQ(facts.deviceState, "NO");
        EXPECT_EQ(facts.screenSize, "{0, 0}") << "no GL view here";
        EXPECT_EQ(facts.GetNetworkType(), "NONE");
    }
    if (previous) {
        setenv("LC_ALL", kept.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    unsetenv("VELORIN_LANGUAGE");

    // Setting the type before Gather shows that Gather keeps a type already known, whereas the
    // loop's fresh objects all report NONE.
    CDeviceInfo known;
    known.SetNetworkType("WIFI");
    known.Gather();
    EXPECT_EQ(known.GetNetworkType(), "WIFI") << "gathering keeps a known network type";
}

TEST_F(CCorvaneSDKTest, EventRecordsHoldTheSessionAndTheParametersAsText)
{
    CDictionaryDataGather title;
    title.SetString("109", "753");
    CDictionaryDataGather none;
    struct Case {
        const char* name;
        const CDictionaryDataGather* parameters;
        const char* parameterText;
    };
    // The parameters are stored as styled JSON text under the event's name, with three-space
    // indentation and a trailing newline. An empty dictionary becomes {} plus a newline.
    for (const Case& event :
        { Case { "20", &title, "{\n   \"109\" : \"753\"\n}\n" }, Case { "7", &none, "{}\n" } }) {
        CDictionaryDataGather record;
        record.ParseFromString(
            CUserAnalytic::EventRecord("1781090000", event.name, *event.parameters).c_str());
        // Three members: LT, the session id SI, and the event itself.
        EXPECT_EQ(record.GetSize(), 3) << event.name;
        EXPECT_STREQ(record.GetString("LT"), "NE");
        EXPECT_STREQ(record.GetString("SI"), "1781090000");
        ASSERT_NE(record.GetString(event.name), nullptr);
        EXPECT_STREQ(record.GetString(event.name), event.parameterText);
    }

    CUserAnalytic writer;
    EXPECT_FALSE(writer.SetLogManager(nullptr));
    writer.SetSessionId("42");
    // Neither an empty id nor a null id replaces the stored one.
    writer.SetSessionId("");
    writer.SetSessionId(nullptr);
    EXPECT_EQ(writer.SessionId(), "42") << "an empty id keeps the one there is";
    writer.LogEvent("5", title); // no log manager: dropped, nothing else happens
}

TEST_F(CCorvaneSDKTest, TwoEventsOfOneNameInASessionAreTwoRecords)
{
    // Set up through the shared front end, this writer has a log manager, unlike the bare
    // CUserAnalytic above whose events are dropped.
    TMCorvane* front = TMCorvane::sharedSDK();
    ASSERT_TRUE(front->setupCorvaneSDK("app", "1.2", nullptr, nullptr));
    CUserAnalytic* writer = front->corvaneSDK()->UserAnalytic();
    writer->SetSessionId("99");
    CDictionaryDataGather parameters;
    parameters.SetString("106", "5");
    writer->LogEvent("5", parameters);
    writer->LogEvent("5", parameters);
    size_t found = 0;
    for (const Json::Value& record : records("Log")) {
        // Counting rather than stopping at the first match proves the second event was not merged
        // into the first.
        found += record.isMember("5") && record["SI"].asString() == "99";
    }
    EXPECT_EQ(found, 2u);
}

} // namespace
