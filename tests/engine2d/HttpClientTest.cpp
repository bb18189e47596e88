/*
 * Exercises the engine's HTTP client against local test servers: each case starts a transfer with
 * a completion callback, then runs frames until that callback fires, because replies reach the
 * caller only while frames are being run on the main thread. The helpers body, get and fetch build
 * a canned reply, a request with a cache mode, and a finished response, and fetchBounded adds the
 * checks for size refusals. The cases cover delivery order and thread, cancellation, priority
 * queueing, error codes, redirects, byte bounds that count heads as well as bodies, the on-disk
 * download cache and its eviction, and percent-encoding. The fixture gives each case its own home
 * folder and server, and drains the main-thread queue when the case ends.
 */
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/DownloadCache.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "tests/support/Frames.h"
#include "tests/support/RawServer.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

namespace {

using engine2d::HttpCacheStorage;
using engine2d::HttpClient;
using engine2d::HttpError;
using engine2d::HttpRequest;
using engine2d::HttpResponse;
using velorin_test::Reply;
using velorin_test::TestServer;

// Only status and body are set; every other field keeps its Reply default, so callers add headers,
// delays or truncation afterwards. The text is taken by value and moved in, so a temporary such as
// std::string(5000, 'x') is built only once.
Reply body(std::string text, int status = 200)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(text);
    return reply;
}

// Method and bounds keep their request defaults; cache defaults to None, so nothing goes to the
// download cache unless a case passes Permanent, as the end of CacheFilesAreNamedByHashNotByUrl
// checks.
HttpRequest get(const std::string& url, HttpCacheStorage cache = HttpCacheStorage::None)
{
    HttpRequest request;
    request.url = url;
    request.cache = cache;
    return request;
}

// The most a reply's head takes from this file's servers, status line and
// their own header lines included, when the test adds none.
constexpr std::size_t kHeadBytes = 1024;

// Runs one transfer through to its completion, as frames would.
HttpResponse fetch(HttpRequest request)
{
    // The completion writes here by reference, and runFramesUntil polls it, since the callback
    // runs only inside a frame on this thread.
    std::optional<HttpResponse> result;
    // The returned handle is kept in a local until the function returns, so the transfer stays
    // referenced for the whole wait.
    auto transfer = HttpClient::start(std::move(request), [&](const HttpResponse& r) { result = r; });
    // If the callback never fires before runFramesUntil gives up, a failure is recorded here and a
    // default HttpResponse is returned instead of throwing from value().
    EXPECT_TRUE(velorin_test::runFramesUntil([&] { return result.has_value(); }));
    return result.value_or(HttpResponse());
}

// Runs a transfer that may pass its bound, with its line kept off the log,
// and checks how it ended and how many bytes it took on the way.
HttpResponse fetchBounded(HttpRequest request, bool completed, std::size_t leastBytes, std::size_t mostBytes)
{
    // The one line the client writes on a refusal is captured and then thrown away, so it stays
    // out of the test output.
    testing::internal::CaptureStderr();
    HttpResponse response = fetch(std::move(request));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(response.completed, completed);
    // A completed transfer must carry kNone and an uncompleted one must be a size refusal, so a
    // time-out or connection failure on the way fails here instead of passing as a bounded stop.
    EXPECT_EQ(response.error.code, completed ? HttpError::kNone : HttpError::kTooLarge)
        << response.error.description;
    // The count is checked against a range, not an exact value, because bodies arrive in pieces
    // and heads differ in length; each caller derives its own range.
    EXPECT_GE(response.receivedBytes, leastBytes);
    EXPECT_LE(response.receivedBytes, mostBytes);
    return response;
}

// Each case gets a fresh home folder, so cache files live under a folder no other case sees, and a
// fresh server whose recorded requests start empty.
class HttpClientTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so nothing a transfer posted during this case is left
    // in the queue for the next one.
    void TearDown() override { engine2d::MainThreadQueue::drain(); }

    velorin_test::TempHome home;
    TestServer server;
};

