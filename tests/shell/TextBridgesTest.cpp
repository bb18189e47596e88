// The bridges game code reads texts and facts through: e-mail and text
// tests, the number fields' filter, the two string tables and their
// fallbacks, translated formats that would read other arguments, the
// bundle's version, the network switch and the snapshot's way to the album.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCInteger.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "shell/LocalizedStrings.h"
#include "shell/PlatformFunctions.h"
#include "shell/StringUtil.h"
#include "shell/parseOC.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

using namespace engine2d;

namespace {

// Each test calls the shell's functions directly and checks the answers against a table of cases.
// The table tests write plist files into a temporary bundle first. Their fixture sets the language
// variable to English and clears both the localized-string cache and the plist data cache before
// and after each test, so no table stays in memory into the next test. Where a case should report
// a problem, a ReportLog is opened beforehand and its lines are counted. The album test points the
// pictures folder at a temporary home and puts a snapshot in the documents path before it saves.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Keys and values go in unescaped, so a case containing < or & would give a malformed file.
    // The translated formats below hold only % signs and plain text.
    std::string body;
    for (const auto& [key, value] : entries) {
        body += "<key>" + key + "</key><string>" + value + "</string>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// A bundle of its own and the tables read afresh, in English.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The overwrite flag 1 replaces a value left by another test, such as the "ja" set by the
        // language-variant test.
        setenv("VELORIN_LANGUAGE", "en", 1);
        // Both caches are cleared. The language-variant test shows that clearing only the plist
        // cache leaves the localized table's texts in place.
        purgeLocalizedStrings();
        CCFileUtils::purgePlistDataCache();
    }
    void TearDown() override
    {
        purgeLocalizedStrings();
        CCFileUtils::purgePlistDataCache();
        unsetenv("VELORIN_LANGUAGE");
    }

    velorin_test::TempBundle bundle;
};

} // namespace

TEST(StringUtilTest, EmailAddresses)
{
    // The accepted and refused cases pin down the rules. A dot may not start, end or double up in
    // either part. A domain label may not start with a hyphen or contain an underscore. The domain
    // needs at least one dot. A plus may not end the local part. A UTF-8 é anywhere is refused.
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        { "a@b.c", true },
        { "a.b_c+d-e@x.y.z", true },
        { "player7@mail.example.com", true },
        { "a@b", false },
        { "a..b@c.d", false },
        { "a@b..c", false },
        { ".a@b.c", false },
        { "a.@b.c", false },
        { "a@-b.c", false },
        { "a@b.c.", false },
        { "a@@b.c", false },
        { "", false },
        { "a", false },
        { "a@", false },
        { "a b@c.d", false },
        { "caf\xc3\xa9@b.c", false },
        { "a@b\xc3\xa9.c", false },
        { "a@b.c\xc3\xa9", false },
        { "a+@b.c", false },
        { "a@b_c.d", false },
    };
    for (const auto& c : cases) {
        // The address is streamed out so a failing case names itself.
        EXPECT_EQ(StringUtil::validateEmailAddress(c.address), c.valid) << c.address;
    }
}

TEST(StringUtilTest, EmptinessAndLetters)
{
    // A null pointer counts as empty.
    EXPECT_TRUE(StringUtil::isEmptyOrNull(nullptr));
    const struct {
        const char* text;
        bool empty;
    } texts[] = { { "", true }, { " \t\r\n ", true }, { "a", false }, { " a ", false } };
    for (const auto& c : texts) {
        CCString text(c.text);
        EXPECT_EQ(StringUtil::isEmptyOrNull(&text), c.empty) << '"' << c.text << '"';
    }
    CCInteger number(3);
    // An object that is not a string is reported as not empty.
    EXPECT_FALSE(StringUtil::isEmptyOrNull(&number));

    EXPECT_TRUE(StringUtil::isBeginWithLetter("abc"));
    EXPECT_TRUE(StringUtil::isBeginWithLetter("Z9"));
    EXPECT_FALSE(StringUtil::isBeginWithLetter("9a"));
    EXPECT_FALSE(StringUtil::isBeginWithLetter(""));
    // A string that starts with the UTF-8 bytes of é does not count as starting with a letter.
    EXPECT_FALSE(StringUtil::isBeginWithLetter("\xc3\xa9t\xc3\xa9"));
    EXPECT_TRUE(StringUtil::isLowercaseChar('q'));
    EXPECT_FALSE(StringUtil::isLowercaseChar('Q'));
    // Exactly the given length is taken: 2 bytes of "abc" give "ab", so no terminator is needed.
    EXPECT_EQ(StringUtil::stringFromData(reinterpret_cast<const unsigned char*>("abc"), 2), "ab");
}

