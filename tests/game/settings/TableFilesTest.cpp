/*
 * Tests the table loaders: CSVParser splits one record into fields, CSVFile reads a file's header
 * and then one record at a time, GameSetting fills arrays of row dictionaries from the tables the
 * shared SceneSettingDataModel names, and that model takes its fields from a dictionary or a
 * property list. Files are written into a temporary bundle, and the fixture purges the shared
 * stage model and the property-list cache after each test so no table name or cached file carries
 * over. The cases fix the quoting rules, the carriage-return separator, the read limit and the
 * fallbacks for missing values.
 */
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "game/settings/CSVFile.h"
#include "game/settings/CSVParser.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SceneSettingDataModel.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/TempBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects fields 0 to count-1, where count is what parseLine returned for the record.
std::vector<std::string> fieldsOf(const std::string& record)
{
    CSVParser parser;
    int count = parser.parseLine(record);
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        fields.push_back(parser.getField(i));
    }
    return fields;
}

// Every record of a file after the header, as the first words of its first
// `columns` fields.
std::vector<std::vector<std::string>> recordsOf(const std::string& path, int columns)
{
    CSVFile file;
    std::vector<std::vector<std::string>> records;
    // A file that cannot be opened gives no records.
    if (!file.open(path)) {
        return records;
    }
    while (file.nextRecord()) {
        records.emplace_back();
        for (int i = 0; i < columns; ++i) {
            std::string value;
            // getValue yields the first word of the field, so "  Ray fish " becomes "Ray", and a
            // field past the end of a short record comes back empty.
            file.getValue(i, value);
            records.back().push_back(value);
        }
    }
    return records;
}

using Records = std::vector<std::vector<std::string>>;

class TableFiles : public velorin_test::EngineObjectTest {
protected:
    ~TableFiles() override
    {
        SceneSettingDataModel::purgeSharedSceneSettingDataModel();
        engine2d::CCFileUtils::purgePlistDataCache();
    }

    // The text under the column of a row of the table.
    static std::string cell(engine2d::CCArray* rows, unsigned row, const char* column)
    {
        // A row that is not a dictionary gives "<no row>", so the failure message shows it as
        // text.
        auto* dictionary = dynamic_cast<engine2d::CCDictionary*>(rows->objectAtIndex(row));
        return dictionary ? dictionary->valueForKey(column)->getCString() : "<no row>";
    }

    velorin_test::TempBundle bundle;
};

} // namespace

