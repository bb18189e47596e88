// The in-memory mirror of this install's "PlayerEntity" record: moves the
// record between the store (and the two arrays kept in the user defaults)
// and engine objects.
#pragma once

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCObject.h"
#include "engine2d/cocoa/CCString.h"

class PlayerEntity_ios : public engine2d::CCObject {
public:
    // Zeroed, then loaded.
    PlayerEntity_ios();
    ~PlayerEntity_ios() override;

    static PlayerEntity_ios* sharedPlayerEntityIos();
    static void purgeSharedPlayerEntityIos();

    // Store -> mirror.
    void load();
    // Mirror -> store, in one transaction; false when it did not commit.
    bool save();

#define MIRROR_VALUE(Type, Name, field)                   \
    Type get##Name() const { return field; }              \
    void set##Name(Type value) { field = value; }
#define MIRROR_OBJECT(Type, Name, field)                  \
    Type* get##Name() const { return field; }             \
    void set##Name(Type* value) { engine2d::setRetained(field, value); }
    MIRROR_VALUE(int, GameCount, m_gameCount)
    MIRROR_OBJECT(engine2d::CCDate, LastLogin, m_lastLogin)
    MIRROR_VALUE(int, TotalConsume, m_totalConsume)
    MIRROR_OBJECT(engine2d::CCDictionary, CatchInfo, m_catchInfo)
    MIRROR_OBJECT(engine2d::CCDictionary, ShopItemData, m_shopItemData)
    MIRROR_VALUE(int, TotalGain, m_totalGain)
    MIRROR_VALUE(int, GainMoneyEx, m_gainMoneyEx)
    MIRROR_OBJECT(engine2d::CCDate, LastLogout, m_lastLogout)
    MIRROR_VALUE(float, TotalGameTime, m_totalGameTime)
    MIRROR_OBJECT(engine2d::CCArray, AchievementData, m_achievementData)
    MIRROR_OBJECT(engine2d::CCArray, LocalAchievements, m_localAchievements)
    MIRROR_OBJECT(engine2d::CCArray, StageArray, m_stageArray)
    MIRROR_VALUE(int, NormalGain, m_normalGain)
    MIRROR_VALUE(int, Signnum, m_signnum)
    MIRROR_VALUE(int, PlayerMoney, m_playerMoney)
    MIRROR_OBJECT(engine2d::CCString, UserId, m_userId)
    MIRROR_OBJECT(engine2d::CCString, Name, m_name)
#undef MIRROR_VALUE
#undef MIRROR_OBJECT

private:
    int m_gameCount = 0;
    engine2d::CCDate* m_lastLogin = nullptr;
    int m_totalConsume = 0;
    engine2d::CCDictionary* m_catchInfo = nullptr;
    engine2d::CCDictionary* m_shopItemData = nullptr;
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
    engine2d::CCString* m_userId = nullptr;
    engine2d::CCString* m_name = nullptr;
};
