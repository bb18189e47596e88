// The chest-fish table from the bundle's enciphered "ChestFish.num": a good
// file gives its table; a missing, undecipherable, unparsable or damaged
// one, or one whose chest kinds cannot fill a chest round, gives the
// built-in table and one line; a file of the name in the player's
// documents is never read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/CGameDataManager.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCFileUtils.h"
#include "game/fish/ChestFishNumReader.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/ReportLog.h"

namespace {

// Produces file text through the same cipher object in encipher mode. The EXPECT fails the test if
// enciphering is refused.
std::string enciphered(const std::string& text)
{
    CGameDataManager cipher;
    std::string out;
    EXPECT_TRUE(cipher.Crypt(text.c_str(), out, CGameDataManager::kEncipher, nullptr));
    return out;
}

// A prize row in the file's form.
std::string row(const std::string& type, const std::string& num, const std::string& random,
    const std::string& getRandom)
{
    // Values are pasted in verbatim: callers quote text themselves and leave numbers bare. This
    // lets cases put a string where a number belongs.
    return "{\"Type\":" + type + ",\"Num\":" + num + ",\"Random\":" + random + ",\"GetRandom\":" + getRandom + "}";
}

// A chest kind of n prize rows, the first `drawable` of them with a weight.
std::string kind(int maximum, int rows, int drawable)
{
    std::string text = "{\"Maximum\":" + std::to_string(maximum) + ",\"Reward\":[";
    for (int i = 0; i < rows; ++i) {
        text += (i ? "," : "") + row("\"Gold\"", std::to_string(100 * (i + 1)), i < drawable ? "5" : "0", "3");
    }
    return text + "]}";
}

// Wraps the kinds, in order, in the "root" list the reader expects.
std::string document(const std::vector<std::string>& kinds)
{
    std::string text = "{\"root\":[";
    for (size_t i = 0; i < kinds.size(); ++i) {
        text += (i ? "," : "") + kinds[i];
    }
    return text + "]}";
}

class ChestFishNumReaderTest : public velorin_test::FrameworkTest {
protected:
    // A null file writes nothing, leaving whatever the bundle already holds. In a fresh fixture
    // that is no file at all. The plist data cache is purged so each call reads the file as it now
    // stands.
    ChestRewardTable load(const std::string* file)
    {
        if (file) {
            bundle.write(ChestFishNumReader::kFileName, *file);
        }
        engine2d::CCFileUtils::purgePlistDataCache();
        return ChestFishNumReader().loadChestFishNum();
    }

    // Compares only the entry count, each entry's maximum and each reward list's length. It does
    // not compare reward contents, which is enough to tell the built-in table from the small
    // tables these tests write.
    static bool isBuiltIn(const ChestRewardTable& table)
    {
        const ChestRewardTable builtIn = ChestFishNumReader::builtInTable();
        if (table.size() != builtIn.size()) {
            return false;
        }
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].maximum != builtIn[i].maximum || table[i].rewards.size() != builtIn[i].rewards.size()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ChestFishNumReaderTest, AGoodFileGivesItsTable)
{
    // The second kind's last row has no Num and no GetRandom. It checks that missing numbers read
    // as 0 rather than refusing the file.
    const std::string text = document({ kind(30, 12, 12),
        "{\"Maximum\":7,\"Reward\":[" + row("\"Exp\"", "50", "4", "2") + "," + row("\"Laser\"", "1", "4", "0") + ","
            + row("\"Gold\"", "500", "4", "9") + "," + row("\"ToxicWeapon\"", "1", "4", "1") + ","
            + "{\"Type\":\"Gold\",\"Random\":3}]}" });
    velorin_test::ReportLog log;
    const std::string file = enciphered(text);
    const ChestRewardTable table = load(&file);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].maximum, 30);
    EXPECT_EQ(table[0].rewards.size(), 12u);
    EXPECT_EQ(table[1].maximum, 7);
    ASSERT_EQ(table[1].rewards.size(), 5u);
    EXPECT_EQ(table[1].rewards[0].type, "Exp");
    EXPECT_EQ(table[1].rewards[0].num, 50);
    EXPECT_EQ(table[1].rewards[0].random, 4);
    EXPECT_EQ(table[1].rewards[0].getRandom, 2);
    EXPECT_EQ(table[1].rewards[4].num, 0) << "a missing number reads 0";
    EXPECT_EQ(table[1].rewards[4].getRandom, 0);
}

