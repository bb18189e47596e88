/*
 * Checks JSONLoader and its engine-side wrapper JSONLoaderCPP against a local test server. Each
 * test serves canned replies, starts loaders, runs frames until a recording delegate reports, then
 * checks which replies load, which failure domain and code the rest get, where refusals and
 * parsing happen, and that replaced, cancelled or destroyed loaders stay silent. The one piece of
 * shared state is g_reported, filled by a report sink that a single test swaps in around each
 * load.
 */
#include "services/JSONLoader.h"
#include "analytics/JsonParse.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/Report.h"
#include "services/JSONLoaderCPP.h"
#include "tests/support/Frames.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using velorin_test::Reply;
using velorin_test::TestServer;

// Builds a canned reply; the status and content type default to a 200 JSON reply.
Reply reply(std::string body, int status = 200, std::string type = "application/json")
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(type);
    return r;
}

// Keeps every load and failure so outcomes() counts all reports, while starts counts
// jsonLoaderDidStart calls.
struct Recorder : JSONLoaderDelegate {
    void JSONLoaderDidLoad(JSONLoader*, const Json::Value& result) override { loads.push_back(result); }
    void JSONLoaderDidFailedLoad(JSONLoader*, const engine2d::HttpError& error) override
    {
        errors.push_back(error);
    }
    void jsonLoaderDidStart(JSONLoader*) override { ++starts; }
    std::size_t outcomes() const { return loads.size() + errors.size(); }

    std::vector<Json::Value> loads;
    std::vector<engine2d::HttpError> errors;
    int starts = 0;
};

// Receives the wrapper's text: loaded JSON text, or a failure string that the tests search for the
// error domain.
struct EngineSide : JSONLoaderDelegateCPP {
    void onLoaded(const char* json) override { loaded.push_back(json); }
    void onFailed(const char* error) override { failed.push_back(error); }
    std::vector<std::string> loaded, failed;
};

class JSONLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { engine2d::MainThreadQueue::drain(); }

    // Starts a loader for the path and runs frames until it reports.
    void load(const std::string& path, Recorder& recorder)
    {
        // The loader lives only inside this call, so its reply text is copied into lastResponse
        // before it is destroyed. An ASSERT failure here returns from load only, and the caller's
        // own checks then fail.
        JSONLoader loader(server.url(path), &recorder);
        loader.start();
        ASSERT_TRUE(velorin_test::runFramesUntil([&] { return recorder.outcomes() > 0; }));
        lastResponse = loader.jsonResponse();
    }

    velorin_test::TempHome home;
    TestServer server;
    std::optional<std::string> lastResponse;
};

TEST_F(JSONLoaderTest, OnlyObjectsAndArraysCount)
{
    struct Case {
        Reply served;
        bool loads;
    } cases[] = {
        { reply(R"({"status":"ok","info":{"n":1}})"), true }, { reply("[]"), true },
        { reply(R"({"status":"fail"})", 500), true }, // the status is not examined
        { reply("<html>Internal error</html>", 500, "text/html"), false }, { reply("42"), false },
        { reply(""), false }, { reply(R"({"a":1} trailing)"), false },
        { reply("{\"a\":\"\xff\xfe\"}"), false }, // not UTF-8
    };
    // Each case gets its own path, so canned replies never mix between loads.
    int index = 0;
    for (const Case& c : cases) {
        std::string path = "/case" + std::to_string(index++);
        server.reply(path, c.served);
        Recorder recorder;
        load(path, recorder);
        ASSERT_EQ(recorder.outcomes(), 1u) << c.served.body;
        EXPECT_EQ(recorder.starts, 1);
        if (c.loads) {
            EXPECT_EQ(recorder.loads.size(), 1u) << c.served.body;
        } else {
            ASSERT_EQ(recorder.errors.size(), 1u) << c.served.body;
            EXPECT_EQ(recorder.errors[0].domain, "JSONLoader failed parse responseData");
            EXPECT_EQ(recorder.errors[0].code, 404);
        }
    }
    // lastResponse holds the final case only, since every load overwrites it.
    EXPECT_FALSE(lastResponse.has_value()) << "a body that is not UTF-8 leaves no reply text";
}

