#include "tests/sdk/AdLibraryTest.h"

#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TMAdFixed.h"
#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/common/SSSqliteManager.h"
#include "sdk/common/TessimoOffLine.h"

#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "engine2d/platform/RecordStore.h"

#include <cmath>

namespace velorin_test {

namespace {

bool exchangesInFlight()
{
    TMAdFixed* fixed = TessimoAd::fixedAd();
    return TMAdEvent::reportsInFlight() > 0 || (fixed && fixed->isInFlight())
        || TessimoOffLine::shareTessimoOffLine().isInFlight();
}

} // namespace

void AdLibraryTest::SetUp()
{
    SdkTest::SetUp();
    CorvaneClock::fix(kStartTime);
    switching.publish(15, false);
}

void AdLibraryTest::TearDown()
{
    settle();
    TessimoAd::purge();
    CorvaneClock::release();
    SdkTest::TearDown();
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
    bool landed = deliverUntil([&basic] { return !basic.shouldLoadAdmob(); });
    EXPECT_TRUE(landed) << "the switching configuration never arrived";
}

void AdLibraryTest::settle()
{
    // A request leaves in one frame and its outcome lands on the main
    // thread: wait for it in real time without moving the engine's clock.
    EXPECT_TRUE(deliverUntil([] { return !exchangesInFlight(); })) << "an exchange of the ad library never finished";
}

void AdLibraryTest::step(double seconds)
{
    auto count = std::lround(seconds * kFramesPerSecond);
    for (long i = 0; i < count; ++i) {
        // The calendar shows the frame's time while the frame and the run
        // loop's timers run.
        ++m_frames;
        CorvaneClock::fix(kStartTime + static_cast<std::time_t>(m_frames / kFramesPerSecond));
        frame();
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

AdLibraryTest::Members AdLibraryTest::members(const std::string& body)
{
    Members found;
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

std::string AdLibraryTest::valueOf(const Members& report, const std::string& key)
{
    for (const auto& [name, value] : report) {
        if (name == key) {
            return value;
        }
    }
    return "<missing>";
}

int AdLibraryTest::logLinesWith(const std::string& text) const
{
    int count = 0;
    for (const std::string& line : log.lines()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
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
