// The data fetcher and its handler against the loopback test server: the
// query's encoding, one retry on the alternate address after a failed
// attempt and none after a reply, the reply checks, and a silenced handler
// hearing nothing more.
#include "online/DataFetcherHandler.h"

#include "engine2d/platform/MainThreadQueue.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using velorin_test::Reply;

// The one path most tests serve on the fixture's server. TearDown releases it, so a request still
// held there at the end of a test is let go.
constexpr const char* kFetchPath = "/fetch";

// A request that keeps each fetcher it hears from.
class RecordingHandler : public DataFetcherHandler, public DataFetchResponseDelegate {
public:
    // Passes itself as the response delegate and 7 as the request tag.
    // AReplyOfAnyStatusIsNotRetried expects that 7 back from the fetcher's requestTag().
    RecordingHandler()
        : DataFetcherHandler(this, 7)
    {
    }

    // The delegate callbacks do nothing, because every test reads what heard() recorded instead.
    void fetchResponseSuccessWithData(const Json::Value&, int) override { }
    void fetchResponseError(int, const std::string&, int) override { }

    // Without params the request carries no bindings. An empty alternate leaves the fetcher no
    // second address to retry on.
    void get(const std::string& url, const std::string& alternate,
        const std::map<std::string, std::string>* params = nullptr)
    {
        // heard() is the completion the fetcher calls back with itself once its attempts are over.
        makeGenericRequestWithURL(url, alternate, params, static_cast<Selector>(&RecordingHandler::heard));
    }

    // Copies out everything a test checks, because tests look only after the frames that delivered
    // the completion have run.
    void heard(DataFetcher& fetcher)
    {
        ++calls;
        tag = fetcher.requestTag();
        // Each validator gives a value only when the reply passes its check. Per
        // RepliesAreCheckedForStatusArrayAndText, an array needs status 200 and a JSON array body.
        // Text needs status 200 and a non-empty body, and the not-UTF-8 case fails it too.
        array = validateResponseReturnedObject(fetcher);
        text = validateResponseReturnedString(fetcher);
        failed = fetcher.hasError();
    }

    int calls = 0;
    int tag = 0;
    bool failed = false;
    std::optional<Json::Value> array;
    std::optional<std::string> text;
};

class DataFetcherTest : public ::testing::Test {
protected:
    // Lets go of any reply still held on the fetch path and drains the main-thread queue before
    // the handler member is destroyed.
    void TearDown() override
    {
        server.release(kFetchPath);
        engine2d::MainThreadQueue::drain();
    }

    // The count is a threshold, not an exact number, so loops pass the count from before their
    // request plus one. Returns false if the frames give up first.
    bool runUntilHeard(int calls = 1)
    {
        return velorin_test::runFramesUntil([&] { return handler.calls >= calls; });
    }

    // A reply that announces its body and hangs up half way: no reply at all.
    static Reply brokenOff()
    {
        // The body is 17 bytes and the server stops after 3 of them, so the client sees a broken
        // transfer instead of a status and body.
        Reply reply;
        reply.body = "[1,2,3,4,5,6,7,8]";
        reply.truncateAfter = 3;
        return reply;
    }

    velorin_test::TempHome home;
    velorin_test::TestServer server;
    RecordingHandler handler;
};

TEST_F(DataFetcherTest, BindingsAreEncodedPairByPair)
{
    struct Case {
        std::map<std::string, std::string> bindings;
        const char* query;
    };
    // Pairs come out in the map's key order, and an empty value still writes its '='. The second
    // case, whose first value is empty, pins a leading '&'. Spaces become %20, and each byte of a
    // non-plain character is percent-encoded on its own.
    const Case cases[] = {
        { { { "a", "1" }, { "b", "" } }, "a=1&b=" },
        { { { "b", "" }, { "c", "1" } }, "&b=&c=1" },
        { { { "n", "5" } }, "n=5" },
        // A value can neither end its pair nor add one.
        { { { "v", "a&b=c?d/e f" } }, "v=a%26b%3Dc%3Fd%2Fe%20f" },
        { { { "k y", "\xC3\xA9" } }, "k%20y=%C3%A9" },
    };
    for (const Case& c : cases) {
        DataFetcher fetcher;
        fetcher.setBindings(c.bindings);
        EXPECT_EQ(fetcher.urlEncodedBindings(), c.query);
    }
}

TEST_F(DataFetcherTest, TheAddressIsTheBaseUntilARetryThenTheAlternate)
{
    DataFetcher fetcher;
    fetcher.setBaseURL("http://base.invalid/a");
    fetcher.setAlternateURL("http://alternate.invalid/b");
    // Never calling setBindings leaves the query off entirely, while an empty set appends a bare
    // '?', as the next check shows.
    EXPECT_EQ(fetcher.requestURL(), "http://base.invalid/a") << "no bindings, no query";
    fetcher.setBindings({});
    EXPECT_EQ(fetcher.requestURL(), "http://base.invalid/a?");
    fetcher.setBindings({ { "x", "1" } });
    EXPECT_EQ(fetcher.requestURL(), "http://base.invalid/a?x=1");
    // retry() counts the attempt and moves the request onto the alternate address, keeping the
    // same query.
    fetcher.retry();
    EXPECT_EQ(fetcher.retryCount(), 1);
    EXPECT_EQ(fetcher.requestURL(), "http://alternate.invalid/b?x=1");
}

