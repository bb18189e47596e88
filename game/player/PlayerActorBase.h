// The player record: everything the game knows about one player (money and
// the other scattered stocks, experience, level, play time, titles,
// achievements, catch tallies, the cannon in use, the seat at the table) and
// the timers that drive autosave and the coin refill. The main player sits at
// seat 4; the two-player fight has seats 0 and 1.
//
// The operations are grouped by topic over several source files: the record
// itself (PlayerActorBase.cpp), coins (PlayerEconomy.cpp), experience and
// titles (PlayerExperience.cpp), achievements (PlayerAchievements.cpp),
// cannons and item stocks (PlayerItems.cpp) and saving (PlayerRecordIO.cpp).
#pragma once

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCObject.h"
#include "game/player/CountLimits.h"
#include "game/player/ScatterValue.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class PlaySession;

class PlayerActorBase : public engine2d::CCObject {
public:
    static constexpr int kAchievementCount = 47;
    static constexpr int kMainSeat = 4;

    PlayerActorBase();
    ~PlayerActorBase() override;

    // The main player (seat 4), made on first use with its achievement timer.
    static PlayerActorBase* sharedPlayerActor();
    // The main player when it has been made, else null (nothing is made).
    static PlayerActorBase* existingPlayerActor();
    // Unschedules, releases and forgets every player singleton that exists.
    static void purgeSharedPlayers();

    bool initPlayer();
    void resetPlayerData();
    // Once at launch: the gem migration and the first teaching step.
    virtual void prepareOnLaunch();
    // The main player's per-frame step.
    void update(float dt) override;
    // Returns the game scene's paused flag.
    bool addPlayTime(float dt);

    // Catch tallies and ranking.
    void countCatchedFish(const char* name);
    void addCatchedFish(const char* name) { countCatchedFish(name); }
    int totalCatchCount() const;
    int gameCatchTotal() const;
    int compareRanking(const PlayerActorBase* other) const;
    static int flagAt(engine2d::CCArray* array, int i);
    static void replaceArrayNumber(engine2d::CCArray* array, int i, int value);
    bool isNewPathMode() const { return m_newPathMode != 0; }

    // Experience, levels, titles and jackpot.
    void addCatchScore(int score, int noGameScore, int expAndCharge, int jackpot);
    void addExperience(int n) { setExperience(CountLimits::added(getExperience(), n)); }
    void resetSessionScore() { m_gameScore = 0; }
    bool isLevelUpReached() const;
    void setLevel(int level);
    void updateLevelFromExp();
    int getLevelStartExp() const;
    int getNextLevelExp() const;
    const char* updateTitle();
    // The number of titles earned by play time (0..11); the index of the
    // title reached is titleIndex().
    int getTitleIndex() const;
    int titleIndex() const { return m_titleIndex; }
    void setTitleIndex(int index) { m_titleIndex = index; }
    // The play time of the title that the title achievements stand for.
    int getTitleByAchievements() const;
    void reportLeaderboards() const;
    void reportToGameCenter() const;

    // Coins. Every change of the coins goes through changeCoins, which knows
    // where they come from or go to.
    // The rules of each source in PlayerEconomy.cpp follow this order.
    enum class CoinSource { Shot, Catch, Chest, Refill, Purchase, Grant, Redeem, Reward, StageUnlock, GoodsShop };
    // A shot's fee (Shot) is taken, down to 0 coins, and a stage's price
    // (StageUnlock) or a goods-shop grab or draw (GoodsShop) only when the
    // coins cover it; every other source
    // credits. A negative amount, or a credit past CountLimits::kMaxCount, is
    // refused with one line and changes nothing. Purchases, grants, redeemed
    // codes, rewards and goods-shop payments save the record at once; the other sources wait for
    // the autosave. Returns the coins that moved.
    int changeCoins(CoinSource source, long long amount);
    // The coins a source has moved since the player was made, so that the
    // coins can be accounted for: fees taken, credits added.
    long long coinsMovedBy(CoinSource source) const { return m_coinsMoved[static_cast<size_t>(source)]; }
    void payForShot(int cannonLevel);
    bool canAffordCannon() const;
    void addLevelFactorSpend(int n);
    void grantOfflineCoins();
    void logMoneyAndSave();

    // Achievements.
    void startAchievementTimer();
    void checkAchievements(float dt = 0);
    void reportAchievements() const;