TEST_F(HttpClientTest, DeliversOnTheMainThreadInsideAFrame)
{
    // The completion records "done", the status and the body, plus the thread it ran on; the third
    // argument, the started hook, records "started".
    server.reply("/hello", body("{}"));
    std::vector<std::string> events;
    std::thread::id deliveredOn;
    auto transfer = HttpClient::start(
        get(server.url("/hello")),
        [&](const HttpResponse& r) {
            events.push_back("done " + std::to_string(r.status) + " " + r.body);
            deliveredOn = std::this_thread::get_id();
        },
        [&] { events.push_back("started"); });
    // After the server has seen the request, a 200 ms pause gives the reply time to come back;
    // events must still be empty because neither hook runs until a frame is run.
    ASSERT_TRUE(server.waitForRequests(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(events.empty()) << "nothing arrives between frames";
    // The expected order shows that the started hook fires before the completion.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string> { "started", "done 200 {}" }));
    // The completion ran on the thread that runs the frames, which is the test's own.
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    // A further 0.1 s of frames must add no event, so the completion is posted only once.
    velorin_test::runFramesFor(0.1);
    EXPECT_EQ(events.size(), 2u) << "delivered once";
}

TEST_F(HttpClientTest, CancelledTransferDeliversNothing)
{
    // The 300 ms delay keeps the slow reply in flight when it is cancelled, while the fast reply
    // finishes and waits in the main-thread queue.
    Reply slow = body("late");
    slow.delayMs = 300;
    server.reply("/slow", slow);
    server.reply("/fast", body("quick"));
    int calls = 0;
    auto slowTransfer = HttpClient::start(get(server.url("/slow")), [&](const HttpResponse&) { ++calls; });
    auto fastTransfer = HttpClient::start(get(server.url("/fast")), [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(server.waitForRequests(2));
    // Cancelled while its reply is still delayed on the server.
    slowTransfer->cancel();
    // The reply is already queued for the main thread when the caller goes away.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits up to 5 seconds, without running any frame, for the fast transfer's completion to be
    // queued.
    while (engine2d::MainThreadQueue::pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(engine2d::MainThreadQueue::pending(), 1u);
    // Cancelling after the completion is already queued must still stop it; the 0.6 s of frames
    // also outlasts the slow reply's 300 ms delay, and neither callback may run.
    fastTransfer->cancel();
    velorin_test::runFramesFor(0.6);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, WaitingTransfersStartByPriorityThenInOrderOfArrival)
{
    // /busy is held, so each of the kMaxConcurrentTransfers requests to it keeps its connection
    // until release, and every later transfer has to wait.
    server.hold("/busy");
    server.reply("/busy", body("busy"));
    server.reply("/queued", body("queued"));
    std::vector<std::shared_ptr<engine2d::HttpTransfer>> transfers;
    for (std::size_t i = 0; i < HttpClient::kMaxConcurrentTransfers; ++i) {
        transfers.push_back(HttpClient::start(get(server.url("/busy")), [](const HttpResponse&) {}));
    }
    ASSERT_TRUE(server.waitForRequests(HttpClient::kMaxConcurrentTransfers));

    std::vector<std::string> started;
    // Six transfers with mixed priorities, three of them tied at 0; the expected start order is
    // highest priority first and, among ties, the order in which they were started.
    const std::pair<const char*, int> queued[] = { { "low", -4 }, { "normal 1", 0 }, { "very high", 8 },
        { "normal 2", 0 }, { "high", 4 }, { "normal 3", 0 } };
    for (const auto& [name, priority] : queued) {
        HttpRequest request = get(server.url("/queued"));
        request.priority = priority;
        transfers.push_back(HttpClient::start(
            request, [](const HttpResponse&) {},
            [&started, name = std::string(name)] { started.push_back(name); }));
    }
    // With every connection held, 0.2 s of frames must start none of the queued transfers.
    velorin_test::runFramesFor(0.2);
    EXPECT_TRUE(started.empty()) << "nothing more starts while every connection is busy";
    // Freeing the held replies frees their connections, and the waiting transfers start as slots
    // open.
    server.release("/busy");
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return started.size() == std::size(queued); }));
    EXPECT_EQ(started,
        (std::vector<std::string> { "very high", "high", "normal 1", "normal 2", "normal 3", "low" }));
}

TEST_F(HttpClientTest, StatusIsReportedNotJudged)
{
    // A 500 reply still counts as a completed transfer: status and body come back as sent, and
    // judging them is left to the caller.
    server.reply("/broken", body("<html>oops</html>", 500));
    HttpResponse response = fetch(get(server.url("/broken")));
    EXPECT_TRUE(response.completed);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "<html>oops</html>");
}

TEST_F(HttpClientTest, FailuresSayWhy)
{
    // Each reply fails a different way: delayed past the request's 0.3 s time-out, cut after 10 of
    // its 5000 body bytes, larger than a 1000-byte bound, or redirected to a file URL.
    Reply slow = body("{}");
    slow.delayMs = 3000;
    server.reply("/slow", slow);
    Reply cut = body(std::string(5000, 'x'));
    cut.truncateAfter = 10;
    server.reply("/cut", cut);
    server.reply("/big", body(std::string(5000, 'x')));
    Reply toFile = body("", 302);
    toFile.headers = { { "Location", "file:///etc/passwd" } };
    server.reply("/to-file", toFile);

    struct Case {
        HttpRequest request;
        int code;
    };
    HttpRequest timed = get(server.url("/slow"));
    timed.timeoutSeconds = 0.3;
    HttpRequest capped = get(server.url("/big"));
    capped.maxBytes = 1000;
    Case cases[] = {
        { timed, HttpError::kTimedOut },
        { get(server.url("/cut")), HttpError::kConnectionFailure },
        { capped, HttpError::kTooLarge },
        { get(server.url("/to-file")), HttpError::kUnsupportedURL },
        { get("file:///etc/passwd"), HttpError::kUnsupportedURL },
        { get("ftp://127.0.0.1/x"), HttpError::kUnsupportedURL },
        { get(""), HttpError::kUnsupportedURL },
    };
    // Every failure leaves completed false and the body empty, whatever the server had sent before
    // it failed.
    for (const Case& c : cases) {
        HttpResponse response = fetch(c.request);
        EXPECT_FALSE(response.completed) << c.request.url;
        EXPECT_EQ(response.error.code, c.code) << c.request.url;
        EXPECT_TRUE(response.body.empty()) << c.request.url;
    }
}

TEST_F(HttpClientTest, BrokenRepliesAreNamedForWhatTheyAre)
{
    struct Case {
        const char* reply;
        int code;
        const char* says;
    } cases[] = {
        { "garbage that is not HTTP\r\n\r\n", HttpError::kConnectionFailure, "reply is not valid HTTP" },
        { "<html>a page without a status line</html>", HttpError::kConnectionFailure,
            "reply is not valid HTTP" },
        { "HTTP/1.1 -200 OK\r\nContent-Length: 2\r\n\r\n{}", HttpError::kConnectionFailure,
            "reply is not valid HTTP" },
        { "", HttpError::kConnectionFailure, "closed the connection without a reply" },
        { "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n",
            HttpError::kUnsupportedURL, "redirect to a scheme other than http or https refused" },
    };
    for (const Case& c : cases) {
        velorin_test::RawServer raw(c.reply);
        // The error description and the captured log must both name the cause, and the log must
        // hold exactly one line, so each failure is reported once.
        testing::internal::CaptureStderr();
        HttpResponse response = fetch(get(raw.url("/x")));
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(response.completed) << c.reply;
        EXPECT_EQ(response.error.code, c.code) << c.reply;
        EXPECT_NE(response.error.description.find(c.says), std::string::npos) << response.error.description;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST_F(HttpClientTest, FollowsRedirectsWithinHttp)
{
    // A relative Location is resolved against the request's own URL, so /moved leads to /target on
    // the same server, and that reply is the one returned.
    Reply moved = body("", 302);
    moved.headers = { { "Location", "/target" } };
    server.reply("/moved", moved);
    server.reply("/target", body("arrived"));
    HttpResponse response = fetch(get(server.url("/moved")));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "arrived");
}

TEST_F(HttpClientTest, ARedirectChainLongerThanTheRequestsLimitFailsAsSuch)
{
    // "/hop?n" moves to "/hop?n-1"; "/hop?0" answers.
    server.handle("/hop", [](const velorin_test::RecordedRequest& request) {
        // query holds the text after '?', here the number of hops left, and every request sent in
        // this case carries a number.
        int left = std::stoi(request.query);
        Reply reply = body(left > 0 ? "" : "arrived", left > 0 ? 302 : 200);
        if (left > 0) {
            reply.headers = { { "Location", "/hop?" + std::to_string(left - 1) } };
        }
        return reply;
    });
    // A chain of exactly limit redirects arrives and one more fails with kTooManyRedirects. With
    // the default limit 5 arrives and 6 does not, so these cases need kDefaultMaxRedirects to be
    // 5; a limit of 0 allows no redirect at all, and 20 shows that the limit can be raised.
    struct Case {
        int limit;
        int redirects;
        bool arrives;
    } cases[] = { { HttpRequest::kDefaultMaxRedirects, 5, true }, { HttpRequest::kDefaultMaxRedirects, 6, false },
        { 0, 0, true }, { 0, 1, false }, { 20, 20, true } };
    for (const Case& c : cases) {
        HttpRequest request = get(server.url("/hop?" + std::to_string(c.redirects)));
        request.maxRedirects = c.limit;
        // A refused chain writes its one line to stderr, which is captured and dropped here.
        testing::internal::CaptureStderr();
        HttpResponse response = fetch(request);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(response.completed, c.arrives) << c.redirects << " redirects, limit " << c.limit;
        EXPECT_EQ(response.error.code, c.arrives ? HttpError::kNone : HttpError::kTooManyRedirects);
    }
}

// The bodies of redirects count against the transfer's bound like the last
// reply's, however many there are: a redirect whose chunked body never ends is
// cut at the bound at once rather than read until the time-out.
TEST_F(HttpClientTest, EveryRepliesBodyOnTheWayCountsAgainstTheBound)
{
    // Serves the endless redirect described above, both for the document request and for the
    // download.
    velorin_test::RawServer endless(velorin_test::RawServer::EndlessRedirect {});
    // "/via?n" moves to "/via?n-1" with a 100 KiB body; "/via?0" answers.
    const std::size_t hopBytes = 100u << 10;
    server.handle("/via", [&](const velorin_test::RecordedRequest& request) {
        int left = std::stoi(request.query);
        Reply reply = body(left > 0 ? std::string(hopBytes, 'h') : "{}", left > 0 ? 302 : 200);
        if (left > 0) {
            reply.headers = { { "Location", "/via?" + std::to_string(left - 1) } };
        }
        return reply;
    });
    // The download uses the file bound and the permanent cache, to show that the larger bound is
    // enforced just as the default one is.
    HttpRequest download = get(endless.url("/ad.png"), HttpCacheStorage::Permanent);
    download.maxBytes = HttpRequest::kMaxFileBytes;
    // Bodies come to the client in pieces of at most this.
    const std::size_t piece = 16u << 10;
    struct Case {
        const char* what;
        HttpRequest request;
        bool completed;
        std::size_t leastBytes;
        std::size_t mostBytes;
    };
    // A refused transfer takes more than its bound but at most one piece beyond it, because the
    // piece that crosses the bound is read whole. Two 100 KiB hops plus the final "{}" make 2*100
    // KiB + 2 body bytes, with up to three heads on top, and complete; three hops are refused
    // between two and three hop bodies in. Together these put kDefaultMaxBytes between those sums.
    const Case cases[] = {
        { "a document", get(endless.url("/api?a=1")), false, HttpRequest::kDefaultMaxBytes + 1,
            HttpRequest::kDefaultMaxBytes + piece },
        { "a download", download, false, HttpRequest::kMaxFileBytes + 1, HttpRequest::kMaxFileBytes + piece },
        { "two redirects within the bound", get(server.url("/via?2")), true, 2 * hopBytes + 2,
            2 * hopBytes + 2 + 3 * kHeadBytes },
        { "three past it", get(server.url("/via?3")), false, 2 * hopBytes, 3 * hopBytes },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse response = fetchBounded(c.request, c.completed, c.leastBytes, c.mostBytes);
        // Redirect bodies count toward the bound but never become the response body, and a refused
        // transfer has none.
        EXPECT_EQ(response.body, c.completed ? "{}" : "") << "a redirect's body is not the reply's";
    }
}

// Heads count against the bound as bodies do, those of the redirects on the
// way too: a chain of redirects with large heads and empty bodies ends at the
// bound, not at the time-out after hundreds of hops.
TEST_F(HttpClientTest, EveryRepliesHeadCountsAgainstTheBoundToo)
{
    // A 16 KiB bound, with 4 KiB of padding in each reply's head.
    const std::size_t bound = 16u << 10;
    const std::size_t padBytes = 4u << 10;
    // "/padded?n" moves to "/padded?n-1" with padBytes of head and no body;
    // "/padded?0" answers.
    server.handle("/padded", [&](const velorin_test::RecordedRequest& request) {
        int left = std::stoi(request.query);
        Reply reply = body(left > 0 ? "" : "{}", left > 0 ? 302 : 200);
        reply.headers = { { "X-Pad", std::string(padBytes, 'p') } };
        if (left > 0) {
            reply.headers.emplace_back("Location", "/padded?" + std::to_string(left - 1));
        }
        return reply;
    });
    Reply bigHead = body("{}");
    bigHead.headers = { { "X-Pad", std::string(bound, 'p') } };
    server.reply("/big-head", bigHead);
    struct Case {
        const char* what;
        std::string path;
        bool completed;
        std::size_t leastBytes;
        std::size_t mostBytes;
        std::size_t mostRequests;
    };
    // One head of bound bytes passes the bound by itself in a single request. Each padded redirect
    // adds at least 4 KiB, so the bound of the 999-hop chain is passed within bound / padBytes + 1
    // = 5 requests. Two padded redirects plus the answer make three heads of at least 4 KiB and a
    // 2-byte body, at most 3 * (4096 + 1024) + 2 = 15362 bytes, which stays within 16384.
    const Case cases[] = {
        { "a head past the bound", "/big-head", false, bound + 1, 2 * bound + kHeadBytes, 1 },
        // As many as the ad library's exchanges follow.
        { "999 redirects whose heads pass it together", "/padded?999", false, bound + 1,
            bound + padBytes + kHeadBytes, bound / padBytes + 1 },
        { "two redirects within it", "/padded?2", true, 3 * padBytes + 2, 3 * (padBytes + kHeadBytes) + 2,
            3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests are counted by path without the query, and only those made during this case,
        // since earlier cases used the same server.
        const std::string path = c.path.substr(0, c.path.find('?'));
        const std::size_t before = server.requestsTo(path).size();
        HttpRequest request = get(server.url(c.path));
        request.maxBytes = bound;
        // With 999 redirects allowed, only the byte bound can stop the chain, never the redirect
        // limit.
        request.maxRedirects = 999;
        fetchBounded(std::move(request), c.completed, c.leastBytes, c.mostBytes);
        EXPECT_LE(server.requestsTo(path).size() - before, c.mostRequests);
    }
}

// Redirects go on as browsers take them: a 303, and a moved POST, as a GET
// without the body; a 307 as the same request.
TEST_F(HttpClientTest, ARedirectKeepsOrDropsTheMethodByItsStatus)
{
    // Each status is paired with the method the target must see when the original request is a
    // POST with a body: 301, 302 and 303 turn it into a GET, and 307 keeps the POST.
    const std::pair<int, const char*> moves[] = { { 301, "GET" }, { 302, "GET" }, { 303, "GET" }, { 307, "POST" } };
    server.reply("/target", body("arrived"));
    for (const auto& [status, method] : moves) {
        std::string path = "/moved" + std::to_string(status);
        Reply moved = body("", status);
        moved.headers = { { "Location", "/target" } };
        server.reply(path, moved);
        HttpRequest post = get(server.url(path));
        post.method = "POST";
        post.body = "a=1";
        EXPECT_EQ(fetch(post).body, "arrived") << status;
        // The target's latest recorded request is the one this move just sent, because the loop
        // checks one status at a time.
        std::vector<velorin_test::RecordedRequest> seen = server.requestsTo("/target");
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().method, method) << status;
        // The body goes with the method: it is kept for a POST and dropped when the request became
        // a GET.
        EXPECT_EQ(seen.back().body, std::string(method) == "POST" ? "a=1" : "") << status;
    }
}

TEST_F(HttpClientTest, SendsMethodBodyAndHeaders)
{
    server.reply("/form", body("ok"));
    // The query in the URL is sent as given alongside the POST body. The server decodes %2B back
    // to '+', which shows the body was passed on without being encoded a second time.
    HttpRequest post = get(server.url("/form?keep=1"));
    post.method = "POST";
    post.body = "a=1&b=%2B";
    post.headers = { { "Content-Type", "application/x-www-form-urlencoded" }, { "X-Test", "yes" } };
    EXPECT_EQ(fetch(post).body, "ok");
    HttpRequest put = get(server.url("/form"));
    put.method = "PUT";
    put.body = "{}";
    // Only what the server recorded for the PUT is checked, not its reply.
    fetch(put);
    auto seen = server.requestsTo("/form");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].query, "keep=1");
    EXPECT_EQ(seen[0].formValue("b"), "+");
    EXPECT_EQ(seen[0].header("X-Test"), "yes");
    EXPECT_EQ(seen[1].method, "PUT");
    EXPECT_EQ(seen[1].body, "{}");
}