TEST_F(DataFetcherTest, AFailedAttemptIsTriedOnceMoreOnTheAlternateAddress)
{
    struct Case {
        const char* name;
        bool alternate;
        std::size_t attempts;
    };
    const Case cases[] = { { "with an alternate address", true, 2 }, { "without one", false, 1 } };
    for (const Case& c : cases) {
        // A server of its own per case, so its request count starts at zero.
        velorin_test::TestServer failing;
        failing.reply(kFetchPath, brokenOff());
        const std::string url = failing.url(kFetchPath);
        RecordingHandler own;
        // The alternate is the same URL, so a second attempt lands on this server and is counted
        // by requestsTo().
        own.get(url, c.alternate ? url : "");
        ASSERT_TRUE(velorin_test::runFramesUntil([&] { return own.calls == 1; })) << c.name;
        velorin_test::runFramesFor(0.2);
        EXPECT_EQ(own.calls, 1) << c.name << ": the completion runs once";
        EXPECT_TRUE(own.failed) << c.name;
        EXPECT_FALSE(own.array) << c.name;
        // Two attempts with an alternate, meaning the first plus exactly one retry. One without,
        // since there is nowhere to retry.
        EXPECT_EQ(failing.requestsTo(kFetchPath).size(), c.attempts) << c.name;
        EXPECT_EQ(own.fetcher()->retryCount(), c.alternate ? 1 : 0) << c.name;
        EXPECT_TRUE(own.fetcher()->hasFetched()) << c.name;
    }
}

TEST_F(DataFetcherTest, AReplyOfAnyStatusIsNotRetried)
{
    Reply missing;
    missing.status = 404;
    missing.body = "[1]";
    // A 404 with a body is still a reply, so it is delivered as one: one request, no error flag,
    // and the status kept.
    server.reply(kFetchPath, missing);
    handler.get(server.url(kFetchPath), server.url(kFetchPath));
    ASSERT_TRUE(runUntilHeard());
    EXPECT_EQ(server.requestsTo(kFetchPath).size(), 1u);
    EXPECT_FALSE(handler.failed);
    EXPECT_EQ(handler.fetcher()->responseStatusCode(), 404);
    EXPECT_EQ(handler.tag, 7);
}

TEST_F(DataFetcherTest, RepliesAreCheckedForStatusArrayAndText)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool isArray;
        bool isText;
    };
    const Case cases[] = {
        { "an array", 200, "[{\"a\":1}]", true, true },
        { "404 with an array", 404, "[1]", false, false },
        { "an object", 200, "{\"a\":[1]}", false, true },
        { "HTML", 200, "<html><body>busy</body></html>", false, true },
        { "no body", 200, "", false, false },
        { "not UTF-8", 200, "[\"\xFF\"]", false, false },
    };
    velorin_test::ReportLog log;
    int number = 0;
    for (const Case& c : cases) {
        Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        // A path of its own: a path's last reply answers every later request.
        const std::string path = "/reply/" + std::to_string(number++);
        server.reply(path, reply);
        // The handler is shared across cases, so each wait is for one completion beyond the count
        // before this request.
        const int before = handler.calls;
        handler.get(server.url(path), "");
        ASSERT_TRUE(runUntilHeard(before + 1)) << c.name;
        EXPECT_EQ(handler.array.has_value(), c.isArray) << c.name;
        EXPECT_EQ(handler.text.has_value(), c.isText) << c.name;
    }
}

