/*
 * Tests the HTTP request class and the game data manager against local servers. The cases cover
 * GET and form POST traffic, failures that leave the response empty, a size bound on replies,
 * asynchronous callbacks, and downloads that decipher into cache files. TestServer answers with
 * canned replies and records each request it receives; RawServer sends the bytes it is given or
 * endless redirects.
 */
#include "analytics/CHttpRequest.h"
#include "analytics/CGameDataManager.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/RawServer.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

using velorin_test::Reply;
using velorin_test::TestServer;

// Builds a plain-text canned reply with the given status and body.
Reply text(int status, std::string body)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "text/plain";
    return reply;
}

TEST(CHttpRequest, GetAndFormPost)
{
    TestServer server;
    server.reply("/get", text(200, "hello"));
    server.reply("/post", text(200, "{\"status\":\"ok\"}"));

    CHttpRequest request;
    request.SetURL(server.url("/get?a=1&b=two").c_str());
    request.method = CHttpRequest::kGet;
    ASSERT_TRUE(request.Perform(CHttpRequest::kSynchronous, nullptr));
    EXPECT_EQ(request.status, 200);
    EXPECT_EQ(request.response, "hello");

    request.SetURL(server.url("/post?m=D").c_str());
    // The body goes out exactly as given; the server's form decoding turns %2B back into +.
    request.SetPostData("udid=abc&data=QUJD%2B");
    request.method = CHttpRequest::kPost;
    ASSERT_TRUE(request.Perform(CHttpRequest::kSynchronous, nullptr));
    EXPECT_EQ(request.response, "{\"status\":\"ok\"}");

    auto get = server.requestsTo("/get");
    ASSERT_EQ(get.size(), 1u);
    EXPECT_EQ(get[0].method, "GET");
    EXPECT_EQ(get[0].queryValue("b"), "two");
    auto post = server.requestsTo("/post");
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post[0].method, "POST");
    // On a POST only the query follows the path; the form travels in the body.
    EXPECT_EQ(post[0].query, "m=D");
    EXPECT_EQ(post[0].body, "udid=abc&data=QUJD%2B");
    EXPECT_EQ(post[0].formValue("data"), "QUJD+");
}

TEST(CHttpRequest, FailuresLeaveTheResponseEmpty)
{
    TestServer server;
    server.reply("/missing", text(404, "no such page"));
    server.reply("/empty", text(200, ""));
    // The server stops after 100 of 4000 bytes, so the announced length is never met and the call
    // fails.
    Reply cut = text(200, std::string(4000, 'x'));
    cut.truncateAfter = 100;
    server.reply("/cut", cut);
    Reply moved = text(302, "");
    // A redirect to a file URL is not followed; status still holds 302 while the call fails.
    moved.headers = { { "Location", "file:///etc/passwd" } };
    server.reply("/moved", moved);

    CHttpRequest request;
    request.SetURL(server.url("/missing").c_str());
    EXPECT_FALSE(request.Perform(CHttpRequest::kSynchronous, nullptr));
    EXPECT_EQ(request.status, 404);
    EXPECT_EQ(request.response, "");

    request.SetURL(server.url("/empty").c_str());
    EXPECT_TRUE(request.Perform(CHttpRequest::kSynchronous, nullptr)) << "200 with no body is a success";
    EXPECT_EQ(request.response, "");

    request.SetURL(server.url("/cut").c_str());
    EXPECT_FALSE(request.Perform(CHttpRequest::kSynchronous, nullptr)) << "a body cut short";
    EXPECT_EQ(request.response, "");

    request.SetURL(server.url("/moved").c_str());
    EXPECT_FALSE(request.Perform(CHttpRequest::kSynchronous, nullptr)) << "redirects are not followed";
    EXPECT_EQ(request.status, 302);

    // Neither file nor ftp URLs are performed; both fail.
    for (const char* url : { "file:///etc/passwd", "ftp://127.0.0.1/x" }) {
        request.SetURL(url);
        EXPECT_FALSE(request.Perform(CHttpRequest::kSynchronous, nullptr)) << url;
    }
    // Method 5 and mode 7 lie outside the known constants, and each makes Perform fail.
    request.method = 5;
    request.SetURL(server.url("/empty").c_str());
    EXPECT_FALSE(request.Perform(CHttpRequest::kSynchronous, nullptr)) << "unknown method";
    EXPECT_FALSE(request.Perform(7, nullptr)) << "unknown mode";
}

