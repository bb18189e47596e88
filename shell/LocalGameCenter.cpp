/*
 * Keeps a local Game Center. Sign-in depends only on the "GameCenter" setting. Scores and
 * achievement progress are written to a GameCenterStore under the player's name. Leaderboard and
 * achievement lists are drawn as a GameCenterScreen added to the running scene.
 * authenticateLocalPlayer must succeed before any report or screen does anything, because signedIn
 * needs m_authenticated. Achievement progress is held in m_cache, which is loaded from the store
 * on the first report or achievements screen after sign-in and dropped when the player's name
 * changes. At most one screen is shown: present removes the previous one, and the destructor
 * removes the last.
 */
#include "shell/LocalGameCenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/settings/GameSetting.h"
#include "shell/GameCenterScreen.h"
#include "shell/LocalizedStrings.h"
#include "shell/ResourceNames.h"

using namespace engine2d;

namespace {

// Compared against the "GameCenter" setting; any other value, including the empty default, counts
// as available.
constexpr const char* kUnavailable = "unavailable";
constexpr const char* kNotSignedIn = "The local player is not signed in.";
// The game's achievements with a Game Center id: the table's entry i is
// "...Achievement_%02d" of i + 1; the last entry has none.
constexpr int kAchievementIds = 46;
// Filled with i + 1 and at least two digits, so table entry 0 gets the suffix "01" and entry 45
// gets "46".
constexpr const char* kAchievementId = "com.tessimo.velorin.Achievement_%02d";
constexpr const char* kIconSheet = "AchieveIconTP.plist";
// The most scores one leaderboard screen asks the store for.
constexpr int kLeaderboardRows = 100;

// The title is what categoryForTitle matches, and it is passed through getLocalizedString as the
// screen's heading.
struct Board {
    const char* category;
    const char* title;
};
// The game's leaderboards; the first is the default one a screen shows
// for a category it does not know.
constexpr Board kBoards[] = {
    { "com.tessimo.velorin.Highscore_01", "Top Coins" },
    { "com.tessimo.velorin.Highscore_02", "Top Catches" },
    { "com.tessimo.velorin.Highscore_03", "Top Experience" },
};

// The "GameCenterPlayer" setting wins; otherwise USER is used when it is set and non-empty, else
// "Player". authenticateLocalPlayer reads this on every call, so a changed setting switches the
// player at the next sign-in.
std::string localPlayerName()
{
    const char* login = std::getenv("USER");
    return AppSettings::text("GameCenterPlayer", login && *login ? login : "Player");
}

// "1234567" as "1,234,567".
std::string grouped(long long value)
{
    // Works on the magnitude so the minus sign is never grouped. For 1234567 the string has 7
    // digits, so commas go in at 4 and then at 1, giving "1,234,567". For 999 the loop starts at 0
    // and adds none.
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

// The achievement's title in the player's language from the game's table,
// or the plain number when the table has no entry.
// The achievement table's text under the key in the player's language
// (the language's suffix before the tail); empty when the table lacks it.
std::string achievementText(int index, const std::string& key, const std::string& tail = "")
{
    // The cast to unsigned makes a negative index fail the range test too. A missing table, an
    // index past its end, or an entry that is not a dictionary all give an empty result.
    CCArray* table = GameSetting::sharedGameSetting()->achievementTable;
    auto* entry = table && static_cast<unsigned>(index) < table->count()
        ? dynamic_cast<CCDictionary*>(table->objectAtIndex(static_cast<unsigned>(index)))
        : nullptr;
    // The tail follows the language suffix, e.g. "ItemDescription" + suffix + "_none".
    CCString* text = entry ? entry->valueForKey(key + getLanguageSuffix() + tail) : nullptr;
    return text ? text->getCString() : "";
}

std::string achievementTitle(int index)
{
    const std::string title = achievementText(index, "ItemTitle");
    // The fallback counts from 1, like the identifier's suffix.
    return title.empty() ? "Achievement " + std::to_string(index + 1) : title;
}

} // namespace

LocalGameCenter::LocalGameCenter(const std::string& storePath)
    : m_store(storePath)
{
}

// Removes a screen still shown, so it is not left retained in the scene after this object is gone.
LocalGameCenter::~LocalGameCenter() { dismiss(); }

std::string LocalGameCenter::categoryForTitle(const std::string& titleOrCategory)
{
    // Only an exact title is translated; a category or unknown text comes back unchanged, so
    // showLeaderboard can still fall back to the default board.
    for (const Board& board : kBoards) {
        if (titleOrCategory == board.title) {
            return board.category;
        }
    }
    return titleOrCategory;
}

bool LocalGameCenter::available() const { return AppSettings::text("GameCenter", "") != kUnavailable; }

// available is read again on every call, so setting "GameCenter" to "unavailable" after sign-in
// stops reports and screens without another sign-in.
bool LocalGameCenter::signedIn() const { return m_authenticated && available(); }

void LocalGameCenter::authenticateLocalPlayer()
{
    if (!available()) {
        // m_player and the cache are kept; they are replaced only when a different name later
        // signs in.
        m_authenticated = false;
        CCLog("authenticateLocalPlayer failed: error is %s", "The Game Center service is unavailable.");
        return;
    }
    const std::string player = localPlayerName();
    // The same player signing in again keeps the loaded cache, so the store is not read again.
    if (player != m_player) {
        // Another player's achievements are not this one's.
        m_cacheLoaded = false;
        m_cache.clear();
        m_player = player;
    }
    m_authenticated = true;
    CCLog("authenticateLocalPlayer succeeded");
}

void LocalGameCenter::reportScore(int value, const std::string& category)
{
    if (!signedIn()) {
        CCLog("report score failed: error is %s", kNotSignedIn);
        return;
    }
    // The store's answer is only logged; a failed score is not retried.
    if (m_store.reportScore(category, m_player, value)) {
        CCLog("report succeeded.");
    } else {
        CCLog("report score failed: error is %s", "The score could not be kept.");
    }
}

bool LocalGameCenter::loadAchievementCache()
{
    // Reads into a local map so that a failed read leaves the old cache and m_cacheLoaded
    // untouched.
    std::map<std::string, double> loaded;
    if (!m_store.achievements(m_player, loaded)) {
        return false;
    }
    m_cache = std::move(loaded);
    m_cacheLoaded = true;
    return true;
}

void LocalGameCenter::reportAchievement(const std::string& identifier, double percent)
{
    if (!signedIn()) {
        CCLog("Achievement submit failed: error is %s\t %g", kNotSignedIn, percent);
        return;
    }
    // A NaN would pass through std::clamp unchanged and then fail every comparison with the cache,
    // so it is stopped here.
    if (std::isnan(percent)) {
        report("achievement %s: the progress is not a number; nothing is reported", identifier.c_str());
        return;
    }
    // For example, 150 becomes 100 and -5 becomes 0.
    percent = std::clamp(percent, 0.0, 100.0);
    if (!m_cacheLoaded && !loadAchievementCache()) {
        // This report is lost; the next one loads again.
        CCLog("loadAchievementsWithCompletionHandler failed: error is %s", "The achievements could not be read.");
        return;
    }
    auto cached = m_cache.find(identifier);
    if (cached != m_cache.end()) {
        // Progress only rises. Once the cache holds 100, nothing more is sent. With 40 cached, a
        // report of 40 or 30 is dropped, while 60 replaces it.
        if (cached->second >= 100.0 || percent <= cached->second) {
            return;
        }
        cached->second = percent;
    } else {
        CCLog("Add achievement to achievement cache...");
        m_cache[identifier] = percent;
    }
    // The cache already holds the new value, so after a failed write the same percentage is not
    // sent again; only a higher one is.
    if (!m_store.reportAchievement(m_player, identifier, percent)) {
        CCLog("Achievement submit failed: error is %s\t %g", "The achievement could not be kept.", percent);
    }
}

void LocalGameCenter::showLeaderboard(const std::string& category)
{
    if (!signedIn()) {
        showConnectError();
        return;
    }
    std::string wanted = categoryForTitle(category);
    const Board* board = nullptr;
    for (const Board& known : kBoards) {
        if (wanted == known.category) {
            board = &known;
        }
    }
    if (!board) {
        // As on the device, a category the game does not have opens its
        // default leaderboard.
        report("there is no leaderboard \"%s\"; the default one is shown", category.c_str());
        // wanted must follow the board, because the store is asked for scores by category below.
        board = &kBoards[0];
        wanted = board->category;
    }
    std::vector<GameCenterScreen::Row> rows;
    int rank = 0;
    for (const GameCenterStore::Score& score : m_store.scores(wanted, kLeaderboardRows)) {
        GameCenterScreen::Row row;
        // Ranks start at 1 and follow the order the store returns the scores in.
        row.rank = ++rank;
        row.title = score.player;
        row.value = grouped(score.value);
        rows.push_back(row);
    }
    present(GameCenterScreen::create(getLocalizedString(board->title), getLocalizedString("Leaderboard"), rows,
        getLocalizedString("No scores yet"), [this] { dismiss(); }));
}

void LocalGameCenter::showAchievements()
{
    if (!signedIn()) {
        showConnectError();
        return;
    }
    // After a failed read, the loop uses the cache as it stands, so missing entries show 0%.
    if (!m_cacheLoaded && !loadAchievementCache()) {
        report("the achievements cannot be read; their screen shows none reached");
    }
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Adds the icon sheet on every show, so the frames named below are present in the cache.
    frames->addSpriteFramesWithFile(kIconSheet);
    std::vector<GameCenterScreen::Row> rows;
    int reached = 0;
    for (int i = 0; i < kAchievementIds; ++i) {
        char identifier[64];
        // Row i looks up the identifier with suffix i + 1, the same numbering as the title table.
        std::snprintf(identifier, sizeof identifier, kAchievementId, i + 1);
        auto cached = m_cache.find(identifier);
        const double percent = cached == m_cache.end() ? 0.0 : cached->second;
        const bool done = percent >= 100.0;
        reached += done ? 1 : 0;
        char icon[40];
        // For example, i = 4 not yet done gives "icon_ach_005_gray.png".
        std::snprintf(icon, sizeof icon, done ? "icon_ach_%03d.png" : "icon_ach_%03d_gray.png", i + 1);
        GameCenterScreen::Row row;
        row.iconFrame = icon;
        row.title = achievementTitle(i);
        // What earns it: still to do, or done.
        row.detail = achievementText(i, "ItemDescription", done ? "" : "_none");
        // The text is floored, so 99.6 shows "99%" and the row is not done; the bar still gets
        // 0.996.
        row.value = std::to_string(static_cast<int>(std::floor(percent))) + "%";
        row.progress = static_cast<float>(percent / 100.0);
        rows.push_back(row);
    }
    // For example, "12 / 46".
    const std::string count = std::to_string(reached) + " / " + std::to_string(kAchievementIds);
    present(GameCenterScreen::create(
        getLocalizedString("Achievements"), count, rows, "", [this] { dismiss(); }));
}

void LocalGameCenter::present(GameCenterScreen* screen)
{
    // The old screen goes first, even when the new one then cannot be shown.
    dismiss();
    if (!screen) {
        report("the Game Center screen cannot be drawn");
        return;
    }
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        report("the Game Center screen has no scene to show on");
        return;
    }
    scene->addChild(screen, GameCenterScreen::kScreenZ);
    // Retained beyond the scene's own hold, so m_screen stays valid until dismiss releases it.
    screen->retain();
    m_screen = screen;
}

void LocalGameCenter::dismiss()
{
    if (!m_screen) {
        return;
    }
    GameCenterScreen* screen = m_screen;
    // Cleared before removal, so a dismiss reached again while the screen is being removed returns
    // at once.
    m_screen = nullptr;
    screen->removeFromParentAndCleanup(true);
    screen->release();
}
