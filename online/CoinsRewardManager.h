// Coins (or laser shots) granted from outside play: a reward reply, the offer
// wall, the account screens, an install reward. A grant credits the main
// player, saves the player record, shows a one-button alert with the caller's
// title and message and plays the net sound. Nothing happens for an amount
// below 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CoinsRewardManager {
public:
    // No reward from a server (an ad-watch reward, a redeemed code) pays more.
    static constexpr int kMaxRewardAmount = 100000;

    // True when the coins were credited.
    static bool rewardCoins(int amount, const std::string& title, const std::string& message);
    // Whether a grant now is saved with the player's record, so that it
    // outlives this run: not before the record is saved at all.
    static bool grantsAreKept();
    // Laser shots, announced as the coins are.
    static void rewardLasers(int amount, const std::string& title, const std::string& message);
    // A grant worded as a reward for watching or doing what an ad asked
    // ("Reward Coins From Ad").
    static bool rewardCoinsFromAd(int amount);

    // A server's amount text: plain decimal digits worth 0 to
    // kMaxRewardAmount; nothing for any other text (a sign, an exponent, a
    // blank, a larger number).
    static std::optional<int> rewardAmountFromText(std::string_view text);

    CoinsRewardManager() = delete;

private:
    static void announceGrant(const std::string& title, const std::string& message);
};