// A reply past the bound is refused for its size, whether its length was
// announced (the transfer ends before the body) or it simply grows past it,
// a redirect's as well as any other.
TEST(CHttpRequest, AReplyPastItsBoundIsRefusedForItsSize)
{
    TestServer server;
    // A body of exactly kMaxResponseBytes succeeds and one byte more fails, so the bound is
    // inclusive.
    const std::size_t bound = CHttpRequest::kMaxResponseBytes;
    server.reply("/at", text(200, std::string(bound, 'x')));
    server.reply("/past", text(200, std::string(bound + 1, 'x')));
    // There is no Content-Length and the connection closes at the end, so the size is known only
    // as bytes arrive.
    velorin_test::RawServer unannounced(
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(bound + 1, 'x'));
    velorin_test::RawServer endless(velorin_test::RawServer::EndlessRedirect {});
    const std::string tooLarge = "refused: its reply is larger than " + std::to_string(bound) + " bytes";
    struct Case {
        std::string url;
        bool succeeds;
        std::string reason;
    } cases[] = {
        { server.url("/at"), true, "" },
        { server.url("/past"), false, tooLarge },
        { unannounced.url("/"), false, tooLarge },
        { endless.url("/index.php?m=D&a=liberty"), false, tooLarge },
        { server.url("/none"), false, "failed (status 404)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CHttpRequest request;
        request.SetURL(c.url.c_str());
        // The 404 case shows that size refusals carry their own reason, distinct from a failed
        // status.
        EXPECT_EQ(request.Perform(CHttpRequest::kSynchronous, nullptr), c.succeeds);
        // A failed request keeps no partial body, so the response stays empty.
        EXPECT_EQ(request.response.size(), c.succeeds ? bound : 0u);
        if (!c.succeeds) {
            EXPECT_EQ(request.FailureReason(), c.reason);
        }
    }
}

TEST(CHttpRequest, AsynchronousCallsBackOnItsThread)
{
    TestServer server;
    server.reply("/a", text(200, "done"));
    std::atomic<int> calls { 0 };
    std::atomic<bool> succeeded { false };
    // The counters are atomics because the callback runs on the request's thread while the test
    // thread reads the results.
    struct Context {
        std::atomic<int>* calls;
        std::atomic<bool>* succeeded;
    } context { &calls, &succeeded };
    {
        CHttpRequest request;
        request.SetURL(server.url("/a").c_str());
        request.SetCallback([](void* user, CHttpRequest* r, bool ok) {
            auto* c = static_cast<Context*>(user);
            *c->succeeded = ok && r->response == "done";
            ++*c->calls;
        });
        // The result arrives through the callback, which receives context as its user pointer.
        ASSERT_TRUE(request.Perform(CHttpRequest::kAsynchronous, &context));
    } // the destructor waits for the transfer
    // These are checked only once the scope has closed, when the callback must have run exactly
    // once.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(succeeded);
}

TEST(CGameDataManager, DownloadsAndCachesNumFiles)
{
    velorin_test::TempHome home;
    TestServer server;
    const std::string json = "{\"version\":\"3\",\"odds\":[1,2]}";
    // The server encodes the JSON with the test helper, so the kDecipher download must invert that
    // encoding.
    server.reply("/odds", text(200, velorin_test::server::encodeNum(json)));
    server.reply("/plain", text(200, "raw text"));
    server.reply("/empty", text(200, ""));
    server.reply("/garbage", text(200, "@@@"));
    // A 500 status fails the download even though its body is valid.
    server.reply("/error", text(500, velorin_test::server::encodeNum(json)));

    CGameDataManager manager;
    ASSERT_TRUE(manager.IsValid());
    std::string document;
    ASSERT_TRUE(
        manager.Download(server.url("/odds").c_str(), document, CGameDataManager::kDecipher, nullptr));
    EXPECT_EQ(document, json);

    // Written as the game writes its cache files and read back by the server's own decoder.
    std::string path = getLibraryPath() + "/Caches/numerical_1_8_0.num";
    std::string enciphered, readBack, deciphered;
    // Enciphering the downloaded text must give bytes that the server's decoder accepts, and
    // deciphering them must give the JSON back. This shows both directions agree with the server
    // format.
    ASSERT_TRUE(manager.Crypt(document.c_str(), enciphered, CGameDataManager::kEncipher, nullptr));
    ASSERT_TRUE(manager.WriteFile(path.c_str(), enciphered.c_str()));
    ASSERT_TRUE(manager.ReadFile(path.c_str(), readBack));
    EXPECT_EQ(velorin_test::server::decodeNum(readBack), json);
    ASSERT_TRUE(manager.Crypt(readBack.c_str(), deciphered, CGameDataManager::kDecipher, nullptr));
    EXPECT_EQ(deciphered, json);

    std::string out = "kept";
    EXPECT_TRUE(manager.Download(server.url("/empty").c_str(), out, CGameDataManager::kDecipher, nullptr));
    EXPECT_EQ(out, "kept") << "an empty body hands out nothing";
    EXPECT_TRUE(manager.Download(server.url("/plain").c_str(), out, CGameDataManager::kPlain, nullptr));
    EXPECT_EQ(out, "raw text");
    // Failed downloads leave out as it was, so it still holds the previous call's text.
    EXPECT_FALSE(manager.Download(server.url("/garbage").c_str(), out, CGameDataManager::kDecipher, nullptr));
    EXPECT_FALSE(manager.Download(server.url("/error").c_str(), out, CGameDataManager::kDecipher, nullptr));
    EXPECT_EQ(out, "raw text");
}

TEST(CGameDataManager, RequestNumbersOneAsPost)
{
    TestServer server;
    server.reply("/r", text(200, "{}"));
    CGameDataManager manager;
    // kPost sends the data as the body; any other value, 0 here, sends a GET and drops the data.
    ASSERT_TRUE(manager.Request(server.url("/r").c_str(), CGameDataManager::kPost, "a=1"));
    EXPECT_EQ(manager.response(), "{}");
    ASSERT_TRUE(manager.Request(server.url("/r").c_str(), 0, "ignored"));
    auto seen = server.requestsTo("/r");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "a=1");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
}

