// The shell's sharing: a Weibo share goes to the Weibo game platform (the
// first only opens the login, one after the login posts the snapshot and
// shows the shell's alert; a login page no browser takes is said on the
// screen in the player's language), the sharing configuration is settings
// with the game's values as defaults, and the support and suggestion mails.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "game/ui/AlertViewLayer.h"
#include "game/ui/ShellBridges.h"
#include "online/weibo/ShareToSina.h"
#include "shell/LocalizedStrings.h"
#include "shell/SharingConfigurator.h"
#include "shell/ShellServices.h"
#include "tests/shell/ShellScreen.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"
#include "tests/support/WeiboEndpoints.h"

using namespace engine2d;
using velorin_test::WeiboEndpoints;

namespace {

class SharingBridgesTest : public velorin_test::ShellScreenTest {
protected:
    void SetUp() override
    {
        ShellScreenTest::SetUp();
        // Clearing DISPLAY and WAYLAND_DISPLAY leaves no desktop to hand a URL to, so the first
        // test expects the login page to be logged as not opened instead of being given to a
        // browser.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Each VELORIN_SETTING_<name> variable overrides the setting of that name, as the
        // configuration test below shows; these point Weibo traffic at the local server, with the
        // key and secret WeiboEndpoints was built with.
        setenv("VELORIN_SETTING_WeiboGameHost", platform.gameHost().c_str(), 1);
        setenv("VELORIN_SETTING_WeiboApiHost", platform.apiHost().c_str(), 1);
        setenv("VELORIN_SETTING_WeiboAppKey", "12345", 1);
        setenv("VELORIN_SETTING_WeiboAppSecret", "s3cr3t", 1);
        // Installed only after the settings are in the environment; TearDown installs nullptr
        // again once the queued work has run.
        ShellPort::install(&services);
    }

    void TearDown() override
    {
        // The shared ShareToSina is purged so that a login made by one test cannot carry over; the
        // second test expects no login at all. The main-thread queue is drained while the services
        // are still installed.
        ShareToSina::purgeSharedToSina();
        MainThreadQueue::drain();
        ShellPort::install(nullptr);
        for (const char* name : { "VELORIN_SETTING_WeiboGameHost", "VELORIN_SETTING_WeiboApiHost",
                 "VELORIN_SETTING_WeiboAppKey", "VELORIN_SETTING_WeiboAppSecret" }) {
            unsetenv(name);
        }
        ShellScreenTest::TearDown();
    }

    // Only the root's direct children are searched, so an alert added deeper in the scene would
    // not be found or counted.
    std::vector<AlertViewLayer*> alerts() const
    {
        std::vector<AlertViewLayer*> found;
        CCArray* children = root()->getChildren();
        // The null check covers a root that has no child array yet, which gives an empty result.
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* alert = dynamic_cast<AlertViewLayer*>(children->objectAtIndex(i))) {
                found.push_back(alert);
            }
        }
        return found;
    }

    int alertsShown() const { return static_cast<int>(alerts().size()); }

    // Every text a label under the node shows.
    static void collectTexts(CCNode* node, std::vector<std::string>& texts)
    {
        // Depth first: a label's own text comes before the texts of the labels under it.
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) {
            texts.emplace_back(label->getString());
        }
        CCArray* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            collectTexts(static_cast<CCNode*>(children->objectAtIndex(i)), texts);
        }
    }

    static std::string fileText(const std::string& path)
    {
        // Binary mode keeps the bytes as written; a file that cannot be opened gives an empty
        // string, which the mail test's comparison then fails on.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    velorin_test::TestServer server;
    // Members are built in declaration order, so the server already exists when WeiboEndpoints
    // takes it.
    WeiboEndpoints platform { server, "12345", "s3cr3t" };
    ShellServices services;
};