    // Cannons and item stocks.
    void loadItemCounts();
    void setLaserNum(int n);
    void addLaserNum(int n);
    int useLaserNum(int n);
    int addGems(int n);
    int useGems(int n);
    void setGemNum(int n);
    int addToxicFog(int n);
    int useToxicFog(int n);
    void setToxicFogNum(int n);
    int addStrengthen(int n);
    int useStrengthen(int n);
    void setStrengthenNum(int n);
    // The charge is a count: held to what the game holds, whatever a stored
    // setting or a sum of them gave.
    void setLaserCharge(int n) { m_laserCharge = CountLimits::held(n); }
    void setLaserChargeValue(int n) { setLaserCharge(n); }
    void nextCannon();
    void previousCannon();
    void applyFreeCannon();
    void releaseFreeCannon(int cannonLevel);

    // Saving and loading.
    bool writePlayerRecord();
    // Writes the record when it is kept at all: not before the tutorial has
    // been played, nor while the stored record could not be read.
    bool savePlayerRecord();
    bool keepsPlayerRecord() const { return m_tutorialPlayed && !m_recordUnread; }
    void readPlayerRecord();
    void loadPlayer();
    static int stringHash(const std::string& text);

    void setSpecialCannonTeaching(int n);
    void setToxicFogShootNum(int n);
    int getSpecialCannonTeaching() const { return m_specialCannonTeaching; }
    int getToxicFogShootNum() const { return m_toxicFogShootNum; }

    // The scattered values.
    ScatterValue& money() { return m_money; }
    const ScatterValue& money() const { return m_money; }
    ScatterValue& laserCharge() { return m_laserCharge; }
    const ScatterValue& laserCharge() const { return m_laserCharge; }
    ScatterValue& gems() { return m_gems; }
    const ScatterValue& gems() const { return m_gems; }
    ScatterValue& toxicFogShells() { return m_toxicFogShells; }
    ScatterValue& strengthenShells() { return m_strengthenShells; }

    engine2d::CCDictionary* getAllTimeCatches() const { return m_allTimeCatches; }
    void setAllTimeCatches(engine2d::CCDictionary* catches);
    engine2d::CCDictionary* getGameCatches() const { return m_gameCatches; }
    engine2d::CCDictionary* getShotsByCannon() const { return m_shotsByCannon; }
    engine2d::CCDictionary* getShopItemData() const { return m_shopItemData; }
    int getLevel() const { return m_level; }
    int getRefillInterval() const { return m_refillInterval; }
    float getRunPlayTime() const { return m_runPlayTime; }
    bool isLaserReadyShown() const { return m_laserReadyShown; }

    const std::string& getReservedText() const { return m_reservedText; }
    void setReservedText(const std::string& text) { m_reservedText = text; }
    const std::string& getPlayerName() const { return m_playerName; }
    void setPlayerName(const std::string& name) { m_playerName = name; }

