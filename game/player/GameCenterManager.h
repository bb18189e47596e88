// The game's road to the leaderboards and achievements of the local game
// centre. The shell installs the real centre at start-up; until then (and in
// the game's own tests) a recording one keeps what was posted in memory.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace wrapper {

class GameCenterManager {
public:
    virtual ~GameCenterManager() = default;

    // The installed centre, or the recording one.
    static GameCenterManager* sharedManager();
    // Null restores the recording centre. The caller keeps ownership.
    static void install(GameCenterManager* manager);
    static bool isGameCenterAvailable() { return sharedManager()->available(); }

    virtual bool available() const { return true; }
    // Signs the local player in; the recording centre has no one to sign in.
    virtual void authenticateLocalPlayer() { }
    virtual void reportScore(int value, const std::string& category);
    // Reports progress; progress already reported is not sent again.
    virtual void reportAchievement(const std::string& identifier, double percent);

    // The centre's own views. The recording centre has no signed-in player:
    // it answers with the "Connect Error" alert and remembers what was asked.
    virtual void showAchievements();
    virtual void showLeaderboard(const std::string& category);
    // Takes the centre's view off the screen, if one is shown.
    virtual void dismiss() { }

    // What the recording centre was given.
    const std::vector<std::pair<std::string, int>>& scores() const { return m_scores; }
    const std::map<std::string, double>& achievements() const { return m_achievements; }
    // The views asked for: "achievements" or the leaderboard's category.
    const std::vector<std::string>& viewsAsked() const { return m_viewsAsked; }
    void clear();

protected:
    // What a player who is not signed in gets for the centre's views.
    static void showConnectError();

private:
    std::vector<std::pair<std::string, int>> m_scores;
    std::map<std::string, double> m_achievements;
    std::vector<std::string> m_viewsAsked;
};

} // namespace wrapper
