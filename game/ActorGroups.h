// The scene's actor groups: each actor joins one when it is made, and play
// asks the scene for the actors of a group by these names.
#pragma once

namespace ActorGroups {

constexpr const char* kFish = "GroupFishActor";
constexpr const char* kStarfish = "GroupStarfishActor";
constexpr const char* kHeroBullet = "GroupHeroBullet";
constexpr const char* kFishNet = "GroupFishNetActor";
constexpr const char* kGoldPrize = "GroupGoldPrizeActor";
constexpr const char* kBigGoldPrize = "GroupBigGoldPrizeActor";
constexpr const char* kChest = "GroupChestActor";
constexpr const char* kMaxChest = "GroupMAXChestActor";

} // namespace ActorGroups