TEST_F(HttpClientTest, CacheFilesAreNamedByHashNotByUrl)
{
    server.reply("/data", body("cached bytes"));
    // The query carries a device-like value that must appear in no cache file's name or contents.
    std::string url = server.url("/data?udid=secret-device&time=1");
    // Before any fetch nothing is cached for this URL, and cachedPath reports that as an empty
    // string.
    EXPECT_EQ(HttpClient::cachedPath(url), "");
    HttpResponse response = fetch(get(url, HttpCacheStorage::Permanent));
    ASSERT_FALSE(response.cachePath.empty());
    EXPECT_EQ(HttpClient::cachedPath(url), response.cachePath);
    std::ifstream file(response.cachePath);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "cached bytes");
    // Every cache file must have a 64-character lowercase hex stem and a .body or .meta extension,
    // and no file may contain the query text.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("secret"), std::string::npos) << name;
        if (entry.is_regular_file()) {
            std::string stem = entry.path().stem().string(), extension = entry.path().extension().string();
            EXPECT_EQ(stem.size(), 64u) << name;
            EXPECT_EQ(stem.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
            EXPECT_TRUE(extension == ".body" || extension == ".meta") << name;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("secret"), std::string::npos) << "the URL is stored nowhere";
        }
    }
    // Without Permanent the same server's reply is not cached, and cachePath comes back empty.
    EXPECT_EQ(fetch(get(server.url("/data"))).cachePath, "") << "no cache unless asked";
}

