#include "game/settings/SettingBounds.h"

#include "engine2d/platform/Report.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/GamePreferenceBaseObjc.h"
#include "game/ui/ShellBridges.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/weapons/WeaponManagerBase.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using Bound = SettingBounds::Bound;
using Hold = SettingBounds::Hold;

constexpr int kMax = CountLimits::kMaxCount;
// The super-weapon storage has three places.
constexpr int kStoredSuperWeapons = 3;
// The laser's states while it rises from the stock: none, armed, rising,
// fired.
constexpr int kLastLaserState = 3;

constexpr Bound kBounds[] = {
    // The item stocks and the legacy gem count they migrate from.
    { "GemAllNum", Hold::ToEnds, 0, kMax },
    { "GemNum", Hold::ToEnds, 0, kMax },
    { "StrengThenNum", Hold::ToEnds, 0, kMax },
    { "ToxicFogNum", Hold::ToEnds, 0, kMax },
    { "LaserNum", Hold::ToEnds, 0, kMax },
    // Laser charges: the one set aside while the laser is up and the stored
    // super weapons' total.
    { "OldLaserNum", Hold::ToEnds, 0, kMax },
    { "k_supperWeaponTotalSave", Hold::ToEnds, 0, kMax },
    { "k_supperWeaponSaveNormal", Hold::ToEnds, 0, kMax },
    { "k_supperWeaponNum", Hold::ToEnds, 0, kStoredSuperWeapons },
    // Tallies.
    { "KToxicFogShootNum", Hold::ToEnds, 0, kMax },
    { "KStartSceneCount", Hold::ToEnds, 0, kMax },
    { "PurchasedCoins", Hold::ToEnds, 0, kMax },
    { "startupCount", Hold::ToEnds, 0, kMax },
    { "GemAppearanceNumber", Hold::ToEnds, 0, kMax },
    { "GoldenTroutNumber", Hold::ToEnds, 0, kMax },
    { "JackPotExperienceCount", Hold::ToEnds, 0, PlayerActorBase::kJackpotExperienceMax },
    // Seconds left on the special fish's clocks.
    { "GemRemainingTime", Hold::ToEnds, 0, kMax },
    { "GoldenTroutRemainingTime", Hold::ToEnds, 0, kMax },
    // The last purchase: its coins and its price in US cents.
    { "CurClickCoinsTpye", Hold::ToEnds, 0, kMax },
    { "GoodPriceUSA", Hold::ToEnds, 0, kMax },
    // The special-shell teaching: above its last step it is over.
    { "KSpecialCannonTeaching", Hold::ToEnds, 0, GameSceneBase::kTeachingDone },
    // Choices.
    { "UserPreviousPlayedStage", Hold::ToDefault, 1, StageSelectLayerBase::kStageCount },
    { "UseLaser", Hold::ToDefault, 0, kLastLaserState },
    { "CurrentSpecialWeaponSelected", Hold::ToDefault, WeaponManagerBase::kLaserLevel,
        WeaponManagerBase::kStormLevel },
    { "currentMusicPlayType", Hold::ToDefault, GamePreferenceBaseObjc::kDefaultMusic,
        GamePreferenceBaseObjc::kUserMusic },
    { "WeiBoAdd", Hold::ToDefault, 0, ShellBridges::kWeiboTextCount - 1 },
};

// Keys whose held value has been said this run: a value read every frame is
// said once.
bool firstSaying(std::string_view key)
{
    static std::set<std::string, std::less<>> said;
    return said.emplace(key).second;
}

} // namespace

std::span<const Bound> SettingBounds::all() { return kBounds; }

const Bound* SettingBounds::of(std::string_view key)
{
    const auto found = std::find_if(std::begin(kBounds), std::end(kBounds), [key](const Bound& bound) {
        return bound.key == key;
    });
    return found == std::end(kBounds) ? nullptr : found;
}

int SettingBounds::held(std::string_view key, int stored, int defaultValue)
{
    const Bound* bound = of(key);
    if (!bound || (stored >= bound->lowest && stored <= bound->highest)) {
        return stored;
    }
    const int value = bound->hold == Hold::ToEnds ? std::clamp(stored, bound->lowest, bound->highest) : defaultValue;
    if (firstSaying(key)) {
        engine2d::report("settings: a stored %.*s of %d is not %d to %d; %d is used", static_cast<int>(key.size()),
            key.data(), stored, bound->lowest, bound->highest, value);
    }
    return value;
}
