// The local Game Center: sign-in and the unavailable service, scores per
// leaderboard, achievements that only rise (in the cache and in the store),
// the leaderboard and achievement screens driven by injected touches and
// read back by pixels, and a corrupt store.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/misc_nodes/RoundedPanel.h"
#include "engine2d/platform/AppFolders.h"
#include "game/settings/GameSetting.h"
#include "game/ui/AlertViewLayer.h"
#include "shell/GameCenterScreen.h"
#include "shell/GameCenterStore.h"
#include "shell/LocalGameCenter.h"
#include "shell/ShellLibraries.h"
#include "tests/game/ui/ScreenDevices.h"
#include "tests/shell/ShellScreen.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

constexpr const char* kCoins = "com.tessimo.velorin.Highscore_01";
constexpr const char* kCatches = "com.tessimo.velorin.Highscore_02";
constexpr const char* kFirst = "com.tessimo.velorin.Achievement_01";

// A setting for the length of one test.
class Setting {
public:
    Setting(const char* name, const char* value)
        : m_variable(std::string("VELORIN_SETTING_") + name)
    {
        set(value);
    }
    ~Setting() { unsetenv(m_variable.c_str()); }
    void set(const char* value) { setenv(m_variable.c_str(), value, 1); }

private:
    std::string m_variable;
};

class GameCenterTest : public velorin_test::ShellScreenTest {
protected:
    void SetUp() override
    {
        ShellScreenTest::SetUp();
        centre = std::make_unique<LocalGameCenter>();
        wrapper::GameCenterManager::install(centre.get());
    }

    void TearDown() override
    {
        wrapper::GameCenterManager::install(nullptr);
        centre.reset();
        ShellScreenTest::TearDown();
    }

    // What the store on disk holds, read by a store of its own.
    static std::map<std::string, double> storedAchievements(const std::string& player)
    {
        GameCenterStore store(GameCenterStore::defaultPath());
        std::map<std::string, double> progress;
        EXPECT_TRUE(store.achievements(player, progress));
        return progress;
    }

    static std::vector<std::pair<std::string, long long>> storedScores(const std::string& category)
    {
        GameCenterStore store(GameCenterStore::defaultPath());
        std::vector<std::pair<std::string, long long>> rows;
        for (const auto& score : store.scores(category, 10)) {
            rows.emplace_back(score.player, score.value);
        }
        return rows;
    }

    // The alert layer on the running scene, or null.
    AlertViewLayer* shownAlert() const
    {
        CCArray* children = root()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* alert = dynamic_cast<AlertViewLayer*>(children->objectAtIndex(i))) {
                return alert;
            }
        }
        return nullptr;
    }

    // A press at one point dragged to another before lifting.
    static void drag(const CCPoint& from, const CCPoint& to)
    {
        int id = 0;
        float x = from.x;
        float y = kHeight - from.y;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, &id, &x, &y);
        for (int step = 1; step <= 4; ++step) {
            x = from.x + (to.x - from.x) * step / 4;
            y = kHeight - (from.y + (to.y - from.y) * step / 4);
            view->handleTouchesMove(1, &id, &x, &y);
        }
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    Setting player { "GameCenterPlayer", "Ann" };
    std::unique_ptr<LocalGameCenter> centre;
};

} // namespace

TEST_F(GameCenterTest, AchievementProgressOnlyRises)
{
    const struct {
        std::vector<double> reports;
        double kept;
    } cases[] = {
        { { 50, 30 }, 50 },
        { { 30, 50 }, 50 },
        { { 50, 100, 70 }, 100 },
        { { 100, 120 }, 100 },
        { { 150 }, 100 },
        { { 20, -5 }, 20 },
        { { 40, 40.5 }, 40.5 },
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string identifier = "com.tessimo.velorin.Achievement_" + std::to_string(10 + n++);
        centre->authenticateLocalPlayer();
        for (double percent : c.reports) {
            centre->reportAchievement(identifier, percent);
        }
        EXPECT_DOUBLE_EQ(storedAchievements("Ann")[identifier], c.kept) << identifier;
        // The next run's centre loads what was kept and does not lower it.
        LocalGameCenter next;
        next.authenticateLocalPlayer();
        next.reportAchievement(identifier, 1);
        EXPECT_DOUBLE_EQ(storedAchievements("Ann")[identifier], c.kept) << identifier;
    }
}