TEST_F(HttpClientTest, FreshCopiesAreServedAndStaleOnesRevalidated)
{
    // max-age=600 keeps the copy fresh for ten minutes, so the second fetch is answered from the
    // cache and the server sees only one request.
    Reply fresh = body("fresh copy");
    fresh.headers = { { "Cache-Control", "max-age=600" } };
    server.reply("/fresh", fresh);
    fetch(get(server.url("/fresh"), HttpCacheStorage::Permanent));
    HttpResponse again = fetch(get(server.url("/fresh"), HttpCacheStorage::Permanent));
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.body, "fresh copy");
    EXPECT_EQ(server.requestsTo("/fresh").size(), 1u) << "a fresh copy costs no traffic";

    // The server answers 304 only when the stored ETag is sent back; the client then serves its
    // stored body as a 200 marked fromCache, which costs a second request but no new body.
    server.handle("/tagged", [](const velorin_test::RecordedRequest& request) {
        if (request.header("If-None-Match") == "\"v1\"") {
            return body("", 304);
        }
        Reply reply = body("version one");
        reply.headers = { { "ETag", "\"v1\"" } };
        return reply;
    });
    fetch(get(server.url("/tagged"), HttpCacheStorage::Permanent));
    HttpResponse revalidated = fetch(get(server.url("/tagged"), HttpCacheStorage::Permanent));
    EXPECT_EQ(revalidated.status, 200);
    EXPECT_EQ(revalidated.body, "version one");
    EXPECT_TRUE(revalidated.fromCache);
    EXPECT_EQ(server.requestsTo("/tagged").size(), 2u);

    // Neither a no-store reply nor an error status leaves a cache path.
    Reply private_ = body("secret");
    private_.headers = { { "Cache-Control", "no-store" } };
    server.reply("/private", private_);
    EXPECT_EQ(fetch(get(server.url("/private"), HttpCacheStorage::Permanent)).cachePath, "");
    server.reply("/error", body("{}", 500));
    EXPECT_EQ(fetch(get(server.url("/error"), HttpCacheStorage::Permanent)).cachePath, "");
}