TEST_F(JSONLoaderTest, DeeplyNestedReplyFailsWithOneLogLine)
{
    // 1001 nested arrays must be rejected as a parse failure that writes exactly one stderr line
    // naming the path.
    server.reply("/deep", reply(std::string(1001, '[') + std::string(1001, ']')));
    Recorder recorder;
    testing::internal::CaptureStderr();
    load("/deep", recorder);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].domain, "JSONLoader failed parse responseData");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("/deep"), std::string::npos) << log;
}

// Where each line of the log came from.
std::vector<std::pair<std::string, std::thread::id>> g_reported;
std::mutex g_reportedMutex;
// Keeps each reported line with the id of the thread that reported it, under the mutex because the
// reports are expected to come from a thread other than the test's.
void recordWithThread(const char* text)
{
    std::lock_guard<std::mutex> lock(g_reportedMutex);
    g_reported.emplace_back(text, std::this_thread::get_id());
}

TEST_F(JSONLoaderTest, OversizedRepliesAreRefusedAndParsingStaysOffTheFrameLoop)
{
    // Both fit the old byte limit many times over; neither changes anything.
    std::string many = "[0";
    // Builds kMaxElements + 1 zeros, one over the element limit: with a limit of 3 it would be
    // "[0,0,0,0]". The next line asserts it is still under the byte limit.
    for (std::size_t i = 0; i < JsonParse::kMaxElements; ++i) {
        many += ",0";
    }
    many += "]";
    ASSERT_LT(many.size(), engine2d::HttpRequest::kDefaultMaxBytes);
    // /notice is one string of exactly kDefaultMaxBytes characters plus four bytes of quotes and
    // brackets, so the HTTP client refuses it by size; /rows passes the size limit but fails the
    // element count in the JSON parse.
    struct Case {
        const char* path;
        std::string body;
        const char* domain;
        const char* says;
    } cases[] = {
        { "/notice", "[\"" + std::string(engine2d::HttpRequest::kDefaultMaxBytes, 'n') + "\"]", "HttpClient",
            "reply larger than" },
        { "/rows", many, "JSONLoader failed parse responseData", "more than" },
    };
    for (const Case& c : cases) {
        server.reply(c.path, reply(c.body));
        {
            std::lock_guard<std::mutex> lock(g_reportedMutex);
            g_reported.clear();
        }
        // The sink is swapped only around this load and the previous one is put back, so reports
        // from elsewhere go where they did before.
        engine2d::ReportSink previous = engine2d::setReportSink(&recordWithThread);
        Recorder recorder;
        load(c.path, recorder);
        engine2d::setReportSink(previous);
        ASSERT_EQ(recorder.errors.size(), 1u) << c.path;
        EXPECT_TRUE(recorder.loads.empty());
        EXPECT_EQ(recorder.errors[0].domain, c.domain) << c.path;
        std::lock_guard<std::mutex> lock(g_reportedMutex);
        ASSERT_EQ(g_reported.size(), 1u) << c.path;
        EXPECT_NE(g_reported[0].first.find(c.says), std::string::npos) << g_reported[0].first;
        // The single report must come from a thread other than the one running frames.
        EXPECT_NE(g_reported[0].second, std::this_thread::get_id())
            << "refused on the frame loop: " << c.path;
    }

    // A reply within the bounds is parsed off the frame loop as well, and
    // arrives whole.
    server.reply("/fine", reply(R"({"status":"ok","list":[1,2,3]})"));
    Recorder fine;
    load("/fine", fine);
    ASSERT_EQ(fine.loads.size(), 1u);
    EXPECT_EQ(fine.loads[0]["list"].size(), 3u);
}