TEST(CSVParserTest, SplitsRecordsByItsQuotingRules)
{
    struct Case {
        const char* record;
        std::vector<std::string> fields;
    };
    // Quoting: doubled quotes inside a quoted field become one quote, a comma inside quotes stays
    // in the field, text after a closing quote is appended ("ab"cd gives abcd), an unclosed quote
    // runs to the record's end, the empty record has no fields and "," has two empty ones.
    const Case cases[] = {
        { "", {} },
        { "a,b,c", { "a", "b", "c" } },
        { "a,", { "a", "" } },
        { ",", { "", "" } },
        { "\"say \"\"hi\"\" now\",x", { "say \"hi\" now", "x" } },
        { "\"1,5\",2", { "1,5", "2" } },
        { "\"ab\"cd,e", { "abcd", "e" } },
        { "\"open, never closed", { "open, never closed" } },
        { "two words,x", { "two words", "x" } },
        { "\"\"", { "" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldsOf(c.record), c.fields) << c.record;
    }

    CSVParser parser;
    parser.parseLine("a,b");
    // An index below 0, or at or past the field count, gives the empty text.
    EXPECT_EQ(parser.getField(-1), "");
    EXPECT_EQ(parser.getField(2), "");
    parser.parseLine("z");
    EXPECT_EQ(parser.fieldCount(), 1);
    EXPECT_EQ(parser.getField(1), "") << "fields of an earlier, longer record do not show through";
}

TEST_F(TableFiles, RecordsAreSeparatedByCarriageReturnsAfterTheHeader)
{
    struct Case {
        const char* name;
        std::string text;
        Records records;
    };
    // A carriage return ends each record; a trailing one adds nothing, an empty record stops
    // reading so "2,b" after it is lost, and a line feed stops it too: with CR LF endings no
    // record is read, and after "1,a\n" the next record is dropped.
    const Case cases[] = {
        { "plain", "id,name\r1,Shark\r2,  Ray fish ", { { "1", "Shark" }, { "2", "Ray" } } },
        { "trailingCR", "id,name\r1,a\r", { { "1", "a" } } },
        { "emptyRecordEnds", "id,name\r1,a\r\r2,b\r", { { "1", "a" } } },
        { "short", "id,name\r7", { { "7", "" } } },
        { "headerOnly", "id,name", {} },
        { "lineFeeds", "id,name\r\n1,a\r\n2,b\r\n", {} },
        { "afterLineFeed", "id,name\r1,a\n\r2,b", { { "1", "a" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordsOf(bundle.write(std::string(c.name) + ".csv", c.text), 2), c.records);
    }

    CSVFile file;
    ASSERT_TRUE(file.open(bundle.write("header.csv", "attackId,attackType\r1,2")));
    EXPECT_EQ(file.header(), (std::vector<std::string> { "attackId", "attackType" }));
    std::string value = "stale";
    // Before the first nextRecord, getValue fails and clears its output, so "stale" becomes empty.
    EXPECT_FALSE(file.getValue(0, value)) << "no record read yet";
    EXPECT_EQ(value, "");

    // A file that fails to open leaves the reader with nothing: nextRecord and getValue both fail.
    CSVFile missing;
    EXPECT_FALSE(missing.open(bundle.path() + "/missing.csv"));
    EXPECT_FALSE(missing.nextRecord());
    EXPECT_FALSE(missing.getValue(0, value));
}

TEST_F(TableFiles, OnlyTheFirst4095BytesAreRead)
{
    // The text is 2 + 4093 + 2 = 4097 bytes; only 4095 are read, so the record ends after the 4093
    // x's and "yz" is lost.
    std::string text = "h\r" + std::string(4093, 'x') + "yz";
    Records records = recordsOf(bundle.write("long.csv", text), 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][0], std::string(4093, 'x'));
}

TEST_F(TableFiles, LoadersFillRowDictionariesByColumnName)
{
    // Fish row 1 has a fourth field past the header and row 2 has only its id; the attack file's
    // header is a single word.
    bundle.write("fish1.csv", "fishId,fishName,fishScore\r0,SmallFish,100\r1,Shark,60,extra\r2");
    bundle.write("attack1.csv", "header\r1,0,5");
    bundle.write("incentive1.csv", "StimulateID,NoFeedbackPro\r3,0.25\r");
    SceneSettingDataModel* stage = SceneSettingDataModel::sharedSceneSettingDataModel();
    stage->setFishTable("fish1.csv");
    stage->setAttackTable("attack1.csv");
    stage->setIncentiveTable("incentive1.csv");

    GameSetting setting;
    setting.loadFishTable();
    setting.loadAttackTable();
    setting.loadIncentiveTable();

    engine2d::CCArray* fish = setting.getFishTableRows();
    ASSERT_NE(fish, nullptr);
    ASSERT_EQ(fish->count(), 3u);
    EXPECT_EQ(cell(fish, 0, "fishName"), "SmallFish");
    EXPECT_EQ(cell(fish, 1, "fishScore"), "60");
    EXPECT_EQ(cell(fish, 2, "fishId"), "2");
    EXPECT_EQ(cell(fish, 2, "fishName"), "");
    auto* row = dynamic_cast<engine2d::CCDictionary*>(fish->objectAtIndex(0));
    // Row keys come from the loader's own column list, not the file's header: a three-column fish
    // file gives 15 keys, including weapon7Weight, and the attack file's one-word header still
    // gives costMoney from the third field.
    EXPECT_EQ(row->count(), 15u);
    EXPECT_NE(row->objectForKey(std::string("weapon7Weight")), nullptr);

    engine2d::CCArray* attack = setting.getAttackTableRows();
    ASSERT_EQ(attack->count(), 1u);
    EXPECT_EQ(cell(attack, 0, "costMoney"), "5");
    // A column the record lacks is still a key, holding the empty text.
    EXPECT_EQ(cell(attack, 0, "StimulateUnit15"), "");
    EXPECT_EQ(cell(setting.getIncentiveTableRows(), 0, "NoFeedbackPro"), "0.25");

    // A new load replaces the rows.
    bundle.write("fish2.csv", "fishId\r9");
    stage->setFishTable("fish2.csv");
    // With the table name changed and the cache purged, the reload's single row replaces the three
    // earlier rows instead of adding to them.
    engine2d::CCFileUtils::purgePlistDataCache();
    setting.loadFishTable();
    ASSERT_EQ(setting.getFishTableRows()->count(), 1u);
    EXPECT_EQ(cell(setting.getFishTableRows(), 0, "fishId"), "9");
    drain();
}

TEST_F(TableFiles, AnEmptyTableIsReported)
{
    bundle.write("crlf.csv", "fishId,fishName\r\n0,SmallFish\r\n");
    bundle.write("headerOnly.csv", "fishId,fishName");
    SceneSettingDataModel* stage = SceneSettingDataModel::sharedSceneSettingDataModel();
    GameSetting setting;
    // Each case gives a non-null, empty array and a stderr report naming the file: a CR LF file
    // with nothing read after its header, a header-only file, a missing file and an empty name.
    for (const char* name : { "crlf.csv", "headerOnly.csv", "missing.csv", "" }) {
        SCOPED_TRACE(name);
        stage->setFishTable(name);
        testing::internal::CaptureStderr();
        setting.loadFishTable();
        std::string report = testing::internal::GetCapturedStderr();
        ASSERT_NE(setting.getFishTableRows(), nullptr);
        EXPECT_EQ(setting.getFishTableRows()->count(), 0u);
        EXPECT_NE(report.find("has no rows"), std::string::npos) << report;
        EXPECT_NE(report.find(name), std::string::npos) << report;
    }
    drain();
}

TEST_F(TableFiles, TheStageRecordTakesEveryFieldFromItsDictionary)
{
    SceneSettingDataModel* record = SceneSettingDataModel::sharedSceneSettingDataModel();
    // The shared model is a singleton whose starting stage and odd numbers are both 1.
    EXPECT_EQ(SceneSettingDataModel::sharedSceneSettingDataModel(), record);
    EXPECT_EQ(record->getStageNumber(), 1);
    EXPECT_EQ(record->getOddNumber(), 1);

    engine2d::CCDictionary* full = engine2d::CCDictionary::create();
    // oddNumber " 12abc" reads as 12, since leading blanks are skipped and text after the digits
    // is ignored; useNewPath "2" reads true as a nonzero number, and the unknown key is ignored.
    const std::pair<const char*, const char*> entries[] = {
        { "stageNumber", "3" },
        { "oddNumber", " 12abc" },
        { "trackFileName", "track3.plist" },
        { "attackTable", "attack3.csv" },
        { "fishTable", "fish3.csv" },
        { "incentiveTable", "incentive3.csv" },
        { "useNewWeapon", "1" },
        { "useNewPath", "2" },
        { "unknown", "x" },
    };
    for (const auto& [key, value] : entries) {
        full->setObject(engine2d::CCString::create(value), key);
    }
    EXPECT_TRUE(record->initWithDictionary(full));
    EXPECT_EQ(record->getStageNumber(), 3);
    EXPECT_EQ(record->getOddNumber(), 12);
    EXPECT_EQ(record->getTrackFileName(), "track3.plist");
    EXPECT_EQ(record->getAttackTable(), "attack3.csv");
    EXPECT_EQ(record->getFishTable(), "fish3.csv");
    EXPECT_EQ(record->getIncentiveTable(), "incentive3.csv");
    EXPECT_TRUE(record->getUseNewWeapon());
    EXPECT_TRUE(record->getUseNewPath());

    // Absent keys give the starting values, not the earlier ones.
    engine2d::CCDictionary* sparse = engine2d::CCDictionary::create();
    sparse->setObject(engine2d::CCString::create("2"), "stageNumber");
    sparse->setObject(engine2d::CCString::create("0"), "useNewPath");
    EXPECT_TRUE(record->initWithDictionary(sparse));
    EXPECT_EQ(record->getStageNumber(), 2);
    EXPECT_EQ(record->getOddNumber(), 1);
    EXPECT_EQ(record->getTrackFileName(), "");
    EXPECT_EQ(record->getFishTable(), "");
    EXPECT_FALSE(record->getUseNewWeapon());
    EXPECT_FALSE(record->getUseNewPath());

    // A null dictionary is refused and leaves the earlier fields in place.
    EXPECT_FALSE(record->initWithDictionary(nullptr));
    EXPECT_EQ(record->getStageNumber(), 2);

    // Purging drops the singleton, so the next call builds a new one with the starting values.
    SceneSettingDataModel::purgeSharedSceneSettingDataModel();
    EXPECT_EQ(SceneSettingDataModel::sharedSceneSettingDataModel()->getStageNumber(), 1);
    drain();
}

TEST_F(TableFiles, AStagePropertyListFillsTheRecord)
{
    bundle.write("sceneSetting2.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>stageNumber</key><integer>2</integer><key>fishTable</key><string>fish2.csv</string>"
        "<key>useNewPath</key><true/></dict></plist>");
    engine2d::CCDictionary* dictionary
        = engine2d::CCFileUtils::dictionaryWithContentsOfFile("sceneSetting2.plist");
    SceneSettingDataModel* record = SceneSettingDataModel::sharedSceneSettingDataModel();
    // The property list's integer and true elements fill the number and the flag just as text
    // values do.
    EXPECT_TRUE(record->initWithDictionary(dictionary));
    // The caller releases the dictionary read from the file once the record has taken its values.
    dictionary->release();
    EXPECT_EQ(record->getStageNumber(), 2);
    EXPECT_EQ(record->getFishTable(), "fish2.csv");
    EXPECT_TRUE(record->getUseNewPath());
    drain();
}