TEST_F(GameCenterTest, TheStoreKeepsTheHigherProgressWhateverACentreCached)
{
    // Two centres on one store: the first caches 50, the second raises to
    // 80, then the first (its cache still at 50) reports 60.
    centre->authenticateLocalPlayer();
    centre->reportAchievement(kFirst, 50);
    LocalGameCenter other;
    other.authenticateLocalPlayer();
    other.reportAchievement(kFirst, 80);
    centre->reportAchievement(kFirst, 60);
    EXPECT_DOUBLE_EQ(storedAchievements("Ann")[kFirst], 80);
    // Another player's progress is their own.
    player.set("Ben");
    centre->authenticateLocalPlayer();
    centre->reportAchievement(kFirst, 10);
    EXPECT_DOUBLE_EQ(storedAchievements("Ben")[kFirst], 10);
    EXPECT_DOUBLE_EQ(storedAchievements("Ann")[kFirst], 80);
}

TEST_F(GameCenterTest, ScoresAreKeptPerCategoryWithEachPlayersBestFirst)
{
    const struct {
        const char* player;
        const char* category;
        int score;
    } reports[] = {
        { "Ann", kCoins, 500 },
        { "Ben", kCoins, 900 },
        { "Ann", kCoins, 300 },
        { "Ann", kCatches, 40 },
        { "Cid", kCoins, 700 },
        { "Ben", kCoins, 950 },
    };
    for (const auto& r : reports) {
        player.set(r.player);
        centre->authenticateLocalPlayer();
        centre->reportScore(r.score, r.category);
    }
    using Rows = std::vector<std::pair<std::string, long long>>;
    EXPECT_EQ(storedScores(kCoins), (Rows { { "Ben", 950 }, { "Cid", 700 }, { "Ann", 500 } }));
    EXPECT_EQ(storedScores(kCatches), (Rows { { "Ann", 40 } }));

    // The screen asked for by the board's title lists the same rows in
    // that order.
    centre->showLeaderboard("Top Coins");
    GameCenterScreen* screen = centre->shownScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->rowCount(), 3);
    EXPECT_GT(screen->rowCentre(0).y, screen->rowCentre(1).y);
    EXPECT_GT(screen->rowCentre(1).y, screen->rowCentre(2).y);
    // A board the game does not have opens the default one, with one line.
    velorin_test::ReportLog log;
    centre->showLeaderboard("Fastest Fish");
    ASSERT_NE(centre->shownScreen(), nullptr);
    EXPECT_EQ(centre->shownScreen()->rowCount(), 3);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

TEST_F(GameCenterTest, WithoutASignedInPlayerTheScreensAnswerConnectErrorAndNothingIsKept)
{
    const struct {
        const char* name;
        const char* service; // the GameCenter setting
        bool signIn;
        bool unavailableAfterSignIn;
    } cases[] = {
        { "service unavailable", "unavailable", true, false },
        { "never signed in", "", false, false },
        { "service gone after signing in", "", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Setting service("GameCenter", c.service);
        LocalGameCenter local;
        wrapper::GameCenterManager::install(&local);
        if (c.signIn) {
            // The shell signs in through its libraries' hook.
            if (ShellLibraries::shared().isGameCenterAvailable()) {
                ShellLibraries::shared().authenticateLocalPlayer();
            }
        }
        if (c.unavailableAfterSignIn) {
            EXPECT_TRUE(local.isAuthenticated());
            service.set("unavailable");
        }
        EXPECT_EQ(wrapper::GameCenterManager::isGameCenterAvailable(), std::string(c.service).empty() && !c.unavailableAfterSignIn);
        local.reportScore(1000, kCoins);
        local.reportAchievement(kFirst, 100);
        EXPECT_TRUE(storedScores(kCoins).empty());
        EXPECT_TRUE(storedAchievements("Ann").empty());

        for (bool leaderboard : { true, false }) {
            if (leaderboard) {
                local.showLeaderboard("Top Coins");
            } else {
                local.showAchievements();
            }
            EXPECT_EQ(local.shownScreen(), nullptr);
            AlertViewLayer* alert = shownAlert();
            ASSERT_NE(alert, nullptr);
            ASSERT_EQ(alert->buttonCount(), 1);
            tap(alert->buttonCentre(0));
            EXPECT_EQ(shownAlert(), nullptr);
        }
        wrapper::GameCenterManager::install(centre.get());
    }
    EXPECT_EQ(below->touches, 0);
}

TEST_F(GameCenterTest, ScreensOpenAndCloseByTouchesAndKeepTheSceneUntouched)
{
    centre->authenticateLocalPlayer();
    centre->reportScore(1234567, kCoins);
    centre->reportAchievement(kFirst, 100);
    for (bool leaderboard : { true, false }) {
        SCOPED_TRACE(leaderboard ? "leaderboard" : "achievements");
        if (leaderboard) {
            centre->showLeaderboard("Top Coins");
        } else {
            centre->showAchievements();
        }
        GameCenterScreen* screen = centre->shownScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getParent(), root());
        EXPECT_EQ(screen->rowCount(), leaderboard ? 1 : 46);
        // A row, the dimmed corner and the header miss the scene and keep
        // the screen up.
        tap(screen->rowCentre(0));
        tap(CCPoint(2, 2));
        tap(CCPoint(kWidth / 2.0f, kHeight - 20.0f));
        EXPECT_EQ(centre->shownScreen(), screen);
        EXPECT_EQ(below->touches, 0);
        // A press on "Done" that slides off does not close it.
        drag(screen->doneCentre(), CCPoint(kWidth / 2.0f, kHeight / 2.0f));
        EXPECT_EQ(centre->shownScreen(), screen);
        screen->retain();
        tap(screen->doneCentre());
        EXPECT_EQ(centre->shownScreen(), nullptr);
        EXPECT_EQ(screen->getParent(), nullptr);
        screen->release();
        tap(CCPoint(kWidth / 2.0f, kHeight / 2.0f));
        EXPECT_EQ(below->touches, 1);
        below->touches = 0;
    }
}