TEST_F(HttpClientTest, FreshnessFromTheServerIsBounded)
{
    // A max-age at the 64-bit limit, or too large to fit, must still count as fresh and not wrap
    // into the past; a negative or non-numeric one gives no freshness, so the second fetch goes
    // back to the server.
    struct Case {
        const char* control;
        bool fresh;
    } cases[] = {
        { "max-age=9223372036854775807", true },
        { "max-age=99999999999999999999999999", true },
        { "public, max-age=600", true },
        { "max-age=-600", false },
        { "max-age=soon", false },
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string path = "/age" + std::to_string(index++);
        // Each path's body is its own Cache-Control text, so the second fetch's body must match
        // whether it came from the cache or the server.
        Reply reply = body(c.control);
        reply.headers = { { "Cache-Control", c.control } };
        server.reply(path, reply);
        fetch(get(server.url(path), HttpCacheStorage::Permanent));
        HttpResponse again = fetch(get(server.url(path), HttpCacheStorage::Permanent));
        EXPECT_EQ(again.body, c.control);
        EXPECT_EQ(server.requestsTo(path).size(), c.fresh ? 1u : 2u) << c.control;
    }
}

TEST_F(HttpClientTest, CacheStaysWithinItsBounds)
{
    // Three entries and 1 MiB at most; the eight URLs differ only in time_stamp and are cached as
    // eight entries, so five must be evicted, oldest first.
    engine2d::DownloadCache::shared().setLimits(3, 1u << 20);
    server.reply("/api", body("{\"status\":\"ok\"}"));
    for (int stamp = 0; stamp < 8; ++stamp) {
        fetch(get(server.url("/api?time_stamp=" + std::to_string(stamp)), HttpCacheStorage::Permanent));
    }
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/Caches/DownloadCache")) {
        // Entries are counted by their .meta records, one per entry.
        entries += entry.path().extension() == ".meta";
    }
    EXPECT_EQ(entries, 3u);
    EXPECT_NE(HttpClient::cachedPath(server.url("/api?time_stamp=7")), "") << "the newest stays";
    EXPECT_EQ(HttpClient::cachedPath(server.url("/api?time_stamp=0")), "") << "the oldest went";
    // The limits belong to the shared cache, which outlives this case, so the defaults are put
    // back for the cases that follow.
    engine2d::DownloadCache::shared().setLimits(
        engine2d::DownloadCache::kDefaultMaxEntries, engine2d::DownloadCache::kDefaultMaxBytes);
}

