#include "game/settings/SettingBounds.h"

#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"
#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/settings/SettingRanges.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>

namespace {

using Bound = SettingBounds::Bound;
using Hold = SettingBounds::Hold;

constexpr int kMax = SettingRanges::kMaxCount;
// The super-weapon storage has three places.
constexpr int kStoredSuperWeapons = 3;
// The laser's states while it rises from the stock: none, armed, rising,
// fired.
constexpr int kLastLaserState = 3;

constexpr Bound count(std::string_view key, int highest = kMax)
{
    return { key, Hold::ToEnds, 0, highest, 0 };
}

constexpr Bound choice(std::string_view key, int lowest, int highest, int fallback)
{
    return { key, Hold::ToFallback, lowest, highest, fallback };
}

constexpr Bound whole(std::string_view key) { return { key, Hold::Whole, INT_MIN, INT_MAX, 0 }; }

constexpr Bound kBounds[] = {
    // The item stocks and the legacy gem count they migrate from.
    count("GemAllNum"),
    count("GemNum"),
    count("StrengThenNum"),
    count("ToxicFogNum"),
    count("LaserNum"),
    // Laser charges: the one set aside while the laser is up and the stored
    // super weapons' total.
    count("OldLaserNum"),
    count("k_supperWeaponTotalSave"),
    count("k_supperWeaponSaveNormal"),
    count("k_supperWeaponNum", kStoredSuperWeapons),
    // Tallies.
    count("KToxicFogShootNum"),
    count("KStartSceneCount"),
    count("PurchasedCoins"),
    count("startupCount"),
    count("SessionTime"),
    count("GemAppearanceNumber"),
    count("GoldenTroutNumber"),
    count("JackPotExperienceCount", SettingRanges::kJackpotExperienceMax),
    // Seconds left on the special fish's clocks.
    count("GemRemainingTime"),
    count("GoldenTroutRemainingTime"),
    // The last purchase: its coins and its price in US cents.
    count("CurClickCoinsTpye"),
    count("GoodPriceUSA"),
    // The special-shell teaching: above its last step it is over.
    count("KSpecialCannonTeaching", SettingRanges::kTeachingDone),
    // Choices: a bad stage starts the first, a bad laser state is none, a
    // bad weapon is the laser (the one the score bar selects), a bad kind of
    // music is the game's own, a bad text index the first text.
    choice("UserPreviousPlayedStage", 1, SettingRanges::kStageCount, 1),
    choice("UseLaser", 0, kLastLaserState, 0),
    choice("CurrentSpecialWeaponSelected", SettingRanges::kLaserLevel, SettingRanges::kStormLevel,
        SettingRanges::kLaserLevel),
    choice("currentMusicPlayType", GamePreferenceBaseObjc::kDefaultMusic, GamePreferenceBaseObjc::kUserMusic,
        GamePreferenceBaseObjc::kDefaultMusic),
    choice("WeiBoAdd", 0, SettingRanges::kWeiboTextCount - 1, 0),
    // Compared or stored whole: the notice versions, the purchase time, the
    // special fish's day stamps, the daily reward's last settled prize id,
    // the gem migration's mark, the offer wall's state, the day of the last
    // push-token report and the Weibo session's end (a text of seconds,
    // read as a number only where it is compared with the clock).
    whole("NOTICE_VERSION"),
    whole("LOOK_VERSION"),
    whole("CurClickBuyTime"),
    whole("GemTheCurrentTime"),
    whole("GoldenTroutCurrentTime"),
    whole("DRSettledPrize"),
    whole("GnumUpdate"),
    whole("kUserDefaultKeyAdsPlateform"),
    whole("UpdateDeviceTokenDate"),
    whole("expiration_Date"),
};

static_assert(std::all_of(std::begin(kBounds), std::end(kBounds),
                  [](const Bound& bound) {
                      return bound.hold != Hold::ToFallback
                          || (bound.fallback >= bound.lowest && bound.fallback <= bound.highest);
                  }),
    "a choice falls back inside its own range");

// The keys whose held value was said since the settings file was last read.
std::set<std::string, std::less<>>& saidKeys()
{
    static uint64_t reading = 0;
    static std::set<std::string, std::less<>> said;
    const uint64_t current = engine2d::UserDefaults::standardUserDefaults().serial();
    if (current != reading) {
        reading = current;
        said.clear();
    }
    return said;
}

} // namespace

std::span<const Bound> SettingBounds::all() { return kBounds; }

const Bound* SettingBounds::of(std::string_view key)
{
    const auto found = std::find_if(
        std::begin(kBounds), std::end(kBounds), [key](const Bound& bound) { return bound.key == key; });
    return found == std::end(kBounds) ? nullptr : found;
}

int SettingBounds::held(std::string_view key, int stored)
{
    const Bound* bound = of(key);
    if (!bound || (stored >= bound->lowest && stored <= bound->highest)) {
        return stored;
    }
    const int value
        = bound->hold == Hold::ToEnds ? std::clamp(stored, bound->lowest, bound->highest) : bound->fallback;
    // A value read every frame is said once.
    if (saidKeys().emplace(key).second) {
        engine2d::report("settings: a stored %.*s of %d is not %d to %d; %d is used",
            static_cast<int>(key.size()), key.data(), stored, bound->lowest, bound->highest, value);
    }
    return value;
}
