// The achievement cards from the built bundle: the icon, the words and the
// score of the first and the last achievement, reached and not yet reached
// (gray, with the words of what is still to do and no score), in the
// player's language, read back from the screen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ui/AchievementShareLayer.h"
#include "tests/game/ui/PanelFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class LanguageShell : public velorin_test::RecordingPanelShell {
public:
    int cachedLanguage() override { return language; }
    int language = 0;
};

class AchievementCardTest : public velorin_test::PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        ShellPort::install(&languages);
    }

    // The card in the middle of the screen at full size.
    AchievementShareLayer* show(int index, bool reached)
    {
        AchievementShareLayer* card = AchievementShareLayer::create(index, reached);
        if (card) {
            card->setPosition(CCPoint(kWidth / 2, kHeight / 2));
            screen()->addChild(card);
        }
        return card;
    }

    // The texts of the card's word labels, title first.
    static std::vector<std::string> texts(AchievementShareLayer* card)
    {
        std::vector<std::string> out;
        CCArray* children = card->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* label = dynamic_cast<CCLabelTTF*>(children->objectAtIndex(i));
            if (label && label->getTag() == AchievementShareLayer::kTextTag) {
                out.emplace_back(label->getString());
            }
        }
        return out;
    }

    // The most colourful pixel (largest spread between channels) in a
    // square of the screen around a point.
    int colourfulness(const CCPoint& at, int half) const
    {
        int most = 0;
        for (int y = -half; y <= half; ++y) {
            for (int x = -half; x <= half; ++x) {
                const velorin_test::Rgba p = gl.pixel(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
                most = std::max(most, std::max({ p.r, p.g, p.b }) - std::min({ p.r, p.g, p.b }));
            }
        }
        return most;
    }

    // A point of the board's drawing, given from the board's middle in the
    // points of a card 400 wide, on the screen.
    static CCPoint onBoard(AchievementShareLayer* card, float x, float y)
    {
        auto* board = static_cast<CCNode*>(card->getChildByTag(AchievementShareLayer::kBoardTag));
        const CCSize size = board->getContentSize();
        const float unit = size.width / 400;
        return board->convertToWorldSpace(CCPoint(size.width / 2 + x * unit, size.height / 2 + y * unit));
    }

    LanguageShell languages;
};

TEST_F(AchievementCardTest, TheFirstAndTheLastCardReachedAndNotYetReached)
{
    struct Case {
        int index;
        bool reached;
        int language;
        const char* icon;
        std::vector<std::string> words;
        const char* score; // null: no score strip
    };
    const Case cases[] = {
        { 0, true, 0, "icon_ach_001.png", { "Sea Legs", "Played for 1 hour in all" }, "10" },
        { 46, true, 0, "icon_ach_047.png", { "Secret of the Deep", "Found the secret of the deep" }, "20" },
        { 0, false, 0, "icon_ach_001_gray.png", { "Sea Legs", "Play for 1 hour in all" }, nullptr },
        { 46, false, 0, "icon_ach_047_gray.png", { "Secret of the Deep", "A secret no one has found yet" }, nullptr },
        { 46, true, 3, "icon_ach_047.png", { "深海の謎", "深海の秘密を見つけた" }, "20" },
        { 0, false, 1, "icon_ach_001_gray.png", { "初入大海", "累计游戏1小时" }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.index << (c.reached ? " reached" : " not reached")
                                        << ", language " << c.language);
        languages.language = c.language;
        velorin_test::ReportLog log;
        AchievementShareLayer* card = show(c.index, c.reached);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        EXPECT_EQ(AchievementShareLayer::iconFrameName(c.index, c.reached), c.icon);
        auto* icon = dynamic_cast<CCSprite*>(card->getChildByTag(AchievementShareLayer::kIconTag));
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(c.icon)));
        EXPECT_EQ(velorin_test::xy(icon->getPosition()), velorin_test::xy(CCPoint(-85, 0)));
        EXPECT_EQ(texts(card), c.words);
        auto* score = dynamic_cast<CCLabelAtlas*>(card->getChildByTag(AchievementShareLayer::kScoreTag));
        if (c.score) {
            ASSERT_NE(score, nullptr);
            EXPECT_STREQ(score->getString(), c.score);
            EXPECT_FLOAT_EQ(score->getRotation(), 45);
            EXPECT_EQ(velorin_test::xy(score->getPosition()), velorin_test::xy(CCPoint(155, 0)));
        } else {
            EXPECT_EQ(score, nullptr);
        }

        // Small enough for the whole card to be on the screen.
        card->setScale(0.5f);
        draw(card);
        // The medal in colour or in grays; the right end wears the red sash
        // of a reached card or the gray padlock of one still to reach.
        const CCPoint medal = icon->convertToWorldSpace(
            CCPoint(icon->getContentSize().width / 2, icon->getContentSize().height * 0.55f));
        const CCPoint end = onBoard(card, 150, 12);
        if (c.reached) {
            EXPECT_GT(colourfulness(medal, 10), 40);
            EXPECT_GT(colourfulness(end, 2), 80);
        } else {
            EXPECT_LT(colourfulness(medal, 10), 12);
            EXPECT_LT(colourfulness(end, 2), 25);
        }
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(AchievementCardTest, EveryMedalIsItsOwnPicture)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(AchievementShareLayer::kIconSheet);
    std::vector<std::vector<unsigned char>> seen;
    for (int index = 0; index < AchievementShareLayer::kAchievementCount; ++index) {
        SCOPED_TRACE(index);
        CCSprite* icon
            = CCSprite::spriteWithSpriteFrameName(AchievementShareLayer::iconFrameName(index, true).c_str());
        ASSERT_NE(icon, nullptr);
        icon->setPosition(CCPoint(kWidth / 2, kHeight / 2));
        draw(icon);
        std::vector<unsigned char> pixels;
        const int half = static_cast<int>(icon->getContentSize().width / 2);
        for (int y = -half; y < half; ++y) {
            for (int x = -half; x < half; ++x) {
                const velorin_test::Rgba p = gl.pixel(kWidth / 2 + x, kHeight / 2 + y);
                pixels.insert(pixels.end(), { p.r, p.g, p.b });
            }
        }
        EXPECT_EQ(std::find(seen.begin(), seen.end(), pixels), seen.end()) << "a medal drawn twice";
        seen.push_back(pixels);
    }
}

TEST_F(AchievementCardTest, AnIndexWithoutAnAchievementGivesNoCard)
{
    for (int index : { -1, AchievementShareLayer::kAchievementCount }) {
        SCOPED_TRACE(index);
        velorin_test::ReportLog log;
        EXPECT_EQ(AchievementShareLayer::create(index, true), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

} // namespace