TEST_F(HttpClientTest, EvictionRemovesFilesNoEntryOwns)
{
    // Planted before the first fetch: a body with no record, a leftover temporary from an
    // unfinished write, and a record with no body.
    std::string folder = home.path() + "/Caches/DownloadCache";
    std::filesystem::create_directories(folder);
    std::string orphan(64, 'a'), recordOnly(64, 'b');
    std::ofstream(folder + "/" + orphan + ".body") << "body written before a crash";
    std::ofstream(folder + "/" + orphan + ".body.Xy12Zq") << "half a write";
    std::ofstream(folder + "/" + recordOnly + ".meta") << "status 200\nexpires 0\nsize 4\nrun permanent\n";
    server.reply("/kept", body("kept"));
    // One fetch into the folder is enough for eviction to clear all three, after which only the
    // new entry's body and record remain.
    std::string cached = fetch(get(server.url("/kept"), HttpCacheStorage::Permanent)).cachePath;
    ASSERT_FALSE(cached.empty());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        left.push_back(entry.path().string());
    }
    std::sort(left.begin(), left.end());
    // cachePath ends in ".body"; dropping those five characters gives the stem that both files of
    // the pair share.
    std::string base = cached.substr(0, cached.size() - 5);
    EXPECT_EQ(left, (std::vector<std::string> { base + ".body", base + ".meta" }));
}