    int getCannonLevel() const { return m_cannonLevel; }
    void setCannonLevel(int level) { m_cannonLevel = level; }
    int getFightScore() const { return m_fightScore; }
    void setFightScore(int score) { m_fightScore = score; }
    int getReservedCount1() const { return m_reservedCount1; }
    void setReservedCount1(int count) { m_reservedCount1 = count; }
    int getScaledCoinCount() const { return m_scaledCoinCount; }
    void setScaledCoinCount(int count) { m_scaledCoinCount = count; }
    int getReservedCount2() const { return m_reservedCount2; }
    void setReservedCount2(int count) { m_reservedCount2 = count; }
    // Where the main player is: 0 outside a game, 1 start menu, 2 game scene,
    // 3 two-player scene.
    int getGameMode() const { return m_sceneKind; }
    void setGameMode(int mode) { m_sceneKind = mode; }
    bool isFormationPhase() const { return m_formationPhase; }
    void setFormationPhase(bool on) { m_formationPhase = on; }
    int getRoundTimeLeft() const { return m_timeLeft; }
    void setRoundTimeLeft(int seconds) { m_timeLeft = seconds; }
    int getTotalConsume() const { return m_totalConsume; }
    void setTotalConsume(int total) { m_totalConsume = total; }
    int getExperience() const { return m_experience; }
    void setExperience(int experience) { m_experience = experience; }
    // Coins received from catches, refills, rewards and purchases (stored as
    // "gainMoneyEx").
    int getCreditedCoins() const { return m_gainMoneyEx; }
    void setCreditedCoins(int coins) { m_gainMoneyEx = coins; }
    int getShotLevelTotal() const { return m_shotLevelTotal; }
    void setShotLevelTotal(int total) { m_shotLevelTotal = total; }
    // The difficulty ratio's counters: coins spent and catch score gained
    // since the last evaluation.
    int getSpendCount() const { return m_spendSinceCheck; }
    void setSpendCount(int count) { m_spendSinceCheck = count; }
    int getGainCount() const { return m_gainSinceCheck; }
    void setGainCount(int count) { m_gainSinceCheck = count; }
    int getGemsGained() const { return m_gemsGained; }
    void setGemsGained(int gems) { m_gemsGained = gems; }
    int getGameScore() const { return m_gameScore; }
    void setGameScore(int score) { m_gameScore = score; }
    int getLevelFactorSpend() const { return m_levelFactorSpend; }
    void setLevelFactorSpend(int spend) { m_levelFactorSpend = spend; }
    float getTotalGameTime() const { return m_totalGameTime; }
    void setTotalGameTime(float seconds) { m_totalGameTime = seconds; }
    // The title follows from the play time; the version migration sets it.
    void setGameTime(float seconds) { setTotalGameTime(seconds); }
    int getGameCount() const { return m_gameCount; }
    void setGameCount(int count) { m_gameCount = count; }
    // The play session the player is in, from the scene's entry to its clean-up.
    PlaySession* getPlaySession() const { return m_playSession; }
    void setPlaySession(PlaySession* session) { m_playSession = session; }
    // Free coins were paid and their "+5" is still to show (the HUD step
    // shows it, and the showing clears the mark).
    bool getRefilled() const { return m_refilled; }
    void setRefilled(bool refilled) { m_refilled = refilled; }
    bool getTutorialPlayed() const { return m_tutorialPlayed; }
    void setTutorialPlayed(bool played) { m_tutorialPlayed = played; }
    int getSeat() const { return m_seat; }
    void setSeat(int seat) { m_seat = seat; }
    int getBonusCount() const { return m_bonusCount; }
    void setBonusCount(int count) { m_bonusCount = count; }
    bool getSpecialCatch() const { return m_specialCatch; }
    void setSpecialCatch(bool caught) { m_specialCatch = caught; }
    int getMoneyLowMark() const { return m_moneyLowMark; }
    void setMoneyLowMark(int money) { m_moneyLowMark = money; }
    bool getTutorialJustDone() const { return m_tutorialJustDone; }
    void setTutorialJustDone(bool done) { m_tutorialJustDone = done; }
    // The record is in the tutorial: set by its first step, cleared when it
    // stops; stored with the record ("inTutorial").
    bool isInTutorial() const { return m_inTutorial; }
    void setInTutorial(bool inTutorial) { m_inTutorial = inTutorial; }
    int getHighestMoney() const { return m_highestMoney; }
    void setHighestMoney(int money) { m_highestMoney = money; }
    int getNewPathMode() const { return m_newPathMode; }
    void setNewPathMode(int mode) { m_newPathMode = mode; }
    int getFirstEquipStrengthenCannon() const { return m_firstEquipStrengthenCannon; }
    void setFirstEquipStrengthenCannon(int shown) { m_firstEquipStrengthenCannon = shown; }

    using FreeCannonShots = std::vector<std::pair<int, int>>;
    FreeCannonShots getFreeCannonShots() const { return m_freeCannonShots; }
    void setFreeCannonShots(const FreeCannonShots& shots) { m_freeCannonShots = shots; }
    int getLevelFactorPhase() const { return m_levelFactorPhase; }
    // Anything above 30 turns into 1.
    void setLevelFactorPhase(int phase) { m_levelFactorPhase = phase > 30 ? 1 : phase; }
    // The refill timer as its raw 32-bit value.
    int getRefillTimer() const;
    void setRefillTimer(int raw);

