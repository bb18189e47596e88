/*
 * Keeps the pending ad rewards as a one-line JSON array in the settings and pays them when the
 * server confirms them. Every read parses the stored text again, and every change rewrites and
 * synchronizes it, so nothing is cached. The handler member sends the confirmation with this
 * manager as its delegate. The reply's records are kept when their "sign" matches and their id is
 * pending; they are summed under the grant cap, granted once, and only the paid ones are deleted.
 * Each signature check compares the decimal text of FRSign::sign with a stored text.
 */
#include "online/FlurryRewardManager.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/Report.h"
#include "game/settings/SettingsAPI.h"
#include "online/CoinsRewardManager.h"
#include "services/FRSign.h"

#include <json/writer.h>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kRecordKeys[] = { "reward_id", "time_stamp", "reward_amount", "sign" };

} // namespace

FlurryRewardManager::FlurryRewardManager()
    : m_flurryRewardHandler(this, 0)
{
}

FlurryRewardManager* FlurryRewardManager::sharedManager()
{
    // Never destroyed: a confirmation under way at exit must not outlive
    // the HTTP client, which static destruction may take first.
    static FlurryRewardManager* manager = new FlurryRewardManager();
    return manager;
}

// Signs the fixed text "200,30". validateFlurryAwardSetting rebuilds that text from the two
// constants, so it holds only while they are 200 and 30.
std::string FlurryRewardManager::awardSignature() { return std::to_string(FRSign::sign("200,30")); }

bool FlurryRewardManager::validateFlurryAwardSetting()
{
    const std::string amounts = std::to_string(kCircleAwardAmount) + "," + std::to_string(kClipsAwardAmount);
    return std::to_string(FRSign::sign(amounts)) == awardSignature();
}

bool FlurryRewardManager::saveFlurryAwardAmountSetting(const Json::Value& settings)
{
    if (!settings.isObject()) {
        engine2d::report("ad rewards: the award settings are no object; ignored");
        return false;
    }
    // Every key must hold a JSON string: a numeric amount such as 200 fails. The first key that
    // fails ends the check with a report.
    for (const char* key :
        { "device", "appname", "version", "time_stamp", "FlurryCircleAwardAmount", "FlurryClicpsAwardAmount", "sign" }) {
        if (!objectIsString(settings[key])) {
            engine2d::report("ad rewards: the award settings lack the text \"%s\"; ignored", key);
            return false;
        }
    }
    const std::string circle = std::to_string(kCircleAwardAmount);
    const std::string clips = std::to_string(kClipsAwardAmount);
    // The fixed amounts are signed rather than the settings' texts; the check below requires the
    // two to be equal anyway. Example: "d", "a", "1", "5" give "d,a,1,5,200,30".
    const std::string signedText = settings["device"].asString() + "," + settings["appname"].asString() + ","
        + settings["version"].asString() + "," + settings["time_stamp"].asString() + "," + circle + "," + clips;
    if (settings["FlurryCircleAwardAmount"].asString() != circle || settings["FlurryClicpsAwardAmount"].asString() != clips
        || settings["sign"].asString() != std::to_string(FRSign::sign(signedText))) {
        engine2d::report("ad rewards: the award settings do not carry the fixed amounts' signature; ignored");
        return false;
    }
    return true;
}

void FlurryRewardManager::fetchRewards() { m_flurryRewardHandler.fetchRewards(); }

Json::Value FlurryRewardManager::pendingRewards() const
{
    const std::string text = readStringSetting(kPendingKey);
    Json::Value records(Json::arrayValue);
    if (text.empty()) {
        return records;
    }
    Json::Value stored;
    // A stored text that is not an array also counts as empty, so the next saveReward stores a
    // list holding only its record.
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, stored, kPendingKey) || !stored.isArray()) {
        engine2d::report("ad rewards: the pending rewards cannot be read; none are pending");
        return records;
    }
    return stored;
}

void FlurryRewardManager::storePending(const Json::Value& records)
{
    Json::StreamWriterBuilder writer;
    // Empty indentation writes the whole list on one line. Synchronizing after each write stores
    // every change at once.
    writer["indentation"] = "";
    setStringSetting(kPendingKey, Json::writeString(writer, records));
    synchronizeSettings();
}

void FlurryRewardManager::saveReward(const Json::Value& record)
{
    // No check for duplicates: saving a record whose id is already pending appends a second entry,
    // and deleteReward removes one entry per call.
    if (!record.isObject()) {
        return;
    }
    Json::Value records = pendingRewards();
    records.append(record);
    storePending(records);
}

std::optional<Json::Value> FlurryRewardManager::getRewardById(const std::string& rewardId) const
{
    for (const Json::Value& record : pendingRewards()) {
        // The first match wins; entries that are not objects, or whose id is not a string, are
        // skipped.
        if (record.isObject() && record["reward_id"].isString() && record["reward_id"].asString() == rewardId) {
            return record;
        }
    }
    return std::nullopt;
}

