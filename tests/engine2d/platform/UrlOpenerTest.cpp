/*
 * Checks UrlOpener. isAllowed accepts only http, https and mailto URLs, with the scheme in any
 * case and no spaces or newlines. With no display set, open writes the URL to stderr; otherwise it
 * starts the xdg-open found on PATH with the URL as a single argument. SavedVariable restores the
 * environment that the desktop tests change.
 */
#include "engine2d/platform/UrlOpener.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using engine2d::UrlOpener::isAllowed;
using engine2d::UrlOpener::open;

TEST(UrlOpener, AllowsOnlyWebAndMailUrlsWithoutBlanks)
{
    for (const char* url : { "http://example.com/", "https://example.com/a?b=c", "HTTPS://EXAMPLE.COM",
             "mailto:someone@example.com" }) {
        EXPECT_TRUE(isAllowed(url)) << url;
    }
    // Refused are an empty string, other schemes, a leading '-' that an opener could read as an
    // option, a bare word, an embedded space or newline, and a scheme that only begins with http.
    // A null pointer is refused too.
    for (const char* url :
        { "", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "-http://x", "xdg-open",
            "http://example.com/a b", "http://example.com/\n--help", "httpx://a" }) {
        EXPECT_FALSE(isAllowed(url)) << url;
    }
    EXPECT_FALSE(isAllowed(nullptr));
}

// Restores an environment variable when the test ends.
class SavedVariable {
public:
    // getenv's result is copied into a string at once, because a later setenv may invalidate that
    // pointer.
    explicit SavedVariable(const char* name)
        : m_name(name)
    {
        if (const char* value = std::getenv(name)) {
            m_value = value;
        }
    }
    ~SavedVariable()
    {
        if (m_value) {
            setenv(m_name.c_str(), m_value->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_value;
};

class UrlOpenerDesktop : public ::testing::Test {
protected:
    SavedVariable m_display { "DISPLAY" };
    SavedVariable m_wayland { "WAYLAND_DISPLAY" };
    SavedVariable m_path { "PATH" };
};

TEST_F(UrlOpenerDesktop, HeadlessLogsTheUrlInsteadOfOpeningIt)
{
    // With neither display variable set, open logs the URL and returns true. PATH points nowhere,
    // so no opener could be started. A disallowed URL returns false and logs a refusal.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("PATH", "/nonexistent", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(open("https://example.com/page"));
    EXPECT_FALSE(open("file:///etc/passwd"));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("https://example.com/page"), std::string::npos);
    EXPECT_NE(log.find("refused"), std::string::npos);
}

TEST_F(UrlOpenerDesktop, StartsTheOpenerWithTheUrlAsOneUninterpretedArgument)
{
    velorin_test::TempHome home;
    const std::string record = home.path() + "/arguments";
    const std::string opener = home.path() + "/xdg-open";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record << ".tmp'\n"
               << "mv '" << record << ".tmp' '" << record << "'\n";
    }
    chmod(opener.c_str(), 0700);
    setenv("PATH", (home.path() + ":/usr/bin:/bin").c_str(), 1);
    setenv("DISPLAY", ":99", 1);

    // The URL is full of shell syntax. The record must hold it unchanged as one line and no pwned
    // file may appear, which shows the URL reached the opener as one argument and was never run by
    // a shell.
    const std::string url = "https://example.com/a;touch${IFS}" + home.path() + "/pwned&x=$(id)|`id`";
    ASSERT_TRUE(open(url.c_str()));

    std::string arguments;
    // The opener can finish after open returns, so the test polls for about five seconds; the
    // script's rename keeps a partial record from being read.
    for (int i = 0; i < 500 && arguments.empty(); ++i) {
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        arguments = text.str();
        if (arguments.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(arguments, url + "\n");
    struct stat info { };
    EXPECT_NE(stat((home.path() + "/pwned").c_str(), &info), 0);
}

} // namespace