TEST_F(JSONLoaderTest, NetworkFailuresAndTimeOuts)
{
    Reply slow = reply("{}");
    // A 3000 ms delay is ten times the 0.3 s timeout set below, so only the timeout can end this
    // load.
    slow.delayMs = 3000;
    server.reply("/slow", slow);
    Reply cut = reply("[1,2,3,4,5,6,7,8,9,10]");
    // The body stops after 5 bytes, so this load must fail and nothing may load.
    cut.truncateAfter = 5;
    server.reply("/cut", cut);

    Recorder timedOut;
    JSONLoader loader(server.url("/slow"), &timedOut);
    loader.setTimeOutSeconds(0.3);
    loader.start();
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return timedOut.outcomes() > 0; }));
    ASSERT_EQ(timedOut.errors.size(), 1u);
    EXPECT_EQ(timedOut.errors[0].code, engine2d::HttpError::kTimedOut);

    Recorder truncated;
    load("/cut", truncated);
    ASSERT_EQ(truncated.errors.size(), 1u);
    EXPECT_TRUE(truncated.loads.empty());
}

TEST_F(JSONLoaderTest, OnlyTheLastStartReportsOnce)
{
    // Two replies are queued on one path; the test expects the second request to receive [2].
    server.reply("/twice", reply("[1]"));
    server.reply("/twice", reply("[2]"));
    Recorder recorder;
    JSONLoader loader(server.url("/twice"), &recorder);
    loader.start();
    // Waiting until the server has seen each request makes sure the first is in flight before the
    // second start replaces it; only the second payload may be reported.
    ASSERT_TRUE(server.waitForRequests(1));
    loader.start();
    ASSERT_TRUE(server.waitForRequests(2));
    velorin_test::runFramesFor(0.5);
    ASSERT_EQ(recorder.loads.size(), 1u);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_EQ(recorder.loads[0][0].asInt(), 2);
}

TEST_F(JSONLoaderTest, TheHigherPriorityStartsFirst)
{
    // /busy is held, and kMaxConcurrentTransfers loaders on it take every transfer slot, so low
    // and high have to queue until release.
    server.hold("/busy");
    server.reply("/busy", reply("[]"));
    server.reply("/low", reply("[]"));
    server.reply("/high", reply("[]"));
    Recorder ignored;
    std::vector<std::unique_ptr<JSONLoader>> busy;
    for (std::size_t i = 0; i < engine2d::HttpClient::kMaxConcurrentTransfers; ++i) {
        busy.push_back(std::make_unique<JSONLoader>(server.url("/busy"), &ignored));
        busy.back()->start();
    }
    ASSERT_TRUE(server.waitForRequests(engine2d::HttpClient::kMaxConcurrentTransfers));

    struct Starts : Recorder {
        Starts(std::vector<std::string>& order, std::string name)
            : order(order)
            , name(std::move(name))
        {
        }
        void jsonLoaderDidStart(JSONLoader*) override { order.push_back(name); }
        std::vector<std::string>& order;
        std::string name;
    };
    std::vector<std::string> order;
    Starts lowStarts(order, "low"), highStarts(order, "high");
    JSONLoader low(server.url("/low"), &lowStarts), high(server.url("/high"), &highStarts);
    low.start();
    // low is queued first with the default priority and high afterwards with priority 8; the
    // expected order means the higher number starts first.
    high.startWithPriority(8);
    server.release("/busy");
    ASSERT_TRUE(
        velorin_test::runFramesUntil([&] { return lowStarts.outcomes() + highStarts.outcomes() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string> { "high", "low" }));
}

TEST_F(JSONLoaderTest, PostKeepsTheQueryInTheUrl)
{
    server.reply("/business/index.php", reply(R"({"status":"ok"})"));
    Recorder recorder;
    // For a POST the query stays in the URL and the body stays empty; the server records the
    // request under the path without its query.
    JSONLoader loader(server.url("/business/index.php?module=goods_list&projectid=2"), &recorder);
    loader.setRequestMethod("POST");
    loader.start();
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return recorder.outcomes() > 0; }));
    auto seen = server.requestsTo("/business/index.php");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].queryValue("module"), "goods_list");
    EXPECT_EQ(seen[0].body, "");
}