TEST_F(GameCenterTest, TheAchievementListScrollsByDragsWithinItsEnds)
{
    centre->authenticateLocalPlayer();
    centre->showAchievements();
    GameCenterScreen* screen = centre->shownScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(screen->maxScrollOffset(), 0.0f);
    const CCPoint middle(kWidth / 2.0f, kHeight / 2.0f - 20);
    const float firstRow = screen->rowCentre(0).y;
    drag(middle, CCPoint(middle.x, middle.y + 100));
    EXPECT_FLOAT_EQ(screen->scrollOffset(), 100.0f);
    EXPECT_FLOAT_EQ(screen->rowCentre(0).y, firstRow + 100);
    // Far past either end stops at the end.
    for (int i = 0; i < 20; ++i) {
        drag(middle, CCPoint(middle.x, middle.y + 120));
    }
    EXPECT_FLOAT_EQ(screen->scrollOffset(), screen->maxScrollOffset());
    drag(middle, CCPoint(middle.x, middle.y - 5000));
    EXPECT_FLOAT_EQ(screen->scrollOffset(), 0.0f);
    // A small wobble is a tap, not a scroll.
    drag(middle, CCPoint(middle.x, middle.y + 4));
    EXPECT_FLOAT_EQ(screen->scrollOffset(), 0.0f);
    EXPECT_EQ(centre->shownScreen(), screen);
}