TEST(CGameDataManager, Files)
{
    velorin_test::TempHome home;
    CGameDataManager manager;
    std::string path = home.path() + "/file.num", out;
    EXPECT_FALSE(manager.ReadFile(path.c_str(), out));
    ASSERT_TRUE(manager.WriteFile(path.c_str(), "first"));
    // The write returns false, yet the next read finds the file empty.
    EXPECT_FALSE(manager.WriteFile(path.c_str(), "")) << "nothing written";
    ASSERT_TRUE(manager.ReadFile(path.c_str(), out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(manager.WriteFile((home.path() + "/no/such/folder/f").c_str(), "x"));
    // Reading is byte-exact, so the embedded zero byte survives.
    std::string binary("a\0b", 3);
    std::ofstream(path, std::ios::binary) << binary;
    ASSERT_TRUE(manager.ReadFile(path.c_str(), out));
    EXPECT_EQ(out, binary);
}

TEST(CGameDataManager, CacheFilesAreReplacedWholeAndKeptPrivate)
{
    velorin_test::TempHome home;
    CGameDataManager manager;
    std::string path = home.path() + "/chestLocal_1_8_0.num", victim = home.path() + "/victim", out;
    std::ofstream(victim) << "someone else's file";
    // The .tmp name is a link to another file. The write must not go through it, and the linked
    // file is checked unchanged below.
    std::filesystem::create_symlink(victim, path + ".tmp"); // a name another writer might use
    std::ofstream(path) << "old";
    // The file starts readable by group and others, so the check below shows that the write leaves
    // only owner read and write.
    std::filesystem::permissions(path,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    ASSERT_TRUE(manager.WriteFile(path.c_str(), "new contents"));
    ASSERT_TRUE(manager.ReadFile(path.c_str(), out));
    EXPECT_EQ(out, "new contents");
    ASSERT_TRUE(manager.ReadFile(victim.c_str(), out));
    EXPECT_EQ(out, "someone else's file");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Counts entries that start with chestLocal, which should be the file itself and the .tmp
    // link.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        files += entry.path().filename().string().rfind("chestLocal", 0) == 0;
    }
    EXPECT_EQ(files, 2u) << "the file and the link; no temporary left";
}

} // namespace
