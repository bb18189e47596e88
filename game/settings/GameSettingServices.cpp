/*
 * Holds two replaceable function-pointer hooks in file-local globals that start as do-nothing
 * defaults. Each setter swaps in a new hook and returns the old one, and the two callers invoke
 * whichever hook is current.
 */
#include "game/settings/GameSettingServices.h"

namespace GameSettingServices {

namespace {

    void noRequest() { }

    ChestRewardTable noTable() { return {}; }

    RemoteConfigRequest g_request = noRequest;
    ChestRewardLoader g_loader = noTable;

} // namespace

RemoteConfigRequest setRemoteConfigRequest(RemoteConfigRequest request)
{
    RemoteConfigRequest previous = g_request;
    // A null hook is replaced by the default, so the callers below never call through null.
    g_request = request ? request : noRequest;
    return previous;
}

ChestRewardLoader setChestRewardLoader(ChestRewardLoader loader)
{
    ChestRewardLoader previous = g_loader;
    g_loader = loader ? loader : noTable;
    return previous;
}

void requestGameConfig() { g_request(); }

ChestRewardTable loadChestFishNum() { return g_loader(); }

} // namespace GameSettingServices
