// What the game settings need from code built elsewhere, as hooks that the
// owners install at start-up: the request of the server's game configuration
// (online services) and the loader of the chest-fish reward table (fish
// world). Until installed, the request does nothing and the loader gives an
// empty table.
#pragma once

#include <string>
#include <vector>

struct ChestReward {
    int random = 0;
    int num = 0;
    int getRandom = 0;
    std::string type;
};

struct ChestFishEntry {
    int maximum = 0;
    std::vector<ChestReward> rewards;
};

using ChestRewardTable = std::vector<ChestFishEntry>;

namespace GameSettingServices {

using RemoteConfigRequest = void (*)();
using ChestRewardLoader = ChestRewardTable (*)();

// Each returns the hook it replaces; null restores the default.
RemoteConfigRequest setRemoteConfigRequest(RemoteConfigRequest request);
ChestRewardLoader setChestRewardLoader(ChestRewardLoader loader);

void requestGameConfig();
ChestRewardTable loadChestFishNum();

} // namespace GameSettingServices
