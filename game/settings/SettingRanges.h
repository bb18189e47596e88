// What the numbers of some settings count or choose among. Play and the
// screens act on them and the settings hold stored values to them
// (SettingBounds), so they live here, below both.
#pragma once

namespace SettingRanges {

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