TEST_F(SharingBridgesTest, AWeiboShareOpensTheLoginFirstAndPostsTheSnapshotOnceSignedIn)
{
    // An 8 by 8 RGBA image (256 bytes, each 90), saved as the snapshot file in the documents
    // folder, where the Weibo share reads its picture from.
    std::vector<unsigned char> pixels(8 * 8 * 4, 90);
    ASSERT_TRUE(AppFolders::makePath(AppFolders::documents()));
    ASSERT_TRUE(ImageCodec::encodeJpeg(
        AppFolders::documents() + "/" + ShellBridges::kSnapshotFile, 8, 8, pixels.data(), 90));

    velorin_test::ReportLog log;
    EXPECT_TRUE(ShellBridges::share(ShellBridges::kSinaWeibo, "Big fish & more"));
    WBOauthView* view = WBGameCenterManager::sharedInstance()->gameEngine()->oauthView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(log.text().find("not opening URL " + view->getLoadingURL()), std::string::npos) << log.text();
    // Waits up to 30 seconds for the first request to reach the server, then runs 0.3 seconds of
    // frames to show that this first share neither uploads nor raises an alert.
    ASSERT_TRUE(server.waitForRequests(1, 30.0));
    velorin_test::runFramesFor(0.3);
    EXPECT_TRUE(platform.callsTo(WeiboEndpoints::kUploadPath).empty());
    EXPECT_EQ(alertsShown(), 0);

    // Finishing the login through the view is what makes isLoggedIn true; only a share made after
    // it posts the snapshot.
    view->submitAddress(platform.browse(view->getLoadingURL(), "1793452731", std::time(nullptr), 3600));
    ASSERT_TRUE(ShareToSina::sharedToSina()->isLoggedIn());
    EXPECT_TRUE(ShellBridges::share(ShellBridges::kSinaWeibo, "Big fish & more"));
    // Once signed in, a share opens no further login view.
    EXPECT_EQ(WBGameCenterManager::sharedInstance()->gameEngine()->oauthView(), nullptr);
    // Frames run until exactly one alert stands, for at most 30 seconds.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return alertsShown() == 1; }, 30.0));
    const auto uploads = platform.callsTo(WeiboEndpoints::kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(platform.isSigned(uploads[0]));
    // The status field carries the text as given, its "&" included, so the form must encode it.
    EXPECT_EQ(uploads[0].formValue("status"), "Big fish & more");
    EXPECT_EQ(uploads[0].formValue("secret"), SharingConfigurator::weiboShareSecret());
    EXPECT_EQ(uploads[0].formValue("pic").value_or("").substr(0, 2), "\xff\xd8");
}

// Weibo's login page and the other services' share pages alike.
TEST_F(SharingBridgesTest, APageNoBrowserTakesIsSaidOnTheScreenInThePlayersLanguage)
{
    // A desktop whose opener is not installed: the page cannot be handed on.
    velorin_test::TempHome nowhere;
    // PATH is saved (empty when unset) so that it can be restored at the end; aimed at an empty
    // folder it lets no opener be found, while DISPLAY tells the shell a desktop is there.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", nowhere.path().c_str(), 1);
    setenv("DISPLAY", ":99", 1);
    // The built bundle supplies the localized strings that the alert's texts are checked against.
    setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
    const struct {
        const char* language;
        const char* message;
        const char* button;
    } cases[] = {
        { "en", "The browser could not be opened.", "OK" },
        { "zh-Hans", "\u65e0\u6cd5\u6253\u5f00\u6d4f\u89c8\u5668\u3002", "\u786e\u5b9a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        setenv("VELORIN_LANGUAGE", c.language, 1);
        // Both caches are purged so that the new VELORIN_LANGUAGE is read again instead of the
        // strings of the last pass.
        purgeLocalizedStrings();
        CCFileUtils::purgePlistDataCache();
        for (ShellBridges::ShareKind kind : { ShellBridges::kSinaWeibo, ShellBridges::kTwitter, ShellBridges::kFacebook }) {
            SCOPED_TRACE(kind);
            velorin_test::ReportLog log;
            const bool shared = ShellBridges::share(kind, "Big fish");
            // The Weibo share's return value is left unchecked; only the other services must
            // report false.
            if (kind != ShellBridges::kSinaWeibo) {
                EXPECT_FALSE(shared) << "a page no browser took counts as shared";
            }
            velorin_test::runFramesFor(0.3);
            EXPECT_FALSE(ShareToSina::sharedToSina()->isLoggedIn());
            const std::vector<AlertViewLayer*> shown = alerts();
            // Each share must show exactly one alert; it is dismissed and frames run so that the
            // next pass starts with none.
            ASSERT_EQ(shown.size(), 1u) << log.text();
            std::vector<std::string> texts;
            collectTexts(shown[0], texts);
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << testing::PrintToString(texts);
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.button), texts.end()) << testing::PrintToString(texts);
            shown[0]->dismiss();
            velorin_test::runFramesFor(0.1);
        }
    }
    setenv("PATH", path.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("VELORIN_BUNDLE");
    unsetenv("VELORIN_LANGUAGE");
    purgeLocalizedStrings();
    CCFileUtils::purgePlistDataCache();
}

TEST_F(SharingBridgesTest, SharingConfigurationIsSettingsWithTheGamesValuesAsDefaults)
{
    // A setting's name, the getter that reads it and the value that getter gives when the setting
    // is unset.
    struct Case {
        const char* setting;
        std::string (*value)();
        const char* byDefault;
    };
    const Case cases[] = {
        { "SharingAppName", SharingConfigurator::appName, "Velorin HD" },
        { "SinaWeiboConsumerKey", SharingConfigurator::sinaWeiboConsumerKey, "7158209617" },
        { "SinaWeiboConsumerSecret", SharingConfigurator::sinaWeiboConsumerSecret,
            "d06e5f1a9c2b7e40f8d13a6c5e92b07d" },
        { "TwitterConsumerKey", SharingConfigurator::twitterConsumerKey, "kT4pLw9ZbQe2HnY7sVx3M" },
        { "TwitterConsumerSecret", SharingConfigurator::twitterConsumerSecret,
            "Qm5Wz2TcK8rYfH3nLp7Vd0GsJx4BqE6uNa9CtR1oMiZ" },
        { "WeiboShareSecret", SharingConfigurator::weiboShareSecret, "e41eb70de2908c466dc0bc481c238ffe" },
    };
    for (const Case& c : cases) {
        const std::string variable = std::string("VELORIN_SETTING_") + c.setting;
        // The default is checked first, which holds only while no VELORIN_SETTING_ variable of
        // these names is set; the fixture sets only the Weibo host, key and secret ones.
        EXPECT_EQ(c.value(), c.byDefault) << c.setting;
        setenv(variable.c_str(), "configured", 1);
        EXPECT_EQ(c.value(), "configured") << c.setting;
        // Unset again so that a later case, or test, sees the default.
        unsetenv(variable.c_str());
    }
    setenv("VELORIN_SETTING_MakerWebHost", "https://maker.example/web", 1);
    EXPECT_EQ(SharingConfigurator::sinaWeiboCallbackURL(), "https://maker.example/web/save_request.php?");
    unsetenv("VELORIN_SETTING_MakerWebHost");
}

TEST_F(SharingBridgesTest, SupportAndSuggestionMailsGoToTheSupportAddress)
{
    // mail returns the path of the file it wrote; false gives the suggestion mail, whose whole
    // text is compared.
    const std::string suggestion = ShellBridges::mail(false);
    ASSERT_FALSE(suggestion.empty());
    EXPECT_EQ(fileText(suggestion),
        "To: " + ShellBridges::supportAddress() + "\nSubject: I suggest:\n\n"
            + services.getLocalizedString("GameTitle") + " suggestion");

    const std::string support = ShellBridges::sendSupportEmail();
    ASSERT_FALSE(support.empty());
    // The support mail goes to a file of its own, not over the suggestion's.
    EXPECT_NE(support, suggestion);
    const std::string text = fileText(support);
    EXPECT_NE(text.find("Subject: " + services.getLocalizedString("GameTitle") + " "
                  + services.getLocalizedString("Support") + "\n"),
        std::string::npos)
        << text;
    // Each field label must start a line; only their presence is checked here, not their values,
    // apart from the two below.
    for (const char* line :
        { "\nApp id : ", "\nApp Version : ", "\nDevice : ", "\nOS Version : ", "\nUDID : " }) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // The machine as uname names it, the system and its version.
    struct utsname system;
    ASSERT_EQ(uname(&system), 0);
    // Device is the system name and machine from uname, and OS Version the system name and
    // release, each ending its line.
    const std::string device = "\nDevice : " + std::string(system.sysname) + " " + system.machine + "\n";
    EXPECT_NE(text.find(device), std::string::npos) << text;
    EXPECT_NE(text.find("\nOS Version : " + std::string(system.sysname) + " " + system.release + "\n"),
        std::string::npos)
        << text;
}

} // namespace