TEST_F(ChestFishNumReaderTest, AFileThatCannotServeGivesTheBuiltInTable)
{
    struct Case {
        const char* what;
        std::string file; // enciphered unless raw
        bool raw;
    };
    // Seventeen rows in which the first twelve have weight 0 and the last five weight 5. Its
    // weighted rows all lie beyond the rows the reader looks at.
    const std::string fiveAfterTwelve = "{\"Maximum\":5,\"Reward\":[" + [] {
        std::string rows;
        for (int i = 0; i < 17; ++i) {
            rows += (i ? "," : "") + row("\"Gold\"", "10", i < 12 ? "0" : "5", "1");
        }
        return rows;
    }() + "]}";
    // Raw cases are written as given, to exercise the decipher step. The others are enciphered
    // first, so they reach the JSON checks.
    const Case cases[] = {
        { "not enciphered", "{\"root\":[]}", true },
        { "not Base64", "%%%% not the cipher's text %%%%", true },
        { "empty", "", true },
        { "not JSON", "{\"root\":[{\"Maximum\":30,", false },
        { "JSON of another shape", "[1,2,3]", false },
        { "no chest kinds", "{\"root\":[]}", false },
        { "root not a list", "{\"root\":{\"Maximum\":30}}", false },
        { "hit points as text", document({ "{\"Maximum\":\"30\",\"Reward\":[]}" }), false },
        { "no hit points", document({ "{\"Maximum\":0,\"Reward\":[]}" }), false },
        { "negative hit points", document({ "{\"Maximum\":-4,\"Reward\":[]}" }), false },
        { "no prize list", document({ "{\"Maximum\":30}" }), false },
        { "a prize without a type", document({ "{\"Maximum\":30,\"Reward\":[{\"Num\":5,\"Random\":5}]}" }), false },
        { "a number as text", document({ "{\"Maximum\":30,\"Reward\":[" + row("\"Gold\"", "\"ten\"", "5", "5") + "]}" }), false },
        { "a negative weight", document({ "{\"Maximum\":30,\"Reward\":[" + row("\"Gold\"", "10", "-5", "5") + "]}" }), false },
        { "a fraction", document({ "{\"Maximum\":30,\"Reward\":[" + row("\"Gold\"", "10.5", "5", "5") + "]}" }), false },
        { "a number past int", document({ "{\"Maximum\":30,\"Reward\":[" + row("\"Gold\"", "99999999999", "5", "5") + "]}" }), false },
        { "a prize that is not an object", document({ "{\"Maximum\":30,\"Reward\":[7]}" }), false },
        { "four drawable prizes", document({ kind(30, 12, 12), kind(20, 12, 4) }), false },
        { "all weights 0", document({ kind(30, 12, 0) }), false },
        { "too few prizes", document({ kind(30, 3, 3) }), false },
        { "drawable prizes only past the twelfth", document({ fiveAfterTwelve }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.raw ? c.file : enciphered(c.file);
        velorin_test::ReportLog log;
        const ChestRewardTable table = load(&file);
        EXPECT_TRUE(isBuiltIn(table));
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        // The one logged line must name the file, whichever check refused it.
        EXPECT_NE(log.text().find("ChestFish.num"), std::string::npos) << log.text();
    }
}

TEST_F(ChestFishNumReaderTest, TheTableComesFromTheBundleOnly)
{
    {
        velorin_test::ReportLog log;
        // The bundle has no file yet here, so this is the missing-file case, with its single line.
        EXPECT_TRUE(isBuiltIn(load(nullptr))) << "no file at all";
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    // A file in the documents folder would set the chests' hit points.
    CGameDataManager files;
    // A maximum of 1 would stand out if this copy were used. The next load writes no bundle file,
    // so the built-in table shows the documents copy was ignored.
    const std::string planted = enciphered(document({ kind(1, 12, 12) }));
    ASSERT_TRUE(files.WriteFile((engine2d::AppFolders::documents() + "/ChestFish.num").c_str(), planted.c_str()));
    {
        velorin_test::ReportLog log;
        EXPECT_TRUE(isBuiltIn(load(nullptr))) << "the documents' file is not read";
    }
    const std::string shipped = enciphered(document({ kind(40, 12, 5) }));
    // A bundle file written after the planted one is still read, so the refusal above came from
    // the file's location, not from the reader.
    const ChestRewardTable table = load(&shipped);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].maximum, 40);
}

TEST_F(ChestFishNumReaderTest, TheBuiltInTableFillsEveryChestRound)
{
    // Holds the built-in table to the same rule files are held to. Every kind needs positive hit
    // points and at least kRowsLookedAt rows. Those rows must have non-empty types and include at
    // least kDrawnChests weighted rows.
    for (const ChestFishEntry& entry : ChestFishNumReader::builtInTable()) {
        EXPECT_GT(entry.maximum, 0);
        ASSERT_GE(entry.rewards.size(), static_cast<size_t>(ChestFishNumReader::kRowsLookedAt));
        int drawable = 0;
        for (int i = 0; i < ChestFishNumReader::kRowsLookedAt; ++i) {
            drawable += entry.rewards[i].random > 0 ? 1 : 0;
            EXPECT_FALSE(entry.rewards[i].type.empty());
        }
        EXPECT_GE(drawable, ChestFishNumReader::kDrawnChests);
    }
}

} // namespace