TEST_F(HttpClientTest, RepliesAreSmallUnlessTheRequestAllowsMore)
{
    // One byte past the default bound is refused; the same reply fetched with the file bound comes
    // back whole.
    const std::string picture(HttpRequest::kDefaultMaxBytes + 1, 'p');
    server.reply("/picture", body(picture));
    HttpResponse refused = fetch(get(server.url("/picture")));
    EXPECT_FALSE(refused.completed);
    EXPECT_EQ(refused.error.code, HttpError::kTooLarge);

    HttpRequest file = get(server.url("/picture"));
    file.maxBytes = HttpRequest::kMaxFileBytes;
    HttpResponse kept = fetch(std::move(file));
    ASSERT_TRUE(kept.completed);
    EXPECT_EQ(kept.body, picture);
}

// A reply refused for its size is told apart from other failures, also
// when it streams in without a length, or compressed, and passes the bound on
// the way; one whose announced length passes it is refused before its body.
// Every outcome says how many bytes it took off the network, its head
// included, which a caller that repeats failed downloads counts against its
// own bound.
TEST_F(HttpClientTest, ASizeRefusalIsToldApartAndEveryOutcomeCountsTheBytesItTook)
{
    // /streamed is chunked, so no length is announced. /announced declares bound + 1 bytes and is
    // refused on its head alone. /cut stops after 10 body bytes. The 404 completes with its 4-byte
    // body, and /kept is cached for the second fetch below.
    const std::size_t bound = 20u << 10;
    Reply streamed = body(std::string(100u << 10, 's'));
    streamed.chunked = true;
    server.reply("/streamed", streamed);
    Reply announced = body(std::string(bound + 1, 'a'));
    announced.contentType = "video/mp4"; // sent as it is, its length announced
    server.reply("/announced", announced);
    // Text is sent compressed: the length announced is that of the
    // compressed bytes, far within the bound.
    server.reply("/compressed", body(std::string(100u << 10, 'z')));
    Reply cut = body(std::string(5000, 'c'));
    cut.truncateAfter = 10;
    server.reply("/cut", cut);
    server.reply("/missing", body("gone", 404));
    Reply kept = body("kept");
    kept.headers = { { "Cache-Control", "max-age=600" } };
    server.reply("/kept", kept);
    struct Case {
        const char* path;
        bool completed;
        int code;
        std::size_t leastBytes;
        std::size_t mostBytes;
    };
    // Bodies come to the client in pieces of at most this.
    const std::size_t piece = 16u << 10;
    // Each range is the body bytes the case must take plus at most one head. A refusal while
    // streaming may add one piece beyond the bound, and a refusal on an announced length takes at
    // least one byte of head and no body.
    const Case cases[] = {
        // The piece that passed the bound was taken in too.
        { "/streamed", false, HttpError::kTooLarge, bound + 1, bound + kHeadBytes + piece },
        { "/compressed", false, HttpError::kTooLarge, bound + 1, bound + kHeadBytes + piece },
        { "/announced", false, HttpError::kTooLarge, 1, kHeadBytes },
        { "/cut", false, HttpError::kConnectionFailure, 10, 10 + kHeadBytes },
        { "/missing", true, HttpError::kNone, 4, 4 + kHeadBytes },
        { "/kept", true, HttpError::kNone, 4, 4 + kHeadBytes },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = get(server.url(c.path), HttpCacheStorage::Permanent);
        request.maxBytes = bound;
        const HttpResponse response = fetch(std::move(request));
        EXPECT_EQ(response.completed, c.completed);
        EXPECT_EQ(response.error.code, c.code) << response.error.description;
        EXPECT_GE(response.receivedBytes, c.leastBytes);
        EXPECT_LE(response.receivedBytes, c.mostBytes);
    }
    // The copy of /kept is fresh for 600 s, so it is served with no request and zero bytes
    // received.
    const HttpResponse again = fetch(get(server.url("/kept"), HttpCacheStorage::Permanent));
    ASSERT_TRUE(again.fromCache);
    EXPECT_EQ(again.body, "kept");
    EXPECT_EQ(again.receivedBytes, 0u) << "a copy from the cache costs no traffic";
}

