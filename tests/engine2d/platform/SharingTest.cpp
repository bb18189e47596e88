// Sharing a picture and a text: each service's page, the picture and page
// written to the outbox without a display, a picture that cannot be kept, and on a desktop the picture in the
// Pictures folder with the page handed to the opener.
#include "engine2d/platform/Sharing.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/ImageCodec.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine2d;

// Restores environment variables when the test ends.
class SavedEnvironment {
public:
    // Records each named variable's value, or that it was unset, so the destructor can put each
    // back exactly. A variable that was unset at the start is unset again rather than set to an
    // empty string.
    explicit SavedEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            m_saved.push_back({ name, value ? std::optional<std::string>(value) : std::nullopt });
        }
    }
    ~SavedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    // Each name is paired with its saved value; nullopt marks a variable that did not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class SharingTest : public ::testing::Test {
protected:
    // Clearing DISPLAY and WAYLAND_DISPLAY puts each test on the headless path unless it sets one
    // again. HOME and XDG_CONFIG_HOME point at the temporary home. XDG_PICTURES_DIR is cleared, so
    // only a user-dirs file can move the Pictures folder.
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_PICTURES_DIR");
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
    }

    // A 4 x 2 JPEG of one colour in the Documents folder.
    std::string jpeg() const
    {
        // There are 4*2 pixels of 4 bytes each, and every byte is 200. JPEG is lossy, which is why
        // the decoded check later allows a tolerance of 4.
        const std::vector<unsigned char> pixels(4 * 2 * 4, 200);
        const std::string path = AppFolders::documents() + "/snap.jpg";
        EXPECT_TRUE(ImageCodec::encodeJpeg(path, 4, 2, pixels.data()));
        return path;
    }

    // Returns the whole file as a string, or an empty string if it cannot be read; the polling
    // loop treats empty as not yet written.
    static std::string text(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        return FileIO::readWholeFile(path, "rb", bytes) ? std::string(bytes.begin(), bytes.end()) : "";
    }

    static Sharing::ShareRecord record(const std::string& image, const std::string& message)
    {
        Sharing::ShareRecord r;
        r.imagePath = image;
        r.text = message;
        return r;
    }

    // saved is declared before home, so it is built first and destroyed last, and the variables
    // are restored after the temporary home is gone. PATH is listed because the desktop test
    // replaces it.
    SavedEnvironment saved { "DISPLAY", "WAYLAND_DISPLAY", "XDG_PICTURES_DIR", "HOME", "XDG_CONFIG_HOME",
        "PATH" };
    velorin_test::TempHome home;
};

TEST_F(SharingTest, EachServiceHasItsPageWithTheTextAndLinkEncoded)
{
    struct Case {
        Sharing::Service service;
        const char* link;
        const char* page;
    };
    // Text and link are percent-encoded: space as %20, & as %26 and the last character as its
    // UTF-8 bytes %E9%B1%BC, with ':', '/', '?' and '=' in the link encoded too. An empty link
    // drops its parameter entirely, and the services differ in the order of text and link.
    const Case cases[] = {
        { Sharing::kFacebook, "https://a.example/x?y=1",
            "https://www.facebook.com/sharer/"
            "sharer.php?u=https%3A%2F%2Fa.example%2Fx%3Fy%3D1&quote=Big%20fish%20%26%20%E9%B1%BC" },
        { Sharing::kFacebook, "",
            "https://www.facebook.com/sharer/sharer.php?quote=Big%20fish%20%26%20%E9%B1%BC" },
        { Sharing::kTwitter, "", "https://twitter.com/intent/tweet?text=Big%20fish%20%26%20%E9%B1%BC" },
        { Sharing::kTwitter, "https://a.example",
            "https://twitter.com/intent/"
            "tweet?text=Big%20fish%20%26%20%E9%B1%BC&url=https%3A%2F%2Fa.example" },
        { Sharing::kSinaWeibo, "",
            "https://service.weibo.com/share/share.php?title=Big%20fish%20%26%20%E9%B1%BC" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sharing::sharePage(c.service, "Big fish & 鱼", c.link), c.page);
    }
}

