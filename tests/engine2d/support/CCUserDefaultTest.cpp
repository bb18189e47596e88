#include "engine2d/support/user_default/CCUserDefault.h"
#include "engine2d/platform/CCFileUtils.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using engine2d::CCUserDefault;

namespace {

class UserDefault : public ::testing::Test {
protected:
    ~UserDefault() override { CCUserDefault::purgeSharedUserDefault(); }

    std::string path() const { return engine2d::CCFileUtils::getWriteablePath() + "UserDefault.xml"; }

    std::string fileText() const
    {
        std::ifstream file(path());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    velorin_test::TempHome home;
};

} // namespace

TEST_F(UserDefault, FirstUseCreatesTheFileWithAnEmptyRoot)
{
    CCUserDefault::sharedUserDefault();
    std::string text = fileText();
    EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos) << text;
    EXPECT_NE(text.find("<userDefaultRoot/>"), std::string::npos) << text;
}

TEST_F(UserDefault, ValuesReachTheFileOnPurgeAndSurviveIt)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("kCurrentFishDataVersion", "1.0");
    store->setStringForKey("kCurrentFishDataVersion", "1.1");
    store->setStringForKey("escaped", "<a & \"b\">");
    EXPECT_EQ(fileText().find("kCurrentFishDataVersion"), std::string::npos);

    CCUserDefault::purgeSharedUserDefault();
    std::string text = fileText();
    size_t first = text.find("<kCurrentFishDataVersion>1.1<");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("<kCurrentFishDataVersion>", first + 1), std::string::npos) << text;

    store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("kCurrentFishDataVersion", "none"), "1.1");
    EXPECT_EQ(store->getStringForKey("escaped"), "<a & \"b\">");
}

TEST_F(UserDefault, FlushOfTheSharedStoreWritesWithoutAPurge)
{
    CCUserDefault::flushSharedUserDefault();
    CCUserDefault::sharedUserDefault()->setStringForKey("key", "value");
    CCUserDefault::flushSharedUserDefault();
    EXPECT_NE(fileText().find("<key>value</key>"), std::string::npos);
}

TEST_F(UserDefault, MissingKeysGiveTheDefault)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("empty", "");
    store->setStringForKey(nullptr, "ignored");
    EXPECT_EQ(store->getStringForKey("absent", "fallback"), "fallback");
    EXPECT_EQ(store->getStringForKey(nullptr, "fallback"), "fallback");
    EXPECT_EQ(store->getStringForKey("empty", "fallback"), "");
}

TEST_F(UserDefault, DamagedFileKeepsWhatCanBeRead)
{
    std::ofstream(path()) << "<?xml version=\"1.0\"?>\n<userDefaultRoot><a>1</a><b>2</b><c>3";
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("a"), "1");
    EXPECT_EQ(store->getStringForKey("b"), "2");
    store->setStringForKey("d", "4");
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("d"), "4");
}

TEST_F(UserDefault, FileThatIsNotXmlReadsAsDefaults)
{
    std::ofstream(path()) << "\x01\x02 binary garbage";
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("a", "default"), "default");
    store->setStringForKey("a", "1");
    EXPECT_EQ(store->getStringForKey("a", "default"), "default");
}