TEST_F(HttpClientTest, TheWorkerStepRunsOffTheFrameLoopBeforeTheCompletion)
{
    server.reply("/doc", body("{\"a\":1}"));
    server.reply("/missing", body("gone", 404));
    for (const char* path : { "/doc", "/missing" }) {
        // Held through a shared pointer that is copied into the hook, so the hook's writes reach
        // memory that lives as long as the hook does.
        auto seen = std::make_shared<std::pair<std::string, std::thread::id>>();
        HttpRequest request = get(server.url(path));
        request.onWorker = [seen](const HttpResponse& response) {
            *seen = { response.body, std::this_thread::get_id() };
        };
        HttpResponse response = fetch(std::move(request));
        // The hook saw the body the completion got, for the 200 and the 404 alike, and it ran on a
        // thread other than the one running frames.
        EXPECT_EQ(seen->first, response.body) << path;
        EXPECT_NE(seen->second, std::this_thread::get_id()) << path;
    }
    // A transfer that failed has no body to work on.
    bool ran = false;
    // An ftp URL fails before any reply arrives, so the hook must not run.
    HttpRequest broken = get("ftp://127.0.0.1/x");
    broken.onWorker = [&ran](const HttpResponse&) { ran = true; };
    fetch(std::move(broken));
    EXPECT_FALSE(ran);
}

TEST_F(HttpClientTest, TheCacheNeverWritesThroughALinkNorRemovesWhatItDidNotMake)
{
    namespace fs = std::filesystem;
    // A folder the cache never made, holding a user's file and a file named like a cache body,
    // must come out of every step unchanged.
    const std::string mine = home.path() + "/Mine";
    fs::create_directories(mine);
    std::ofstream(mine + "/letter.txt") << "the user's own";
    std::ofstream(mine + "/" + std::string(64, 'c') + ".body") << "named like a cache file";
    server.reply("/api", body("{\"status\":\"ok\"}"));
    const auto filesIn = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = filesIn(mine);

    // The cache folder itself a link: nothing is cached, nothing written or removed there.
    const std::string folder = home.path() + "/Caches/DownloadCache";
    fs::create_directories(home.path() + "/Caches");
    // With DownloadCache itself a link to Mine, the transfer still completes, but nothing is
    // cached and Mine is left as it was.
    fs::create_directory_symlink(mine, folder);
    HttpResponse linked = fetch(get(server.url("/api?n=1"), HttpCacheStorage::Permanent));
    ASSERT_TRUE(linked.completed);
    EXPECT_EQ(linked.body, "{\"status\":\"ok\"}");
    EXPECT_TRUE(linked.cachePath.empty());
    EXPECT_EQ(filesIn(mine), before);

    // A folder of its own holding someone else's file and links: eviction
    // takes neither them nor what they lead to.
    fs::remove(folder);
    fs::create_directory(folder);
    std::ofstream(folder + "/notes.txt") << "not the cache's";
    fs::create_symlink(mine + "/letter.txt", folder + "/" + std::string(64, 'd') + ".body");
    fs::create_symlink(mine + "/letter.txt", folder + "/" + std::string(64, 'd') + ".meta");
    // With room for one entry, each of the three fetches evicts the one before it, so eviction
    // runs several times while the foreign files are present.
    engine2d::DownloadCache::shared().setLimits(1, 1u << 20);
    for (int n = 2; n < 5; ++n) {
        ASSERT_FALSE(fetch(get(server.url("/api?n=" + std::to_string(n)), HttpCacheStorage::Permanent))
                         .cachePath.empty());
    }
    engine2d::DownloadCache::shared().setLimits(
        engine2d::DownloadCache::kDefaultMaxEntries, engine2d::DownloadCache::kDefaultMaxBytes);
    // Mine's listing, the letter's text, the foreign file and the link itself must all survive
    // those evictions.
    EXPECT_EQ(filesIn(mine), before);
    std::ifstream letter(mine + "/letter.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(letter), {}), "the user's own");
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    EXPECT_TRUE(fs::is_symlink(folder + "/" + std::string(64, 'd') + ".body"));
}

TEST(HttpClient, PercentEncodesEverythingButUnreserved)
{
    // Only letters, digits and - _ . ~ stay as they are; everything else, including the quote,
    // space, &, =, ?, / and +, becomes %XX with uppercase hex, and a multibyte character is
    // encoded one byte at a time.
    EXPECT_EQ(HttpClient::percentEncode("Anna's iPhone"), "Anna%27s%20iPhone");
    EXPECT_EQ(HttpClient::percentEncode("a&b=c?d/e+f"), "a%26b%3Dc%3Fd%2Fe%2Bf");
    EXPECT_EQ(HttpClient::percentEncode("zh-Hans_CN.~"), "zh-Hans_CN.~");
    EXPECT_EQ(HttpClient::percentEncode("\xe9\xad\x9a"), "%E9%AD%9A");
    // The scheme check ignores case, so HTTPS counts as fetchable, while a javascript: URL does
    // not.
    EXPECT_TRUE(HttpClient::isFetchable("HTTPS://example.invalid/"));
    EXPECT_FALSE(HttpClient::isFetchable("javascript:alert(1)"));
}

} // namespace
