// One install reward: pending (neither flag), paid (rewarded) or settled
// (both). Its sign is the keyless hash of its fields, so a record altered in
// the store without a new hash is never sent and never changes.
#pragma once

#include <cstdint>
#include <string>

class TMMRewardRecord {
public:
    // The advertised game.
    std::string appid;
    std::int64_t rewardcount = 0;
    bool rewarded = false;
    bool synchronized = false;
    // The decimal hash of "appid,rewardcount,rewarded,synchronized".
    std::string sign;

    // The text the hash covers.
    std::string signedText() const;
    // Writes the hash of the current fields into sign.
    void generateSign();

private:
    friend class TMMDataFetcher;
    std::int64_t m_rowId = 0;
};
