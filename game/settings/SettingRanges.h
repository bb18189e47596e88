// What the numbers of some settings count or choose among. Play, the player
// and the screens act on them and the settings hold stored values to them
// (SettingBounds), so they live here, below all of them.
#pragma once

namespace SettingRanges {

// The most of any count the game keeps (CountLimits holds its counts to it).
constexpr int kMaxCount = 999'999'999;
// The jackpot's experience counter ("JackPotExperienceCount") is kept up to
// this.
constexpr int kJackpotExperienceMax = 490000;

// The stages are 1 to this ("UserPreviousPlayedStage").
constexpr int kStageCount = 3;
// The special-cannon teaching's steps ("KSpecialCannonTeaching"): above the
// last one the teaching is over.
constexpr int kTeachingDone = 16;
// The weapon levels of the two special weapons ("CurrentSpecialWeaponSelected").
constexpr int kLaserLevel = 8;
constexpr int kStormLevel = 9;
// The Weibo share texts ("WeiBoAdd" picks one).
constexpr int kWeiboTextCount = 5;

} // namespace SettingRanges
