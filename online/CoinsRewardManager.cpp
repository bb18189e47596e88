/*
 * Credits grants to the shared player actor and announces them. `rewardCoins` and `rewardLasers`
 * refuse amounts below 1, credit the player, then call `announceGrant` for the alert and sound.
 * `rewardCoinsFromAd` builds a localized message and goes through `rewardCoins`.
 * `rewardAmountFromText` checks a server's amount text before it becomes a number.
 */
#include "online/CoinsRewardManager.h"

#include "audio/SimpleAudioEngine.h"
#include "game/player/PlayerActor.h"
#include "game/ports/ShellPort.h"

#include <cstdio>
#include <cstdlib>

bool CoinsRewardManager::rewardCoins(int amount, const std::string& title, const std::string& message)
{
    if (amount < 1) {
        return false;
    }
    // A grant counts in the credited coins, raises the highest money and
    // saves the record at once.
    if (PlayerActor::sharedPlayerActor()->changeCoins(PlayerActorBase::CoinSource::Grant, amount) == 0) {
        // A zero result from `changeCoins` means nothing was credited, so no alert appears and
        // false is returned.
        return false;
    }
    announceGrant(title, message);
    return true;
}

void CoinsRewardManager::rewardLasers(int amount, const std::string& title, const std::string& message)
{
    if (amount < 1) {
        return;
    }
    // No credited result is checked for lasers, so the alert always follows an amount of 1 or
    // more.
    PlayerActor::sharedPlayerActor()->addLaserNum(amount);
    announceGrant(title, message);
}

void CoinsRewardManager::announceGrant(const std::string& title, const std::string& message)
{
    ShellPort& shell = ShellPort::shared();
    shell.showAlert(title, message, shell.getLocalizedString("OK"));
    engine2d::SimpleAudioEngine::sharedEngine()->playEffect("bgm_net.mp3");
}

bool CoinsRewardManager::grantsAreKept()
{
    const PlayerActor* player = PlayerActor::sharedPlayerActor();
    // Also false when there is no shared player.
    return player && player->keepsPlayerRecord();
}

bool CoinsRewardManager::rewardCoinsFromAd(int amount)
{
    if (amount < 1) {
        return false;
    }
    const std::string format = ShellPort::shared().localizedFormat("Reward Coins From Ad", "You got %d coins!");
    char message[256];
    // The amount fills the `%d`; with the fallback text, 250 gives "You got 250 coins!", shown
    // under an empty title.
    std::snprintf(message, sizeof message, format.c_str(), amount);
    return rewardCoins(amount, "", message);
}

std::optional<int> CoinsRewardManager::rewardAmountFromText(std::string_view text)
{
    // At most six digits: anything longer is far past the largest reward.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // Six digits at most means a value of 999999 at most, so `strtol` cannot overflow. For
    // example, "000050" gives 50 and "100001" fails the check below.
    const long value = std::strtol(std::string(text).c_str(), nullptr, 10);
    if (value > kMaxRewardAmount) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}
