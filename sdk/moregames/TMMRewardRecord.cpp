/*
 * Joins a record's fields into comma-separated text and stores the decimal hash of that text as
 * its sign.
 */
#include "sdk/moregames/TMMRewardRecord.h"

#include "sdk/moregames/TMMUtil.h"

std::string TMMRewardRecord::signedText() const
{
    return appid + "," + std::to_string(rewardcount) + "," + (rewarded ? "1" : "0") + "," + (synchronized ? "1" : "0");
}

void TMMRewardRecord::generateSign() { sign = std::to_string(TMMUtil::sign(signedText())); }