    engine2d::CCDate* getLastLogin() const { return m_lastLogin; }
    void setLastLogin(engine2d::CCDate* date) { engine2d::setRetained(m_lastLogin, date); }
    engine2d::CCDate* getLastLogout() const { return m_lastLogout; }
    void setLastLogout(engine2d::CCDate* date) { engine2d::setRetained(m_lastLogout, date); }
    engine2d::CCDate* getResetDate1() const { return m_resetDate1; }
    void setResetDate1(engine2d::CCDate* date) { engine2d::setRetained(m_resetDate1, date); }
    engine2d::CCDate* getResetDate2() const { return m_resetDate2; }
    void setResetDate2(engine2d::CCDate* date) { engine2d::setRetained(m_resetDate2, date); }
    // The array setters keep a copy of the array.
    engine2d::CCArray* getStoredAchievements() const { return m_storedAchievements; }
    void setStoredAchievements(engine2d::CCArray* flags)
    {
        engine2d::setRetainedCopy(m_storedAchievements, flags);
    }
    engine2d::CCArray* getAchievements() const { return m_achievements; }
    void setAchievements(engine2d::CCArray* flags) { engine2d::setRetainedCopy(m_achievements, flags); }
    // One text per stage, "1" when it is unlocked.
    engine2d::CCArray* getStageArray() const { return m_stageUnlocks; }
    void setStageArray(engine2d::CCArray* flags) { engine2d::setRetainedCopy(m_stageUnlocks, flags); }

private:
    static engine2d::CCArray* newFlagArray(int count);
    // The play session of the scene the game controller shows, or null.
    static PlaySession* shownPlaySession();
    int stageCoinMultiplier() const;
    void onlineRefill();
    void refreshBackpackShells() const;
    // A stock changed through its setter: |n| added, or |n| taken when the
    // stock covers it; 1 when it changed.
    int addToStock(const ScatterValue& stock, void (PlayerActorBase::*setStock)(int), int n);
    int takeFromStock(const ScatterValue& stock, void (PlayerActorBase::*setStock)(int), int n);
    // Keeps a count that is not negative in the stock and its setting.
    static bool storeStock(ScatterValue& stock, const char* key, int n);

    std::string m_reservedText;
    std::string m_playerName;
    int m_cannonLevel = 5;
    int m_fightScore = 0;
    int m_reservedCount1 = 0;
    int m_scaledCoinCount = 0;
    int m_reservedCount2 = 0;
    int m_sceneKind = 0;
    bool m_formationPhase = false;
    int m_timeLeft = 300;
    int m_totalConsume = 0;
    int m_experience = 0;
    int m_gainMoneyEx = 0;
    int m_shotLevelTotal = 0;
    int m_spendSinceCheck = 0;
    int m_gainSinceCheck = 0;
    int m_gemsGained = 0;
    FreeCannonShots m_freeCannonShots;
    int m_gameScore = 0;
    int m_levelFactorPhase = 0;
    int m_levelFactorSpend = 0;
    float m_totalGameTime = 0;
    engine2d::CCDate* m_lastLogin = nullptr;
    engine2d::CCDate* m_lastLogout = nullptr;
    engine2d::CCDate* m_resetDate1 = nullptr;
    engine2d::CCDate* m_resetDate2 = nullptr;
    engine2d::CCArray* m_storedAchievements = nullptr;
    engine2d::CCArray* m_achievements = nullptr;
    int m_gameCount = 0;
    int m_titleIndex = 0;
    float m_refillTimer = 0;
    PlaySession* m_playSession = nullptr;
    bool m_refilled = false;
    bool m_tutorialPlayed = false;
    int m_seat = kMainSeat;
    int m_bonusCount = 0;
    bool m_specialCatch = false;
    engine2d::CCArray* m_stageUnlocks = nullptr;
    int m_moneyLowMark = 0;
    bool m_tutorialJustDone = false;
    bool m_inTutorial = false;
    int m_highestMoney = 0;
    int m_newPathMode = 1;
    int m_firstEquipStrengthenCannon = 0;
    float m_runPlayTime = 0;
    float m_autosaveTimer = 0;
    int m_refillInterval = 0;
    engine2d::CCDictionary* m_allTimeCatches = nullptr;
    engine2d::CCDictionary* m_gameCatches = nullptr;
    engine2d::CCDictionary* m_shotsByCannon = nullptr;
    engine2d::CCDictionary* m_shopItemData = nullptr;
    int m_level = 0;
    ScatterValue m_money;
    ScatterValue m_laserCharge;
    ScatterValue m_gems = 0;
    ScatterValue m_toxicFogShells;
    ScatterValue m_strengthenShells;
    bool m_laserReadyShown = false;
    int m_specialCannonTeaching = 0;
    int m_toxicFogShootNum = 0;
    // The last load found the store unreadable: saves wait for a load that
    // reads it.
    bool m_recordUnread = false;
    std::array<long long, static_cast<size_t>(CoinSource::GoodsShop) + 1> m_coinsMoved {};
};
