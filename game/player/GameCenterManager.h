// The game's road to the leaderboards and achievements of the local game
// centre. The shell installs the real centre at start-up; until then a
// recording one keeps what was posted in memory.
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
    virtual void reportScore(int value, const std::string& category);
    // Reports progress; progress already reported is not sent again.
    virtual void reportAchievement(const std::string& identifier, double percent);

    // What the recording centre was given.
    const std::vector<std::pair<std::string, int>>& scores() const { return m_scores; }
    const std::map<std::string, double>& achievements() const { return m_achievements; }
    void clear();

private:
    std::vector<std::pair<std::string, int>> m_scores;
    std::map<std::string, double> m_achievements;
};

} // namespace wrapper