TEST_F(JSONLoaderTest, CancelSilencesTheLoader)
{
    server.reply("/late", reply("{}"));
    Recorder recorder;
    JSONLoader loader(server.url("/late"), &recorder);
    loader.start();
    ASSERT_TRUE(server.waitForRequests(1));
    loader.cancel();
    velorin_test::runFramesFor(0.3);
    EXPECT_EQ(recorder.outcomes(), 0u);
    // cancel also clears the loader's delegate, not only its pending callbacks.
    EXPECT_EQ(loader.delegate(), nullptr);
}

TEST_F(JSONLoaderTest, EngineSideGetsCompactText)
{
    // A pretty-printed object with b before a and a multi-byte UTF-8 value; the wrapper must hand
    // over compact text with a ahead of b and the bytes unchanged.
    server.reply("/config", reply("{\n  \"b\": [1, 2],\n  \"a\": \"\xe9\xad\x9a\"\n}"));
    server.reply("/page", reply("<html></html>", 500, "text/html"));
    EngineSide side;
    JSONLoaderCPP config;
    config.initWithURL(server.url("/config").c_str(), &side);
    config.start();
    JSONLoaderCPP page;
    page.initWithURL(server.url("/page").c_str(), &side);
    page.start();
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return side.loaded.size() + side.failed.size() == 2; }));
    ASSERT_EQ(side.loaded.size(), 1u);
    EXPECT_EQ(side.loaded[0], "{\"a\":\"\xe9\xad\x9a\",\"b\":[1,2]}");
    ASSERT_EQ(side.failed.size(), 1u);
    EXPECT_NE(side.failed[0].find("JSONLoader failed parse responseData"), std::string::npos);
}

TEST_F(JSONLoaderTest, FacadesMadeTogetherKeepTheirOwnLoaders)
{
    server.reply("/one", reply("[1]"));
    server.reply("/two", reply("[2]"));
    // loaderCount counts live wrappers: two made in the same instant add two, leaving the scope
    // removes both, and each gets its own payload.
    std::size_t before = JSONLoaderCPP::loaderCount();
    EngineSide first, second;
    {
        JSONLoaderCPP a, b; // made in the same instant
        EXPECT_EQ(JSONLoaderCPP::loaderCount(), before + 2);
        a.initWithURL(server.url("/one").c_str(), &first);
        b.initWithURL(server.url("/two").c_str(), &second);
        a.start();
        b.start();
        ASSERT_TRUE(
            velorin_test::runFramesUntil([&] { return first.loaded.size() + second.loaded.size() == 2; }));
    }
    EXPECT_EQ(first.loaded, std::vector<std::string> { "[1]" });
    EXPECT_EQ(second.loaded, std::vector<std::string> { "[2]" });
    EXPECT_EQ(JSONLoaderCPP::loaderCount(), before);
}

TEST_F(JSONLoaderTest, ReplyAfterTheCallerIsGoneIsDropped)
{
    Reply slow = reply("{\"late\":true}");
    slow.delayMs = 200;
    server.reply("/slow", slow);
    EngineSide side;
    auto facade = std::make_unique<JSONLoaderCPP>();
    facade->initWithURL(server.url("/slow").c_str(), &side);
    facade->start();
    ASSERT_TRUE(server.waitForRequests(1));
    // The wrapper is destroyed while the 200 ms reply is still pending; 0.6 s of frames gives the
    // reply time to arrive, and neither list may grow.
    facade.reset();
    velorin_test::runFramesFor(0.6);
    EXPECT_TRUE(side.loaded.empty());
    EXPECT_TRUE(side.failed.empty());
}

TEST_F(JSONLoaderTest, ADelegateMayDestroyItsLoaderWhileBeingCalled)
{
    server.reply("/x", reply("[]"));
    struct SelfDestroying : JSONLoaderDelegateCPP {
        // The delegate owns its wrapper and destroys it inside the callback; the test ends once
        // owner is null, so it passes only if the report gets through and destruction from within
        // it is survived.
        void onLoaded(const char*) override { owner.reset(); }
        void onFailed(const char*) override { owner.reset(); }
        std::unique_ptr<JSONLoaderCPP> owner = std::make_unique<JSONLoaderCPP>();
    } side;
    side.owner->initWithURL(server.url("/x").c_str(), &side);
    side.owner->start();
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !side.owner; }));
}

} // namespace
