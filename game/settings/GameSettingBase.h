// The game's balance numbers in one object: coin cap and refills, round and
// wave timing, the laser's energy unit, bullet ranges and speeds, fish scores
// and values, the percentage tables of the fish-value computation, the level
// factor, the values of the server's game configuration, the stage's CSV
// tables and the achievement and chest-fish lists.
//
// The base part starts with everything empty or zero; GameSetting fills in
// the built-in values. The vectors and matrices are read directly by index
// (fish kind 0-12, cannon-level index 0-6, cannon level for the bullet
// tables); everything else goes through the accessors.
#pragma once

#include <string>
#include <vector>

#include "game/settings/ChestRewardReader.h"

namespace engine2d {
class CCArray;
}

class GameSettingBase {
public:
    GameSettingBase();

    virtual int getFreeCoinsAdType() { return m_freeCoinsAdType; }
    virtual void setFreeCoinsAdType(int value) { m_freeCoinsAdType = value; }
    virtual int getLotterStatus() { return m_lotterStatus; }
    virtual void setLotterStatus(int value) { m_lotterStatus = value; }
    virtual int getUpdateDelay() { return m_updateDelay; }
    virtual void setUpdateDelay(int value) { m_updateDelay = value; }
    virtual std::string getCircleAwardAmount() { return m_circleAwardAmount; }
    virtual void setCircleAwardAmount(const std::string& value) { m_circleAwardAmount = value; }
    virtual std::string getClipsAwardAmount() { return m_clipsAwardAmount; }
    virtual void setClipsAwardAmount(const std::string& value) { m_clipsAwardAmount = value; }
    virtual std::string getSign() { return m_sign; }
    virtual void setSign(const std::string& value) { m_sign = value; }
    virtual int getEnableMessageCenter() { return m_enableMessageCenter; }
    virtual void setEnableMessageCenter(int value) { m_enableMessageCenter = value; }
    virtual std::string getOnLineVersion() { return m_onLineVersion; }
    virtual void setOnLineVersion(const std::string& value) { m_onLineVersion = value; }
    virtual int getAnalyticsBackgroundLifetime() { return m_analyticsBackgroundLifetime; }
    virtual void setAnalyticsBackgroundLifetime(int value) { m_analyticsBackgroundLifetime = value; }
    virtual int getElectricBusinessEnable() { return m_electricBusinessEnable; }
    virtual void setElectricBusinessEnable(int value) { m_electricBusinessEnable = value; }
    virtual bool getEnableUserCenter() { return m_enableUserCenter; }
    virtual void setEnableUserCenter(bool value) { m_enableUserCenter = value; }
    virtual std::string getQnaRedeemDisplayedCountrie() { return m_qnaRedeemDisplayedCountrie; }
    virtual void setQnaRedeemDisplayedCountrie(const std::string& value)
    {
        m_qnaRedeemDisplayedCountrie = value;
    }

    // Releases the held tables and lists.
    virtual ~GameSettingBase();
    GameSettingBase(const GameSettingBase&) = delete;
    GameSettingBase& operator=(const GameSettingBase&) = delete;

    virtual int getCoinCap() { return m_coinCap; }
    virtual int getReservedInt1() { return m_reservedInt1; }
    virtual int getReservedInt2() { return m_reservedInt2; }
    virtual float getRoundTime() { return m_roundTime; }
    virtual float getWaveInterval() { return m_waveInterval; }
    virtual float getReservedFactor() { return m_reservedFactor; }
    virtual float getFireInterval() { return m_fireInterval; }
    virtual void setFireInterval(float value) { m_fireInterval = value; }
    virtual bool isShopBusy() { return m_shopBusy; }
    virtual void setShopBusy(bool value) { m_shopBusy = value; }
    virtual float getDifficultyFactor() { return m_difficultyFactor; }
    virtual int getDifficultySpendThreshold() { return m_difficultySpendThreshold; }
    virtual int getLevelCounterThreshold() { return m_levelCounterThreshold; }
    virtual float getLevelFactor() { return m_levelFactor; }
    virtual int getReservedInt3() { return m_reservedInt3; }
    virtual float getOnlineRefillInterval() { return m_onlineRefillInterval; }
    virtual float getOfflineRefillPeriod() { return m_offlineRefillPeriod; }
    virtual int getRefillCoins() { return m_refillCoins; }
    virtual int getLaserEnergyUnit() { return m_laserEnergyUnit; }
    virtual int getCatchCounter() { return m_catchCounter; }
    virtual void setCatchCounter(int value) { m_catchCounter = value; }
    virtual int getTwoPlayerLayout() { return m_twoPlayerLayout; }
    // The rows of the stage's CSV tables (arrays of dictionaries of texts);
    // null before the first load.
    virtual engine2d::CCArray* getAttackTableRows() { return m_attackTableRows; }
    virtual engine2d::CCArray* getFishTableRows() { return m_fishTableRows; }
    virtual engine2d::CCArray* getIncentiveTableRows() { return m_incentiveTableRows; }
    // The track scale: the stage track files are scaled by it as they load.
    virtual float getScaleFactor() { return m_scaleFactor; }
    virtual void setScaleFactor(float value) { m_scaleFactor = value; }
    virtual std::vector<float> getFishExpectation() { return m_fishExpectation; }
    virtual void setFishExpectation(const std::vector<float>& values) { m_fishExpectation = values; }

