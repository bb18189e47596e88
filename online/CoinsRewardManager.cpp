#include "online/CoinsRewardManager.h"

#include "audio/SimpleAudioEngine.h"
#include "game/player/PlayerActor.h"
#include "game/ports/ShellPort.h"

void CoinsRewardManager::rewardCoins(int amount, const std::string& title, const std::string& message)
{
    if (amount < 1) {
        return;
    }
    // A grant counts in the credited coins, raises the highest money and
    // saves the record at once.
    if (PlayerActor::sharedPlayerActor()->changeCoins(PlayerActorBase::CoinSource::Grant, amount) == 0) {
        return;
    }
    ShellPort& shell = ShellPort::shared();
    shell.showAlert(title, message, shell.getLocalizedString("OK"));
    engine2d::SimpleAudioEngine::sharedEngine()->playEffect("bgm_net.mp3");
}
