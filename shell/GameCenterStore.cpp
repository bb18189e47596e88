/*
 * Keeps Game Center scores and achievement progress in a record store that is opened lazily by
 * `ready()` on each call until it succeeds. Setup creates one table per kind, keyed so each player
 * has one score per category and one progress value per achievement. Writes are upserts that
 * replace a value only with a larger one. Reads bind named parameters, step through the rows and
 * return empty results when the store is not open.
 */
#include "shell/GameCenterStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/Report.h"

using engine2d::report;

GameCenterStore::GameCenterStore(std::string path)
    : m_path(std::move(path))
{
}

std::string GameCenterStore::defaultPath() { return engine2d::AppFolders::library() + "/GameCenter.sqlite"; }

// Passed to `open` as setup; `IF NOT EXISTS` makes each later open harmless, and the primary keys
// are what the upserts below conflict on.
bool GameCenterStore::prepare(RecordStore& store)
{
    return store.execute("CREATE TABLE IF NOT EXISTS scores (category TEXT NOT NULL, player TEXT NOT NULL, "
                         "value INTEGER NOT NULL, PRIMARY KEY (category, player))")
        && store.execute("CREATE TABLE IF NOT EXISTS achievements (player TEXT NOT NULL, identifier TEXT NOT "
                         "NULL, percent REAL NOT NULL, PRIMARY KEY (player, identifier))");
}

// Opening is tried again on each call until it succeeds. Any result other than `Opened` gives
// false, but only `Failed` is logged.
bool GameCenterStore::ready()
{
    if (m_store.isOpen()) {
        return true;
    }
    const RecordStore::OpenResult result = m_store.open(m_path, prepare);
    if (result == RecordStore::OpenResult::Failed) {
        report("the Game Center store %s cannot be opened (%s); nothing is kept", m_path.c_str(),
            m_store.lastError().c_str());
    }
    return result == RecordStore::OpenResult::Opened;
}

bool GameCenterStore::reportScore(const std::string& category, const std::string& player, int64_t value)
{
    if (!ready()) {
        return false;
    }
    // If a score of 500 is stored, reporting 300 or 500 leaves it as it is, and the call still
    // returns whatever `run()` returns.
    RecordStore::Statement insert = m_store.prepare(
        "INSERT INTO scores (category, player, value) VALUES (:category, :player, :value) "
        "ON CONFLICT (category, player) DO UPDATE SET value = excluded.value WHERE excluded.value > value");
    insert.bind("category", category).bind("player", player).bind("value", value);
    // A failed statement has said why on the log.
    return insert.run();
}

bool GameCenterStore::reportAchievement(const std::string& player, const std::string& identifier, double percent)
{
    // This check comes before the clamp because `std::clamp` lets NaN through unchanged, which
    // would be stored.
    if (std::isnan(percent)) {
        report("achievement %s: progress is not a number; not kept", identifier.c_str());
        return false;
    }
    if (!ready()) {
        return false;
    }
    RecordStore::Statement insert = m_store.prepare(
        "INSERT INTO achievements (player, identifier, percent) VALUES (:player, :identifier, :percent) "
        "ON CONFLICT (player, identifier) DO UPDATE SET percent = excluded.percent "
        "WHERE excluded.percent > percent");
    // Out-of-range values are pinned to the ends, so 150 is stored as 100 and -5 as 0.
    insert.bind("player", player).bind("identifier", identifier).bind("percent", std::clamp(percent, 0.0, 100.0));
    return insert.run();
}

std::vector<GameCenterStore::Score> GameCenterStore::scores(const std::string& category, int limit)
{
    std::vector<Score> rows;
    if (!ready()) {
        return rows;
    }
    RecordStore::Statement query = m_store.prepare("SELECT player, value FROM scores WHERE category = :category "
                                                   "ORDER BY value DESC, player ASC LIMIT :limit");
    query.bind("category", category).bind("limit", static_cast<int64_t>(limit));
    while (query.step()) {
        rows.push_back({ query.textAt("player"), query.integerAt("value") });
    }
    return rows;
}

std::vector<std::string> GameCenterStore::categories()
{
    std::vector<std::string> names;
    if (!ready()) {
        return names;
    }
    RecordStore::Statement query = m_store.prepare("SELECT DISTINCT category FROM scores ORDER BY category");
    while (query.step()) {
        names.push_back(query.textAt("category"));
    }
    return names;
}

bool GameCenterStore::achievements(const std::string& player, std::map<std::string, double>& progress)
{
    if (!ready()) {
        return false;
    }
    RecordStore::Statement query
        = m_store.prepare("SELECT identifier, percent FROM achievements WHERE player = :player");
    query.bind("player", player);
    // The map is cleared first so entries from an earlier call do not linger. If the read fails,
    // it may hold only the rows read before the failure, and `ok()` then reports false.
    progress.clear();
    while (query.step()) {
        progress[query.textAt("identifier")] = query.realAt("percent");
    }
    return query.ok();
}
