// What the local Game Center keeps between runs, in "GameCenter.sqlite" of
// the Library folder: each player's best score per leaderboard category and
// each player's progress per achievement. Progress only rises and a score
// only replaces a lower one, in the store itself, so no caller can lower
// what another recorded.
//
// The store opens on first use; a corrupt file is moved aside by the record
// store and an empty one takes its place. When it cannot be opened at all
// the calls fail (one line on the log each time it is tried) and nothing is
// kept.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine2d/platform/RecordStore.h"

class GameCenterStore {
public:
    struct Score {
        std::string player;
        int64_t value = 0;
    };

    // Opens the file at the path (made when missing) on first use.
    explicit GameCenterStore(std::string path);

    // The store in the Library folder.
    static std::string defaultPath();

    // False when the store could not be opened or written.
    bool reportScore(const std::string& category, const std::string& player, int64_t value);
    // Percent is clamped to 0..100; NaN is refused.
    bool reportAchievement(const std::string& player, const std::string& identifier, double percent);

    // The category's scores, best first (ties by name); empty on failure.
    std::vector<Score> scores(const std::string& category, int limit);
    // The categories that hold scores, in name order.
    std::vector<std::string> categories();
    // The player's achievements by identifier; false when the store
    // could not be read.
    bool achievements(const std::string& player, std::map<std::string, double>& progress);

private:
    bool ready();
    static bool prepare(RecordStore& store);

    std::string m_path;
    RecordStore m_store;
};
