// Ad-watch rewards: the fixed award amounts, and the rewards waiting for the
// game server's confirmation, kept as a list in the user defaults
// ("kFlurryReward"). A pending reward is paid, once, when the server's reply
// to the confirmation request holds a record of it with a valid signature;
// paying deletes it, and nothing else deletes a reward that is worth coins.
// Records without a pending twin, with a bad signature or with values of the
// wrong kind pay nothing.
#pragma once

#include "online/CoinsRewardManager.h"
#include "online/DataFetcherHandler.h"
#include "online/FlurryRewardHandler.h"

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>

class FlurryRewardManager : public DataFetchResponseDelegate {
public:
    static constexpr int kCircleAwardAmount = 200;
    static constexpr int kClipsAwardAmount = 30;
    static constexpr const char* kPendingKey = "kFlurryReward";
    // No ad-watch reward is larger; a record asking more pays nothing.
    static constexpr int kMaxRewardAmount = CoinsRewardManager::kMaxRewardAmount;

    static FlurryRewardManager* sharedManager();

    int getFlurryCircleAwardAmount() const { return kCircleAwardAmount; }
    int getFlurryClipsAwardAmount() const { return kClipsAwardAmount; }

    // The signature of the two award amounts joined with ",", as the game
    // server signs its award settings; the configuration's default "sign".
    static std::string awardSignature();
    // Whether the fixed amounts still carry the expected award signature.
    static bool validateFlurryAwardSetting();
    // Checks a server's award settings: an object with the texts "device",
    // "appname", "version", "time_stamp", "FlurryCircleAwardAmount",
    // "FlurryClicpsAwardAmount" and "sign", whose amounts are the fixed ones
    // and whose "sign" signs the first four with the two amounts, all joined
    // with ",". The amounts stay fixed, so nothing is stored; the answer
    // says whether the settings were accepted.
    static bool saveFlurryAwardAmountSetting(const Json::Value& settings);

    // Asks the game server to confirm the pending rewards.
    void fetchRewards();

    // A record is an object of four texts: "reward_id", "time_stamp",
    // "reward_amount" and "sign" (the signature of the first three joined
    // with ","). Saving appends it to the pending list; anything but an
    // object is ignored.
    void saveReward(const Json::Value& record);
    std::optional<Json::Value> getRewardById(const std::string& rewardId) const;
    // Removes the first pending record with the record's "reward_id".
    void deleteReward(const Json::Value& record);
    // The pending list; a stored list that cannot be read counts as empty.
    Json::Value pendingRewards() const;

    bool validateReward(const Json::Value& record) const;
    // The valid records of the array; nothing for anything but a non-empty array.
    std::optional<Json::Value> validateRewards(const Json::Value& records) const;
    // The record's amount: a plain decimal text from 0 to kMaxRewardAmount,
    // else 0.
    static int amountOf(const Json::Value& record);
    static bool objectIsString(const Json::Value& value) { return value.isString(); }

    // The server's confirmed records: all are checked, then the valid ones
    // paid together through the coin grant, as many as one grant may pay.
    // A pending reward is deleted once it is paid, or when its amount is
    // worth nothing; the others stay for the next confirmation.
    void fetchResponseSuccessWithData(const Json::Value& data, int requestTag) override;
    void fetchResponseError(int code, const std::string& description, int requestTag) override;

    FlurryRewardHandler& handler() { return m_flurryRewardHandler; }

private:
    FlurryRewardManager();
    void storePending(const Json::Value& records);

    FlurryRewardHandler m_flurryRewardHandler;
};