TEST_F(SharingTest, HeadlessThePictureAndThePageGoToTheOutbox)
{
    const std::string image = jpeg();
    const std::string outbox = AppFolders::documents() + "/" + Sharing::kOutboxFolder;
    // Two shares check the outbox numbering: the first writes share-1.txt and share-1.png, the
    // second share-2, so earlier files are kept. Each page file holds the share URL and a newline.
    // The picture is re-encoded as PNG at its 4x2 size, and each share logs one line naming both
    // files.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        velorin_test::ReportLog log;
        ASSERT_TRUE(Sharing::share(Sharing::kTwitter, record(image, "hello")));
        const std::string base = outbox + "/share-" + std::to_string(n);
        EXPECT_EQ(text(base + ".txt"), "https://twitter.com/intent/tweet?text=hello\n");
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(FileIO::readWholeFile(base + ".png", "rb", bytes));
        ImageCodec::Picture picture;
        ASSERT_TRUE(ImageCodec::isPng(bytes.data(), bytes.size()));
        ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), picture));
        EXPECT_EQ(picture.width, 4);
        EXPECT_EQ(picture.height, 2);
        EXPECT_NEAR(picture.rgba[0], 200, 4);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines()[0].find(base + ".txt"), std::string::npos);
        EXPECT_NE(log.lines()[0].find(base + ".png"), std::string::npos);
    }
    // On the headless path nothing is written to the Pictures folder under HOME.
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/Pictures")) << "nothing in the Pictures folder";
}

TEST_F(SharingTest, APictureThatCannotBeKeptCostsOneLineAndTheTextGoesAlone)
{
    const std::string garbage = AppFolders::documents() + "/garbage.jpg";
    // 13 is the length of "not a picture".
    ASSERT_TRUE(FileIO::writeFileAtomically(garbage, "not a picture", 13));
    const std::string outbox = AppFolders::documents() + "/" + Sharing::kOutboxFolder;
    struct Case {
        const char* name;
        std::string image;
    };
    const Case cases[] = {
        { "missing", AppFolders::documents() + "/none.jpg" },
        { "not a picture", garbage },
        { "none given", "" },
    };
    // n follows the share count, so each case expects the next outbox number. A missing file,
    // bytes that are no picture and an empty path all let share succeed with the page alone: no
    // PNG appears and the log holds two lines.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        velorin_test::ReportLog log;
        EXPECT_TRUE(Sharing::share(Sharing::kSinaWeibo, record(c.image, "t")));
        const std::string base = outbox + "/share-" + std::to_string(n);
        EXPECT_EQ(text(base + ".txt"), "https://service.weibo.com/share/share.php?title=t\n");
        EXPECT_FALSE(std::filesystem::exists(base + ".png"));
        EXPECT_EQ(log.lines().size(), 2u) << log.text();
    }
}

TEST_F(SharingTest, OnADesktopThePictureIsKeptInPicturesAndThePageOpened)
{
    const std::string image = jpeg();
    // The fake xdg-open writes its first argument to a .tmp file and renames it into place, so the
    // polling loop never reads a half-written record. Putting the temporary home first on PATH
    // makes share find this script.
    const std::string record_ = home.path() + "/opened";
    const std::string opener = home.path() + "/xdg-open";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << record_ << ".tmp'\nmv '" << record_ << ".tmp' '"
               << record_ << "'\n";
    }
    chmod(opener.c_str(), 0700);
    setenv("PATH", (home.path() + ":/usr/bin:/bin").c_str(), 1);
    // DISPLAY selects the desktop path. The user-dirs file moves Pictures to $HOME/Bilder, where
    // the PNG is expected in a subfolder, numbered 1.
    setenv("DISPLAY", ":99", 1);
    std::filesystem::create_directories(home.path() + "/config");
    std::ofstream(home.path() + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

    ASSERT_TRUE(Sharing::share(Sharing::kFacebook, record(image, "hi")));
    std::string opened;
    // The opener can finish after share returns, so the test polls up to 500 times at 10 ms, about
    // five seconds, until the record appears.
    for (int i = 0; i < 500 && opened.empty(); ++i) {
        opened = text(record_);
        if (opened.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(opened, "https://www.facebook.com/sharer/sharer.php?quote=hi\n");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileIO::readWholeFile(home.path() + "/Bilder/Velorin/velorin-1.png", "rb", bytes));
    EXPECT_TRUE(ImageCodec::isPng(bytes.data(), bytes.size()));
    // On the desktop path no outbox folder is created.
    EXPECT_FALSE(std::filesystem::exists(AppFolders::documents() + "/" + Sharing::kOutboxFolder));
}

} // namespace