TEST(NumberFieldTest, TakesDigitRunsAndDeletions)
{
    const struct {
        const char* replacement;
        bool allowed;
    } cases[] = {
        { "12", true }, { "-5", true }, { "+7", true }, { "0", true },
        // A deletion replaces the range with nothing.
        { "", true },
        { "1a", false }, { "a", false }, { "-", false }, { " 1", false }, { "1 ", false }, { "1.5", false },
        { "99999999999999999999999", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseOC::shouldChangeCharacters(c.replacement), c.allowed) << '"' << c.replacement << '"';
    }
}

TEST(NumberFieldTest, EndOfEditingTellsTheTargetOnlyWhenBothAreSet)
{
    struct Target : CCObject {
        void took(CCString* text) { texts.emplace_back(text->getCString()); }
        std::vector<std::string> texts;
    } target;
    parseOC* bridge = parseOC::shared();
    // A target with no selector gets nothing, so "ignored" is never recorded.
    bridge->setTarget(&target, nullptr);
    bridge->textFieldDidEndEditing("ignored");
    bridge->setTarget(&target, stringcallback_selector(Target::took));
    bridge->textFieldDidEndEditing("250");
    // parseOC::shared() is one object for the whole process. Clearing it here keeps later calls
    // from reaching this target, which lives on this test's stack.
    bridge->setTarget(nullptr, nullptr);
    bridge->textFieldDidEndEditing("after");
    EXPECT_EQ(target.texts, std::vector<std::string> { "250" });
}

TEST_F(TablesTest, TheGameTableFirstThenTheApplicationTableThenTheKey)
{
    // "OK" is in both tables. The game table's "Fine" must win over the application table's
    // "Okay".
    bundle.write("LocalizedString.plist", plist({ { "OK", "Fine" }, { "Sorry", "Sorry!" } }));
    bundle.write("Localizable.plist", plist({ { "OK", "Okay" }, { "Connect Error", "No connection" } }));
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        { "OK", "Fine" },
        { "Sorry", "Sorry!" },
        { "Connect Error", "No connection" },
        { "Never heard of", "Never heard of" },
        { "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getLocalizedString(c.key), c.text) << c.key;
    }
}

TEST_F(TablesTest, TheLanguageVariantServesItsLanguageAndAPurgeReadsAgain)
{
    bundle.write("LocalizedString.plist", plist({ { "OK", "OK" } }));
    bundle.write("LocalizedString_jp.plist", plist({ { "OK", "\xe4\xba\x86\xe8\xa7\xa3" } }));
    // The language "ja" is served from the file with the _jp suffix.
    setenv("VELORIN_LANGUAGE", "ja", 1);
    EXPECT_EQ(getLocalizedString("OK"), "\xe4\xba\x86\xe8\xa7\xa3");
    // Held until the purge.
    bundle.write("LocalizedString_jp.plist", plist({ { "OK", "changed" } }));
    CCFileUtils::purgePlistDataCache();
    // With only the plist cache cleared, the localized table still holds the text it read first.
    EXPECT_EQ(getLocalizedString("OK"), "\xe4\xba\x86\xe8\xa7\xa3");
    purgeLocalizedStrings();
    // Rereading needs both caches cleared, and the plist cache was already cleared above.
    EXPECT_EQ(getLocalizedString("OK"), "changed");
}

TEST_F(TablesTest, WithoutTablesOrWithBrokenOnesEveryKeyIsItsOwnText)
{
    EXPECT_EQ(getLocalizedString("Loading"), "Loading");
    EXPECT_EQ(getLocalizedString("Reward Coins From Ad"), "Reward Coins From Ad");

    // The first file is cut off inside a tag, and the second has an array where a dict is
    // expected.
    bundle.write("LocalizedString.plist", "<?xml version=\"1.0\"?><plist><dict><key>OK</key><str");
    bundle.write("Localizable.plist", "<?xml version=\"1.0\"?><plist><array><string>OK</string></array></plist>");
    // Both caches are cleared so the broken files are read instead of the empty state from the
    // first two calls.
    purgeLocalizedStrings();
    CCFileUtils::purgePlistDataCache();
    // The log is opened but not checked. The test asks only that broken files fall back to the
    // key.
    velorin_test::ReportLog log;
    EXPECT_EQ(getLocalizedString("OK"), "OK");
    EXPECT_EQ(getLocalizedString("Loading"), "Loading");
}