TEST_F(DataFetcherTest, ABlockingFetchOnAWorkerKeepsTheReplyAndItsReason)
{
    struct Case {
        int status;
        const char* reason;
    };
    // The last three statuses have no reason of their own. Their expected strings fall back to the
    // class: 2xx "success", 4xx "client error", 5xx "server error".
    const Case cases[] = {
        { 200, "no error" },
        { 404, "not found" },
        { 500, "internal server error" },
        { 299, "success" },
        { 418, "client error" },
        { 599, "server error" },
    };
    for (const Case& c : cases) {
        Reply reply;
        reply.status = c.status;
        reply.body = "[" + std::to_string(c.status) + "]";
        server.reply("/status/" + std::to_string(c.status), reply);
    }
    struct Result {
        int status = 0;
        std::optional<std::string> reason;
        std::string data;
        bool failed = true;
        bool fetched = false;
    };
    std::vector<Result> results(std::size(cases));
    // Starts non-empty, so ending up nullopt proves the worker wrote it.
    std::optional<std::string> silentReason = "unset";
    std::atomic<bool> done { false };
    // The fetch blocks this worker while the main thread runs frames, and those frames deliver the
    // reply.
    std::thread worker([&] {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            DataFetcher fetcher;
            fetcher.setFetcherDelegate(&handler);
            fetcher.setBaseURL(server.url("/status/" + std::to_string(cases[i].status)));
            fetcher.setBindings({ { "q", "1" } });
            fetcher.fetchSynchronously();
            results[i] = { fetcher.responseStatusCode(), fetcher.responseStatusCodeString(), fetcher.data(),
                fetcher.hasError(), fetcher.hasFetched() };
            // With the delegate removed, asking for the status reason again must give nothing, as
            // checked at the end.
            fetcher.setFetcherDelegate(nullptr);
            silentReason = fetcher.responseStatusCodeString();
        }
        done = true;
    });
    // The worker is joined before any assert, so it never outlives the locals it writes to.
    const bool finished = velorin_test::runFramesUntil([&] { return done.load(); }, 60.0);
    worker.join();
    ASSERT_TRUE(finished);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(results[i].status, c.status);
        EXPECT_EQ(results[i].reason, std::optional<std::string>(c.reason)) << c.status;
        EXPECT_EQ(results[i].data, "[" + std::to_string(c.status) + "]");
        EXPECT_FALSE(results[i].failed) << c.status;
        EXPECT_TRUE(results[i].fetched) << c.status;
        // Exactly one request per path, because no alternate was set and so nothing is retried.
        ASSERT_EQ(server.requestsTo("/status/" + std::to_string(c.status)).size(), 1u) << c.status;
    }
    EXPECT_EQ(silentReason, std::nullopt) << "without a delegate there is no reason";
}

TEST_F(DataFetcherTest, ABlockingFetchFailsWithAnErrorOnBrokenRepliesAndOnTheMainThread)
{
    server.reply(kFetchPath, brokenOff());
    bool brokenFailed = false;
    bool brokenFetched = false;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        DataFetcher fetcher;
        fetcher.setFetcherDelegate(&handler);
        fetcher.setBaseURL(server.url(kFetchPath));
        fetcher.fetchSynchronously();
        brokenFailed = fetcher.hasError();
        brokenFetched = fetcher.hasFetched();
        done = true;
    });
    const bool finished = velorin_test::runFramesUntil([&] { return done.load(); }, 60.0);
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(brokenFailed);
    EXPECT_TRUE(brokenFetched);

    // The frames hand the reply over, so the thread that runs them would wait
    // for ever: the fetch is refused there without reaching the network.
    engine2d::MainThreadQueue::drain();
    const std::size_t before = server.requestsTo("/main").size();
    // Refusing the fetch on the main thread must write exactly one report line.
    velorin_test::ReportLog log;
    DataFetcher fetcher;
    fetcher.setFetcherDelegate(&handler);
    fetcher.setBaseURL(server.url("/main"));
    fetcher.fetchSynchronously();
    EXPECT_TRUE(fetcher.hasError());
    EXPECT_TRUE(fetcher.hasFetched());
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    // Frames run afterwards to show the refused fetch sends nothing later either.
    velorin_test::runFramesFor(0.1);
    EXPECT_EQ(server.requestsTo("/main").size(), before);
}

TEST_F(DataFetcherTest, ANewRequestOrASilencedHandlerHearsNoLateReply)
{
    Reply list;
    list.body = "[1]";
    server.reply(kFetchPath, list);
    // hold keeps the request pending at the server until release, so the handler can be silenced
    // while the request is in flight.
    server.hold(kFetchPath);
    handler.get(server.url(kFetchPath), "");
    // Waiting until the server has seen the request makes sure silencing comes after it was sent.
    ASSERT_TRUE(server.waitForRequests(1));
    handler.setFetchersDelegate(nullptr);
    EXPECT_EQ(handler.fetcher()->responseStatusCode(), 0);
    server.release(kFetchPath);
    velorin_test::runFramesFor(0.3);
    EXPECT_EQ(handler.calls, 0);

    server.hold(kFetchPath);
    handler.get(server.url(kFetchPath), "");
    ASSERT_TRUE(server.waitForRequests(2));
    // The first fetcher is dropped, and its reply with it.
    handler.get(server.url(kFetchPath), "");
    ASSERT_TRUE(server.waitForRequests(3));
    // Releasing lets both held replies go, and only the latest fetcher's reply may reach heard().
    server.release(kFetchPath);
    ASSERT_TRUE(runUntilHeard());
    velorin_test::runFramesFor(0.3);
    EXPECT_EQ(handler.calls, 1);
    ASSERT_TRUE(handler.array);
    EXPECT_EQ((*handler.array)[0].asInt(), 1);
}

} // namespace
