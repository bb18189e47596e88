/*
 * Stands in for the game centre when none is installed. sharedManager returns the installed centre
 * if there is one, else a static recording instance. The recording methods append scores and view
 * requests to memory, keep the highest percent per achievement, and answer every view request with
 * the connect-error alert. clear empties all three lists.
 */
#include "game/player/GameCenterManager.h"

#include "game/ports/ShellPort.h"
#include "game/ui/CCAlertView.h"

namespace wrapper {

namespace {

    // Used whenever install has not been given a centre, or was given null.
    GameCenterManager g_recording;
    GameCenterManager* g_installed = nullptr;

} // namespace

GameCenterManager* GameCenterManager::sharedManager() { return g_installed ? g_installed : &g_recording; }

void GameCenterManager::install(GameCenterManager* manager) { g_installed = manager; }

void GameCenterManager::reportScore(int value, const std::string& category)
{
    m_scores.emplace_back(category, value);
}

void GameCenterManager::reportAchievement(const std::string& identifier, double percent)
{
    auto known = m_achievements.find(identifier);
    // Only a higher percent replaces a known one: after 50, a report of 30 or 50 is ignored, and
    // 80 replaces it.
    if (known != m_achievements.end() && known->second >= percent) {
        return;
    }
    m_achievements[identifier] = percent;
}

void GameCenterManager::showConnectError()
{
    ShellPort& shell = ShellPort::shared();
    // Title, message and a single OK button are all localized through the shell.
    CCAlertView::create(shell.getLocalizedString("Connect Error"),
        shell.getLocalizedString("Can't connect to gamecenter!"), nullptr, { shell.getLocalizedString("OK") })
        ->show();
}

void GameCenterManager::showAchievements()
{
    m_viewsAsked.emplace_back("achievements");
    showConnectError();
}

void GameCenterManager::showLeaderboard(const std::string& category)
{
    m_viewsAsked.push_back(category);
    showConnectError();
}

void GameCenterManager::clear()
{
    m_viewsAsked.clear();
    m_scores.clear();
    m_achievements.clear();
}

} // namespace wrapper