TEST_F(TablesTest, ATranslatedFormatIsUsedOnlyWithTheCallersConversions)
{
    const struct {
        const char* translated;
        const char* own;
        bool taken;
    } cases[] = {
        { "You got %d coins!", "%d coins", true },
        { "%d%% more: %d", "%d and %d", true },
        { "%5.2f m", "%f", true },
        { "100%% sure", "sure", true },
        { "%s coins", "%d coins", false },
        { "%d coins %d", "%d coins", false },
        { "coins", "%d coins", false },
        { "%n", "%d", false },
        { "%1$d", "%d", false },
        { "%*d", "%d", false },
        { "%ld", "%d", false },
        { "%s then %d", "%d then %s", false },
        { "%@", "%s", false },
        { "trailing %", "trailing", false },
    };
    for (const auto& c : cases) {
        bundle.write("Localizable.plist", plist({ { "Format", c.translated } }));
        // The table is cached, so every case rewrites the file and clears both caches.
        purgeLocalizedStrings();
        CCFileUtils::purgePlistDataCache();
        velorin_test::ReportLog log;
        const std::string format = localizedFormat("Format", c.own);
        EXPECT_EQ(format, c.taken ? c.translated : c.own) << c.translated;
        // Each refused translation logs exactly one line, and a taken one logs none.
        EXPECT_EQ(log.lines().size(), c.taken ? 0u : 1u) << c.translated << "\n" << log.text();
    }
}

TEST_F(TablesTest, TheBundleVersionComesFromItsInfoFile)
{
    bundle.write("Info.plist", plist({ { "CFBundleShortVersionString", "1.8.0" }, { "CFBundleVersion", "180" } }));
    // The short version string gives both version calls, and CFBundleVersion "180" is read as the
    // number 180.
    EXPECT_EQ(getBundleVersion(), "1.8.0");
    EXPECT_STREQ(getBundleVersionString(), "1.8.0");
    EXPECT_EQ(getBuildNumber(), 180);
    // A resource that exists comes back as the bundle path plus "/" and its name. A missing one
    // gives an empty string.
    EXPECT_EQ(getBundleResourcePath("Info.plist"), bundle.path() + "/Info.plist");
    EXPECT_EQ(getBundleResourcePath("Nothing.plist"), "");
}

TEST(NetworkTest, TheSettingForcesTheAnswer)
{
    setenv("VELORIN_SETTING_NetworkStatus", "none", 1);
    EXPECT_FALSE(isNetworkAvailable());
    EXPECT_FALSE(checkNetworkAvailable());
    setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
    EXPECT_TRUE(isNetworkAvailable());
    // The variable is removed so later tests get the real network state.
    unsetenv("VELORIN_SETTING_NetworkStatus");
}

TEST(AlbumTest, TheSnapshotIsCopiedIntoTheAlbumWithoutWritingOverEarlierOnes)
{
    velorin_test::TempHome home;
    const std::string pictures = home.path() + "/Pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    {
        velorin_test::ReportLog log;
        // With no snapshot file yet, saving fails and logs one line.
        EXPECT_FALSE(parseOC::shared()->savetoPhoto());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // The snapshot is read from this fixed name in the documents path.
    std::ofstream(getDocumentsPath() + "/CorrinSnapshot.jpg") << "jpeg bytes";
    EXPECT_TRUE(parseOC::shared()->savetoPhoto());
    // The second save of the same snapshot must not overwrite the first, so two files appear.
    EXPECT_TRUE(parseOC::shared()->savetoPhoto());
    std::vector<std::string> saved;
    // Directory order is unspecified, so only the contents and the count are checked, not the
    // names.
    for (const auto& entry : std::filesystem::directory_iterator(pictures + "/Velorin")) {
        std::ifstream file(entry.path());
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, "jpeg bytes");
        saved.push_back(entry.path().filename());
    }
    EXPECT_EQ(saved.size(), 2u);
    unsetenv("XDG_PICTURES_DIR");
}