TEST_F(GameCenterTest, TheScreensDrawTheirRowsOverTheDimmedScene)
{
    // A white scene, to see the dimming; the icon sheet with a red icon for
    // the first achievement reached and a grey one for the second not.
    root()->addChild(CCLayerColor::create({ 255, 255, 255, 255 }), -1);
    writeFrameSheet("AchieveIconTP", { "icon_ach_001.png", "icon_ach_002_gray.png" }, 40, 40,
        [](int frame) { return frame == 0 ? velorin_test::Rgba(230, 20, 20, 255) : velorin_test::Rgba(90, 90, 90, 255); });
    centre->authenticateLocalPlayer();
    const char* players[] = { "Ann", "Ben", "Cid", "Dee" };
    for (int i = 0; i < 4; ++i) {
        player.set(players[i]);
        centre->authenticateLocalPlayer();
        centre->reportScore(1000 * (i + 1), kCoins);
    }
    centre->reportAchievement(kFirst, 100);
    centre->reportAchievement("com.tessimo.velorin.Achievement_02", 0);

    centre->showLeaderboard(kCoins);
    GameCenterScreen* board = centre->shownScreen();
    ASSERT_NE(board, nullptr);
    drawScene("gamecenter-leaderboard");
    const velorin_test::Rgba corner = gl.pixel(2, 2);
    EXPECT_LT(corner.r, 150);
    EXPECT_GT(corner.r, 80);
    // The blue header band beside the title.
    const CCPoint done = board->doneCentre();
    const velorin_test::Rgba header = gl.pixel(kWidth / 2 - 150, static_cast<int>(done.y));
    EXPECT_GT(header.b, header.r + 60) << header;
    // The "Done" button's light face.
    const velorin_test::Rgba face = gl.pixel(static_cast<int>(done.x) - 24, static_cast<int>(done.y));
    EXPECT_GT(face.r, 220) << face;
    // Gold, silver and bronze badges at the left of the first three rows.
    const int badgeX = static_cast<int>(board->getPanel()->getPosition().x - board->getPanel()->getContentSize().width / 2) + 8 + 8 + 5;
    const velorin_test::Rgba gold = gl.pixel(badgeX, static_cast<int>(board->rowCentre(0).y));
    const velorin_test::Rgba silver = gl.pixel(badgeX, static_cast<int>(board->rowCentre(1).y));
    EXPECT_GT(gold.r, gold.b + 100) << gold;
    EXPECT_LT(std::abs(silver.r - silver.b), 40) << silver;

    centre->showAchievements();
    GameCenterScreen* list = centre->shownScreen();
    ASSERT_NE(list, nullptr);
    drawScene("gamecenter-achievements");
    const int iconX = badgeX + 6;
    const velorin_test::Rgba reached = gl.pixel(iconX, static_cast<int>(list->rowCentre(0).y));
    const velorin_test::Rgba open = gl.pixel(iconX, static_cast<int>(list->rowCentre(1).y));
    EXPECT_GT(reached.r, 200) << reached;
    EXPECT_LT(reached.g, 60) << reached;
    EXPECT_TRUE(velorin_test::near(open, velorin_test::Rgba(90, 90, 90, 255), 10)) << open;
    // The progress bars: green filled for the reached one, an empty track
    // for the other, both at the bar's left part, on the row's middle or,
    // with the achievements' descriptions under them, its upper line.
    const float panelRight = list->getPanel()->getPosition().x + list->getPanel()->getContentSize().width / 2;
    const int halfRow = static_cast<int>(list->rowCentre(0).y - list->rowCentre(1).y) / 2;
    bool greenSeen = false;
    bool greenInOpenRow = false;
    for (int x = kWidth / 2; x < static_cast<int>(panelRight); ++x) {
        for (int dy = 0; dy < halfRow; dy += 2) {
            const velorin_test::Rgba a = gl.pixel(x, static_cast<int>(list->rowCentre(0).y) + dy);
            const velorin_test::Rgba b = gl.pixel(x, static_cast<int>(list->rowCentre(1).y) + dy);
            greenSeen = greenSeen || (a.g > a.r + 60 && a.g > a.b + 30);
            greenInOpenRow = greenInOpenRow || (b.g > b.r + 60 && b.g > b.b + 30);
        }
    }
    EXPECT_TRUE(greenSeen);
    EXPECT_FALSE(greenInOpenRow);
    // Rows below the list's edge are clipped: the panel's bottom margin
    // shows the panel, not a row.
    const float panelBottom = list->getPanel()->getPosition().y - list->getPanel()->getContentSize().height / 2;
    EXPECT_TRUE(velorin_test::near(gl.pixel(kWidth / 2, static_cast<int>(panelBottom) + 4),
        velorin_test::Rgba(PanelStyle::kFill.r, PanelStyle::kFill.g, PanelStyle::kFill.b, 255), 12))
        << gl.pixel(kWidth / 2, static_cast<int>(panelBottom) + 4);
}

TEST_F(GameCenterTest, ACorruptStoreIsMovedAsideAndANewOneKeepsTheReports)
{
    const std::string path = GameCenterStore::defaultPath();
    ASSERT_TRUE(AppFolders::makePath(AppFolders::library()));
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(4096, 'x');
    }
    velorin_test::ReportLog log;
    centre->authenticateLocalPlayer();
    centre->reportScore(77, kCoins);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(storedScores(kCoins), (std::vector<std::pair<std::string, long long>> { { "Ann", 77 } }));
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AppFolders::library())) {
        asides += entry.path().filename().string().find("GameCenter.sqlite.unreadable-") == 0 ? 1 : 0;
    }
    EXPECT_EQ(asides, 1);
}