void FlurryRewardManager::deleteReward(const Json::Value& record)
{
    if (!record.isObject() || !record["reward_id"].isString()) {
        return;
    }
    const std::string rewardId = record["reward_id"].asString();
    const Json::Value records = pendingRewards();
    Json::Value kept(Json::arrayValue);
    bool deleted = false;
    // Only the first match is removed, and nothing is written when there is no match.
    for (const Json::Value& pending : records) {
        if (!deleted && pending.isObject() && pending["reward_id"].isString()
            && pending["reward_id"].asString() == rewardId) {
            deleted = true;
        } else {
            kept.append(pending);
        }
    }
    if (deleted) {
        storePending(kept);
    }
}

bool FlurryRewardManager::validateReward(const Json::Value& record) const
{
    if (!record.isObject()) {
        return false;
    }
    // All four keys must be strings; a numeric "reward_amount" makes the record invalid.
    for (const char* key : kRecordKeys) {
        if (!objectIsString(record[key])) {
            return false;
        }
    }
    // Example: id "r1", time stamp "9", amount "5" are signed as "r1,9,5". The record must also
    // still be pending.
    const std::string signedText = record["reward_id"].asString() + "," + record["time_stamp"].asString() + ","
        + record["reward_amount"].asString();
    return record["sign"].asString() == std::to_string(FRSign::sign(signedText))
        && getRewardById(record["reward_id"].asString()).has_value();
}

std::optional<Json::Value> FlurryRewardManager::validateRewards(const Json::Value& records) const
{
    // An empty array gives nothing. A non-empty array with no valid record gives an empty array,
    // which pays nothing.
    if (!records.isArray() || records.empty()) {
        return std::nullopt;
    }
    Json::Value valid(Json::arrayValue);
    for (const Json::Value& record : records) {
        if (validateReward(record)) {
            valid.append(record);
        }
    }
    return valid;
}

int FlurryRewardManager::amountOf(const Json::Value& record)
{
    // The null value stands in for a non-object, so no key is read from a value that is not an
    // object. Text that rewardAmountFromText rejects counts as 0.
    const Json::Value& amount = record.isObject() ? record["reward_amount"] : Json::Value::nullSingleton();
    if (!amount.isString()) {
        return 0;
    }
    return CoinsRewardManager::rewardAmountFromText(amount.asString()).value_or(0);
}

void FlurryRewardManager::fetchResponseSuccessWithData(const Json::Value& data, int /*requestTag*/)
{
    const std::optional<Json::Value> valid = validateRewards(data);
    if (!valid) {
        return;
    }
    // Valid records are a subset of the data, so the subtraction cannot wrap.
    const std::size_t refused = data.size() - valid->size();
    if (refused > 0) {
        engine2d::report("ad rewards: %zu record(s) of the server's reply pay nothing (bad sign, wrong kind or "
                         "no pending reward)",
            refused);
    }
    // One grant pays the confirmed rewards up to the most a grant may pay;
    // those beyond it stay pending and are paid by a later confirmation.
    long long sum = 0;
    std::size_t held = 0;
    std::vector<Json::Value> paying;
    for (const Json::Value& record : *valid) {
        const std::string rewardId = record["reward_id"].asString();
        // A record the reply repeats finds its pending reward already taken.
        const bool taken = std::any_of(paying.begin(), paying.end(),
            [&](const Json::Value& other) { return other["reward_id"].asString() == rewardId; });
        // The pending list is read again for each record, because deleteReward in this loop may
        // already have removed a reward.
        if (taken || !getRewardById(rewardId)) {
            continue;
        }
        const int amount = amountOf(record);
        // The cap is applied greedily in reply order. Were the cap 100, amounts 60, 50 and 30
        // would pay 60 and 30 (sum 90) and hold 50, because a smaller later amount may still fit.
        if (amount < 1) {
            // Worth nothing now or ever: it is settled.
            deleteReward(record);
        } else if (sum + amount > kMaxRewardAmount) {
            ++held;
        } else {
            sum += amount;
            paying.push_back(record);
        }
    }
    if (held > 0) {
        engine2d::CCLog("ad rewards: %zu confirmed reward(s) wait for the next confirmation", held);
    }
    // Deleting only after the grant succeeds means a refused grant leaves every paying reward
    // pending. Zero-amount records were already deleted. The sum never exceeds the cap, so the
    // cast to int keeps its value.
    if (sum < 1 || !CoinsRewardManager::rewardCoinsFromAd(static_cast<int>(sum))) {
        return;
    }
    for (const Json::Value& record : paying) {
        deleteReward(record);
    }
}

// Errors change nothing: the pending rewards stay for the next fetchRewards.
void FlurryRewardManager::fetchResponseError(int /*code*/, const std::string& /*description*/, int /*requestTag*/)
{
}
