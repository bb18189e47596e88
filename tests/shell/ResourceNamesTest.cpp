// Resource names by language and screen, and the built bundle's string
// tables: every text the shell and the game look up has its English words.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "shell/LocalizedStrings.h"
#include "shell/PlatformFunctions.h"
#include "shell/ResourceNames.h"
#include "tests/game/effects/ScreenFixture.h"

using namespace engine2d;

namespace {

// Tests change the device profile, language and caches. TearDown puts back the saved profile and
// drops the language and cached tables, so the next test starts from the defaults.
class ResourceNamesTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        savedDevice = deviceProfile();
    }
    void TearDown() override
    {
        setDeviceProfile(savedDevice);
        unsetenv("VELORIN_LANGUAGE");
        purgeLocalizedStrings();
        // Cached plist data would keep this test's frame sheet for later tests.
        CCFileUtils::purgePlistDataCache();
        ScreenTest::TearDown();
    }

    DeviceProfile savedDevice;
};

} // namespace

TEST_F(ResourceNamesTest, LanguageVariantsWhereTheBundleOrTheFrameCacheHoldsThem)
{
    // The bundle holds a plain language variant, one only in -hd, a name with no extension, and
    // one only in -ipadhd.
    bundle.write("button_cn.png", "x");
    bundle.write("icon_jp-hd.png", "x");
    bundle.write("logo", "x");
    bundle.write("panel_tr-ipadhd.png", "x");
    // Frames exist only in the cache, not as files; their size and colour play no part in
    // resolving names.
    writeFrameSheet("frames", { "badge_cn-hd.png", "tip_jp.png" }, 4, 4, [](int) { return velorin_test::Rgba(1, 2, 3, 255); });
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("frames.plist");

    const struct {
        const char* language;
        bool tablet;
        float scale;
        const char* name;
        const char* resolved;
    } cases[] = {
        { "zh-Hans", false, 1, "button.png", "button_cn.png" },
        { "zh-Hans", false, 2, "button.png", "button_cn.png" },
        { "fr", false, 2, "button.png", "button.png" },
        { "en", false, 1, "button.png", "button.png" },
        // The bundle holds the first candidate's high-resolution variant.
        { "ja", false, 2, "icon.png", "icon_jp.png" },
        { "ja", false, 1, "icon.png", "icon_jp.png" },
        // A frame of the retina candidate's name, on a retina phone only.
        { "zh-Hans", false, 2, "badge.png", "badge_cn-hd.png" },
        { "zh-Hans", false, 1, "badge.png", "badge.png" },
        { "zh-Hans", true, 2, "badge.png", "badge.png" },
        { "ja", false, 1, "tip.png", "tip_jp.png" },
        { "zh-Hant", true, 2, "panel.png", "panel_tr.png" },
        { "zh-Hant", false, 2, "panel.png", "panel.png" },
        // No dot: the name itself first.
        { "zh-Hans", false, 1, "logo", "logo" },
        { "zh-Hans", false, 1, "missing.png", "missing.png" },
    };
    for (const auto& c : cases) {
        setenv("VELORIN_LANGUAGE", c.language, 1);
        setDeviceProfile({ c.tablet, c.scale });
        // Language and screen are set before each lookup, so every row resolves on its own
        // settings.
        EXPECT_EQ(resolveResourceName(c.name), c.resolved)
            << c.language << (c.tablet ? " tablet x" : " phone x") << c.scale << " " << c.name;
        // plainResourceName gives back every name unchanged, whatever the language or screen.
        EXPECT_EQ(plainResourceName(c.name), c.name);
    }
}

TEST_F(ResourceNamesTest, TheBuiltBundleHasEnglishWordsForEveryKeyLookedUp)
{
    // The bundle built with the game, not the test's own, and English chosen so the English words
    // are read.
    setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
    setenv("VELORIN_LANGUAGE", "en", 1);
    purgeLocalizedStrings();
    const char* keys[] = {
        // The shell's and the online services' own texts.
        "Loading", "OK", "Cancel", "cancel", "Confirm", "Connect Error", "Can't connect to gamecenter!",
        "play again", "You have got", "coins when you offline!", "Reward Coins From Ad", "Add songs to play",
        "GameTitle", "Support", "Please leave your suggestions and advice to us.",
        "The following information is valuable for us to confirm the problem. Please keep in on.",
        "Please Enter Redeen Code", "No Network Tip", "Redeem Failed", "Redeem Successful", "Redeem Code Used",
        "Redeem Time Out", "Redeem Retry", "EB Email Lottery Limit", "EB Email Redeem Limit", "EB Email Subject",
        "EB Email Meaasge Body", "User Data Recover Confirm Message", "User Data Recover Title",
        "User Data Recover Sucess", "User Data Recover Account Error", "User Data Recover Unknow Error",
        "UserCenter Email", "UserCenter Password", "UserCenter Repassword", "UserCenter Please Check User Info",
        "UserCenter Email Exist", "UserCenter Register Success", "UserCenter Invalid Email",
        "UserCenter Alert Invalid Password", "UserCenter Alert Invalid Repassword", "UserCenter Alert Email Exist",
        "UserCenter Please Enter Email", "UserCenter Please Enter Password", "UserCenter Please Enter Repassword",
        "User Center Reward Text", "UserCenter Submit", "UserCenter Cancel", "UserCenter UserInfo Title", "Tips",
        "sure to Jump Out?",
        // The game's, some only in the application's table.
        "Unlock this Stage",
        "The State have been unlocked", "IAPTITLE", "IAPERROR", "Sorry", "Gem is not enough", "BUY_SUCCESS",
        "Write a review comments", "Don't ask again", "Advantage", "Disadvantage", "offlineget", "DEFAULT_NOTICE",
    };
    // Keys that are their English words already.
    const std::set<std::string> kEnglishKeys = { "OK", "Sorry", "Support", "Tips", "You have got", "Cancel",
        "Confirm", "Connect Error", "Don't ask again" };
    for (const char* key : keys) {
        const std::string text = getLocalizedString(key);
        // An empty text counts as missing just as a key returned unchanged does.
        EXPECT_FALSE(text.empty()) << key;
        // Every text is written out, not left as its key, except where the
        // key is already the English text.
        const bool keyIsTheText = std::string(key) == text;
        // Passes when the text differs from the key, or when the key is listed as its own English
        // text.
        EXPECT_TRUE(!keyIsTheText || kEnglishKeys.count(key)) << key;
    }
    // The formats carry the conversions their callers format with.
    const struct {
        const char* key;
        const char* format;
    } formats[] = {
        { "Reward Coins From Ad", "%d" },
        { "Redeem Successful", "%d" },
        { "EB Email Meaasge Body", "%s" },
        { "BUY_SUCCESS", "%s %s" },
    };
    for (const auto& f : formats) {
        // The text must come back unchanged when asked with the conversions its callers pass.
        // "Redeem Successful" is the %d format the redeem test fills with an amount.
        EXPECT_EQ(localizedFormat(f.key, f.format), getLocalizedString(f.key)) << f.key;
    }
    EXPECT_EQ(getBundleVersion(), "1.8.0");
    EXPECT_EQ(getBuildNumber(), 180);
}
