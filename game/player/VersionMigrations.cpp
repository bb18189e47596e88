/*
 * Runs the one-time settings migration at launch and keeps the stored game version current. The
 * title migration reads the stored version before recordGameVersion overwrites it, which is why
 * runVersionMigrations calls them in that order. The first-launch flag, set from outside, keeps
 * the migration from touching a new player.
 */
#include "game/player/VersionMigrations.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine2d/platform/Report.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"

namespace {

bool s_firstLaunch = false;

// The version the title migration upgrades from: anything older had no
// play-time titles.
constexpr const char* kTitledVersion = "1.7.7";

// The numbers of a version; none when it is empty or not digits and dots.
std::optional<std::vector<long>> versionParts(const std::string& version)
{
    // A leading, trailing or doubled dot would make an empty part, so such texts are not versions.
    if (version.empty() || version.front() == '.' || version.back() == '.'
        || version.find("..") != std::string::npos) {
        return std::nullopt;
    }
    std::vector<long> parts { 0 };
    for (char c : version) {
        if (c == '.') {
            parts.push_back(0);
        } else if (c >= '0' && c <= '9') {
            // A part too long to be a version number is not one.
            if (parts.back() > 100000000) {
                return std::nullopt;
            }
            parts.back() = parts.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

} // namespace

void setFirstLaunchFlag(bool first) { s_firstLaunch = first; }

bool isFirstLaunch() { return s_firstLaunch; }

int compareVersions(const std::string& a, const std::string& b)
{
    const auto left = versionParts(a), right = versionParts(b);
    if (!left || !right) {
        // A readable version ranks above an unreadable one, and two unreadable ones are equal:
        // compareVersions("", "1.7.7") is 0 - 1 = -1.
        return (left ? 1 : 0) - (right ? 1 : 0);
    }
    const size_t count = std::max(left->size(), right->size());
    for (size_t i = 0; i < count; ++i) {
        // A missing part counts as 0, so "1.7" equals "1.7.0", and "1.7.6" is below "1.7.7".
        const long x = i < left->size() ? (*left)[i] : 0;
        const long y = i < right->size() ? (*right)[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

void runVersionMigrations()
{
    migrateTitlePlayTime();
    recordGameVersion();
}

void migrateTitlePlayTime()
{
    const bool done = getBoolSetting("kGameInterfaceCompleted", false);
    const std::string stored = readStringSetting("kCurrentGameVersion");
    const bool cacheRemoved = getBoolSetting("1.7.6CacheRemoved", false);
    // Once marked done, the migration never runs again, whatever the stored version.
    if (done) {
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (cacheRemoved && compareVersions(stored, kTitledVersion) < 0 && !s_firstLaunch && player) {
        const float earned = static_cast<float>(player->getTitleByAchievements());
        // Play time only grows: a player whose time already covers the titles' total is left as
        // is, and the migration is still marked done.
        if (earned > player->getTotalGameTime()) {
            player->setGameTime(earned);
            if (!player->savePlayerRecord()) {
                // Unmarked, the migration runs again at the next launch.
                engine2d::report("the play time of the earned titles could not be saved; it is tried again");
                return;
            }
            setBoolSetting("kFishVersionIsTheLasted", true);
        }
    }
    setBoolSetting("kGameInterfaceCompleted", true);
    synchronizeSettings();
}

void recordGameVersion()
{
    const std::string stored = readStringSetting("kCurrentGameVersion");
    const std::string current = ShellPort::shared().getBundleVersionString();
    if (!stored.empty() && stored == current) {
        return;
    }
    setStringSetting("kCurrentGameVersion", current);
    // An unchanged version skips these writes; with no version stored before, the previous version
    // is recorded as "0".
    setStringSetting("kPreviousGameVersion", stored.empty() ? std::string("0") : stored);
    synchronizeSettings();
}
