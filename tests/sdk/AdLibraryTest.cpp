#include "tests/sdk/AdLibraryTest.h"

#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TMAdFixed.h"
#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/common/SSSqliteManager.h"
#include "sdk/common/TessimoOffLine.h"

#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/RecordStore.h"
#include "tests/support/Frames.h"

#include <cmath>
#include <cstdlib>

namespace velorin_test {

namespace {

bool exchangesInFlight()
{
    TMAdFixed* fixed = TessimoAd::fixedAd();
    return TMAdEvent::reportsInFlight() > 0 || (fixed && fixed->isInFlight())
        || TessimoOffLine::shareTessimoOffLine().isInFlight();
}

} // namespace

AdLibraryTest::AdLibraryTest()
    : EngineGLTest(480, 320)
{
}

AdLibraryTest::~AdLibraryTest() = default;

void AdLibraryTest::SetUp()
{
    EngineGLTest::SetUp();
    CorvaneClock::fix(kStartTime);
    setenv("VELORIN_SETTING_AdServer", server.url().c_str(), 1);
    setenv("VELORIN_SETTING_SwitchingServer", server.url(kSwitchPath).c_str(), 1);
    setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
    server.reply(kSwitchPath, json(R"({"Tessimo":{"Impress-Duration":15},"other-sdks":{"AdMob":false}})"));
}

void AdLibraryTest::TearDown()
{
    settle();
    TessimoAd::purge();
    engine2d::MainThreadQueue::drain();
    unsetenv("VELORIN_SETTING_AdServer");
    unsetenv("VELORIN_SETTING_SwitchingServer");
    unsetenv("VELORIN_SETTING_NetworkStatus");
    CorvaneClock::release();
    EngineGLTest::TearDown();
}

void AdLibraryTest::start(bool test)
{
    TessimoAd::setAdmobID("pub-velorin");
    TessimoAd::isTest(test);
    beginSession([] { TessimoAd::startSession(kAppId); });
    TessimoAd::setDelegate(&delegate);
}

void AdLibraryTest::newSession()
{
    beginSession([] {
        TMAdManager::shareTMAdManager().enterBackground();
        TMAdManager::shareTMAdManager().enterForeground();
    });
}

void AdLibraryTest::beginSession(const std::function<void()>& begin)
{
    // The switching reply (or its failure) turns the ad-network fallback
    // off: a fallback switched on here shows when it has landed, so that
    // no test step runs before it and no exchange outlives the test.
    TMBasicData& basic = TMBasicData::shareTMBasicData();
    basic.setShouldLoadAdmob(true);
    begin();
    bool landed = runFramesUntil([&basic] { return !basic.shouldLoadAdmob(); }, 10.0);
    EXPECT_TRUE(landed) << "the switching configuration never arrived";
}

void AdLibraryTest::settle()
{
    // A request leaves in one frame and its outcome lands on the main
    // thread: wait for it in real time without moving the engine's clock.
    bool settled = runFramesUntil([] { return !exchangesInFlight(); }, 10.0);
    EXPECT_TRUE(settled) << "an exchange of the ad library never finished";
    engine2d::MainThreadQueue::drain();
}

void AdLibraryTest::step(double seconds)
{
    auto frames = static_cast<long>(std::lround(seconds / engine2d::FrameClock::kRefreshPeriod));
    engine2d::CCScheduler* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
    for (long frame = 0; frame < frames; ++frame) {
        scheduler->update(static_cast<float>(engine2d::FrameClock::kRefreshPeriod));
        ++m_frames;
        CorvaneClock::fix(kStartTime + static_cast<std::time_t>(m_frames / kFramesPerSecond));
        settle();
    }
}

Reply AdLibraryTest::json(const std::string& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

Reply AdLibraryTest::brokenOff()
{
    Reply reply = json(AdEndpoints::adReply(30));
    reply.truncateAfter = 5;
    return reply;
}

std::vector<std::pair<std::string, std::string>> AdLibraryTest::members(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> found;
    Json::Value object;
    if (!JsonParse::parse(body, JsonParse::Syntax::Strict, object, "report body") || !object.isObject()) {
        ADD_FAILURE() << "not a JSON object: " << body;
        return found;
    }
    // jsoncpp sorts the members: take the order from the text.
    std::size_t at = 0;
    for (;;) {
        std::size_t open = body.find("\":", at);
        if (open == std::string::npos) {
            break;
        }
        std::size_t keyStart = body.rfind('"', open - 1);
        std::string key = body.substr(keyStart + 1, open - keyStart - 1);
        if (object.isMember(key) && object[key].isString()) {
            found.emplace_back(key, object[key].asString());
        }
        at = open + 2;
        // Skip the value's text so that a "\":" inside it is not taken for a key.
        if (at < body.size() && body[at] == '"') {
            ++at;
            while (at < body.size() && body[at] != '"') {
                at += body[at] == '\\' ? 2 : 1;
            }
        }
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> AdLibraryTest::storedRows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    RecordStore store;
    if (store.open(SSSqliteManager::path(), [](RecordStore&) { return true; }) != RecordStore::OpenResult::Opened) {
        ADD_FAILURE() << "cannot open the offline store";
        return rows;
    }
    RecordStore::Statement select = store.prepare("SELECT url, postData FROM EventRecord ORDER BY id");
    while (select.step()) {
        rows.emplace_back(select.textAt("url"), select.textAt("postData"));
    }
    return rows;
}

} // namespace velorin_test