    // Puts the built-in tables of a stage (1 to 3) in place; other stage
    // numbers change nothing.
    void loadStageTables(int stage);
    // Recomputes the level factor from the phase (1 to 30) and the stage mode.
    void updateLevelFactor(int level, int mode);
    // Recomputes the difficulty factor from the main player's return (the
    // catch score `gain`) on what the shots cost (`spend`) since the last
    // evaluation; mode 2 has its own curve. The caller starts both of the
    // player's counters afresh.
    void updateDifficultyFactor(int mode, int spend, int gain);
    // Read the stage's CSV tables named by the shared stage record. A table
    // that comes out empty is reported on standard error.
    void loadAttackTable();
    void loadFishTable();
    void loadIncentiveTable();
    // Starts the request of the server's game configuration.
    void requestRemoteConfig();

    std::vector<int> bulletRange; // by cannon level
    std::vector<int> bulletSpeed; // by cannon level
    std::vector<int> fishBaseValue; // by fish kind
    std::vector<int> levelPercentA; // by cannon-level index
    std::vector<int> levelPercentB; // by cannon-level index
    std::vector<int> levelPercentC; // by cannon-level index
    std::vector<int> kindPercent; // by fish kind
    std::vector<std::vector<int>> kindPartPercent; // fish kind, then hit part 0-4
    std::vector<int> fishScore; // by fish kind; index checked by its users
    std::vector<std::vector<int>> levelKindPercent; // cannon-level index, then fish kind
    engine2d::CCArray* achievementTable = nullptr; // "Achievement.plist", held
    engine2d::CCArray* chestFishTable = nullptr; // "ChestFish.plist", held
    ChestRewardTable chestRewardTable;

protected:
    int m_freeCoinsAdType = 0;
    int m_lotterStatus = 0;
    int m_updateDelay = 0;
    std::string m_circleAwardAmount;
    std::string m_clipsAwardAmount;
    std::string m_sign;
    int m_enableMessageCenter = 0;
    std::string m_onLineVersion;
    int m_analyticsBackgroundLifetime = 0;
    int m_electricBusinessEnable = 0;
    bool m_enableUserCenter = false;
    std::string m_qnaRedeemDisplayedCountrie;
    int m_coinCap = 0;
    int m_reservedInt1 = 0;
    int m_reservedInt2 = 0;
    float m_roundTime = 0;
    float m_waveInterval = 0;
    float m_reservedFactor = 0;
    float m_fireInterval = 0;
    bool m_shopBusy = false;
    float m_difficultyFactor = 0;
    int m_difficultySpendThreshold = 0;
    int m_levelCounterThreshold = 0;
    float m_levelFactor = 0;
    int m_reservedInt3 = 0;
    float m_onlineRefillInterval = 0;
    float m_offlineRefillPeriod = 0;
    int m_refillCoins = 0;
    int m_laserEnergyUnit = 0;
    int m_catchCounter = 0;
    int m_twoPlayerLayout = 0;
    engine2d::CCArray* m_attackTableRows = nullptr;
    engine2d::CCArray* m_fishTableRows = nullptr;
    engine2d::CCArray* m_incentiveTableRows = nullptr;
    float m_scaleFactor = 0;
    std::vector<float> m_fishExpectation;
};
