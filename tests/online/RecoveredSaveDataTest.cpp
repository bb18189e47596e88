// Recovered save data carries counts of any size: they are held to what the
// game holds as they are read, so play adding to them never overflows.
#include "online/account/TMUserDataController.h"

#include "analytics/CGameDataManager.h"
#include "game/player/CountLimits.h"
#include "game/settings/SettingsAPI.h"
#include "tests/game/player/PlayerFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <json/writer.h>

#include <string>

namespace {

using velorin_test::PlayerTest;

// Save data whose every count entry is the given text.
Json::Value saveDataWithCounts(const std::string& count)
{
    Json::Value data(Json::objectValue);
    data["1"] = "3600.000000";
    data["7"] = "0";
    for (int key : { 2, 3, 4, 5, 6, 9, 10, 11, 12, 13 }) {
        data[std::to_string(key)] = count;
    }
    for (const char* stage : { "1", "1", "0" }) {
        data["8"].append(stage);
    }
    return data;
}

std::string encipher(const Json::Value& data)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string text;
    const std::string plain = Json::writeString(writer, data);
    EXPECT_TRUE(CGameDataManager().Crypt(plain.c_str(), text, CGameDataManager::kEncipher, nullptr));
    return text;
}

class RecoveredSaveData : public PlayerTest { };

TEST_F(RecoveredSaveData, CountsAreHeldToWhatTheGameHolds)
{
    constexpr int kMax = CountLimits::kMaxCount;
    struct Case {
        const char* count;
        int applied; // -1: the entries are left as they were
    } cases[] = {
        { "2147483647", kMax },
        { "1e300", kMax },
        { "999999999", kMax },
        { "4200", 4200 },
        { "-5", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PlayerActorBase* player = playingPlayer();
        player->money() = 100;
        player->laserCharge() = 0;
        player->setExperience(1);
        player->setStrengthenNum(2);
        player->setToxicFogNum(3);
        player->setGemNum(4);
        player->setLaserNum(5);
        setIntegerSetting("k_supperWeaponNum", 2);
        const Json::Value slot(encipher(saveDataWithCounts(c.count)));
        ASSERT_TRUE(TMUserDataController::sharedController()->parseUserData(slot));
        const auto expect = [&c](int before) { return c.applied < 0 ? before : c.applied; };
        EXPECT_EQ(player->money().intValue(), expect(100));
        EXPECT_EQ(player->getExperience(), expect(1));
        EXPECT_EQ(player->laserCharge().intValue(), expect(0));
        EXPECT_EQ(player->strengthenShells().intValue(), expect(2));
        EXPECT_EQ(player->toxicFogShells().intValue(), expect(3));
        EXPECT_EQ(player->gems().intValue(), expect(4));
        EXPECT_EQ(getIntegerSetting("LaserNum", -1), expect(5));
        // The storage has three places: more reads as full.
        EXPECT_EQ(getIntegerSetting("k_supperWeaponNum", -1), std::min(3, expect(2)));

        // Entering a stage teaches the special shells with five of them.
        player->addStrengthen(5);
        EXPECT_LE(player->strengthenShells().intValue(), kMax);
        PlayerActorBase::purgeSharedPlayers();
    }
}

} // namespace