namespace {

// The achievement screen on the built bundle's table, on each screen.
class AchievementListTest : public velorin_test::ShellScreenTest,
                            public ::testing::WithParamInterface<velorin_test::ScreenDevice> {
protected:
    AchievementListTest()
        : ShellScreenTest(GetParam().width(), GetParam().height())
    {
    }

    void SetUp() override
    {
        ShellScreenTest::SetUp();
        useBuiltBundle();
        velorin_test::showScreenOf(GetParam(), director);
        GameSetting::sharedGameSetting()->loadBundleTables();
        centre = std::make_unique<LocalGameCenter>();
        wrapper::GameCenterManager::install(centre.get());
    }

    void TearDown() override
    {
        wrapper::GameCenterManager::install(nullptr);
        centre.reset();
        ShellScreenTest::TearDown();
        velorin_test::showStandardScreen(director);
    }

    // The labels under the node that read the text.
    static std::vector<CCLabelTTF*> labelsReading(CCNode* node, const std::string& text)
    {
        std::vector<CCLabelTTF*> found;
        if (auto* label = dynamic_cast<CCLabelTTF*>(node); label && label->getString() == text) {
            found.push_back(label);
        }
        CCArray* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            for (CCLabelTTF* label : labelsReading(static_cast<CCNode*>(children->objectAtIndex(i)), text)) {
                found.push_back(label);
            }
        }
        return found;
    }

    static CCRect onScreen(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
    }

    static std::string tableText(int index, const std::string& key)
    {
        auto* entry = dynamic_cast<CCDictionary*>(
            GameSetting::sharedGameSetting()->achievementTable->objectAtIndex(static_cast<unsigned>(index)));
        return entry ? entry->valueForKey(key)->getCString() : "";
    }

    std::unique_ptr<LocalGameCenter> centre;
};

} // namespace

// Each row says what earns its achievement under the name: what is still to
// do while it is open, what was done once it is reached. The words stand
// 12 pixels or more on the phone at one pixel a point (19 on the tablet),
// within the row; the snapshots under $VELORIN_TEST_SNAPSHOTS show them.
TEST_P(AchievementListTest, EachAchievementSaysWhatEarnsIt)
{
    ASSERT_NE(GameSetting::sharedGameSetting()->achievementTable, nullptr);
    centre->authenticateLocalPlayer();
    centre->reportAchievement(kFirst, 100);
    centre->showAchievements();
    GameCenterScreen* list = centre->shownScreen();
    ASSERT_NE(list, nullptr);
    const struct {
        int index;
        const char* key;
    } rows[] = { { 0, "ItemDescription" }, { 1, "ItemDescription_none" }, { 2, "ItemDescription_none" } };
    const float panelLeft = list->getPanel()->getPosition().x - list->getPanel()->getContentSize().width / 2;
    const float panelRight = panelLeft + list->getPanel()->getContentSize().width;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const std::string text = tableText(row.index, row.key);
        ASSERT_FALSE(text.empty());
        const std::vector<CCLabelTTF*> found = labelsReading(list, text);
        ASSERT_EQ(found.size(), 1u) << text;
        const CCRect drawn = onScreen(found[0]);
        const float pixelsHigh = drawn.size.height * director->getContentScaleFactor();
        EXPECT_GE(pixelsHigh, GetParam().tablet ? 19 * GetParam().scale : 12 * GetParam().scale);
        EXPECT_GE(drawn.getMinX(), panelLeft);
        EXPECT_LE(drawn.getMaxX(), panelRight);
        // Under the name, inside the row.
        const float rowMiddle = list->rowCentre(row.index).y;
        EXPECT_LT((drawn.getMinY() + drawn.getMaxY()) / 2, rowMiddle);
        const std::string title = tableText(row.index, "ItemTitle");
        const std::vector<CCLabelTTF*> titles = labelsReading(list, title);
        ASSERT_EQ(titles.size(), 1u) << title;
        EXPECT_GE(onScreen(titles[0]).getMinY(), drawn.getMaxY() - 1);
    }
    drawScene(std::string("gamecenter-achievements-") + velorin_test::screenDeviceName({ GetParam(), 0 }));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AchievementListTest, velorin_test::everyScreenDevice(), velorin_test::screenDeviceName);
