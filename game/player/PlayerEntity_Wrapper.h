// A plain in-memory copy of the stored player record between the player and
// the store: loading goes store -> wrapper -> player, saving the other way.
// Also the file operations that convert the old XML save.
#pragma once

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCObject.h"

#include <string>

class PlayerEntity_Wrapper : public engine2d::CCObject {
public:
    PlayerEntity_Wrapper() = default;
    ~PlayerEntity_Wrapper() override;

    // Built from the store's mirror on first use.
    static PlayerEntity_Wrapper* sharedPlayerEntity();
    static void purgeSharedPlayerEntity();

    // Copies every field into the mirror and commits the store.
    bool save();

    // The old XML save: the writable folder + "PlayerEntity.xml", fixed at
    // the first call.
    static const std::string& initFilePath();
    static bool isFileExist(const std::string& path);
    // Exists, parses, and its root element has at least one child.
    static bool isValidXmlFile(const std::string& path);
    // The whole file, or empty when it does not open.
    static std::string readWholeFile(const std::string& path);

#define WRAPPER_VALUE(Type, Name, field)                  \
    Type get##Name() const { return field; }              \
    void set##Name(Type value) { field = value; }
    WRAPPER_VALUE(int, GameCount, m_gameCount)
    WRAPPER_VALUE(int, TotalConsume, m_totalConsume)
    WRAPPER_VALUE(int, TotalGain, m_totalGain)
    WRAPPER_VALUE(int, GainMoneyEx, m_gainMoneyEx)
    WRAPPER_VALUE(float, TotalGameTime, m_totalGameTime)
    WRAPPER_VALUE(int, NormalGain, m_normalGain)
    WRAPPER_VALUE(int, Signnum, m_signnum)
    WRAPPER_VALUE(int, PlayerMoney, m_playerMoney)
    WRAPPER_VALUE(const std::string&, UserId, m_userId)
    WRAPPER_VALUE(const std::string&, Name, m_name)
#undef WRAPPER_VALUE

    engine2d::CCDate* getLastLogin() const { return m_lastLogin; }
    void setLastLogin(engine2d::CCDate* date) { engine2d::setRetained(m_lastLogin, date); }
    engine2d::CCDate* getLastLogout() const { return m_lastLogout; }
    void setLastLogout(engine2d::CCDate* date) { engine2d::setRetained(m_lastLogout, date); }
    engine2d::CCDictionary* getShopItemData() const { return m_shopItemData; }
    void setShopItemData(engine2d::CCDictionary* data) { engine2d::setRetained(m_shopItemData, data); }
    engine2d::CCDictionary* getCatchInfo() const { return m_catchInfo; }
    void setCatchInfo(engine2d::CCDictionary* info) { engine2d::setRetained(m_catchInfo, info); }
    // The array setters keep a copy.
    engine2d::CCArray* getAchievementData() const { return m_achievementData; }
    void setAchievementData(engine2d::CCArray* flags) { engine2d::setRetainedCopy(m_achievementData, flags); }
    engine2d::CCArray* getLocalAchievements() const { return m_localAchievements; }
    void setLocalAchievements(engine2d::CCArray* flags) { engine2d::setRetainedCopy(m_localAchievements, flags); }
    engine2d::CCArray* getStageArray() const { return m_stageArray; }
    void setStageArray(engine2d::CCArray* flags) { engine2d::setRetainedCopy(m_stageArray, flags); }

private:
    int m_gameCount = 0;
    engine2d::CCDate* m_lastLogin = nullptr;
    int m_totalConsume = 0;
    engine2d::CCDictionary* m_shopItemData = nullptr;
    engine2d::CCDictionary* m_catchInfo = nullptr;
    int m_totalGain = 0;
    int m_gainMoneyEx = 0;
    engine2d::CCDate* m_lastLogout = nullptr;
    float m_totalGameTime = 0;
    engine2d::CCArray* m_achievementData = nullptr;
    engine2d::CCArray* m_localAchievements = nullptr;
    engine2d::CCArray* m_stageArray = nullptr;
    int m_normalGain = 0;
    int m_signnum = 0;
    int m_playerMoney = 0;
    std::string m_userId;
    std::string m_name;
};
