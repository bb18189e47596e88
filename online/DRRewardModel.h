// The reward of one day: the days in a row, the chest tier and count, the
// chests left, and a working copy of the tier's prize lists from which the
// opened chests draw. Prizes are paid to the main player at once and each
// payout is logged as a usage event with the player-state parameters.
//
// The most recently made model is the current one (sharedModel); the board
// and its chests use it without owning it.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "online/DRPrize.h"

#include <cstdint>

class DRRewardModel {
public:
    enum Tier { kCopper = 20, kSilver = 30, kGold = 40 };
    // The chest places on a board.
    static constexpr int kBoxCount = 9;

    DRRewardModel();
    virtual ~DRRewardModel();
    DRRewardModel(const DRRewardModel&) = delete;
    DRRewardModel& operator=(const DRRewardModel&) = delete;

    // The current model, or a default one (nine places, nothing else) when
    // none was made.
    static DRRewardModel* sharedModel();

    virtual int getBoxCount() const { return m_boxCount; }
    virtual void setBoxCount(int count) { m_boxCount = count; }
    virtual int getChestType() const { return m_chestType; }
    virtual void setChestType(int tier) { m_chestType = tier; }
    virtual int getRewardDays() const { return m_rewardDays; }
    virtual void setRewardDays(int days) { m_rewardDays = days; }
    virtual int getChestCount() const { return m_chestCount; }
    virtual void setChestCount(int count) { m_chestCount = count; }
    virtual int getChestLeft() const { return m_chestLeft; }
    virtual void setChestLeft(int left) { m_chestLeft = left; }
    virtual std::int32_t getRewardDate() const { return m_rewardDate; }
    virtual void setRewardDate(std::int32_t date) { m_rewardDate = date; }
    virtual engine2d::CCPoint getGemFishPos() const { return m_gemFishPos; }
    virtual void setGemFishPos(const engine2d::CCPoint& point) { m_gemFishPos = point; }
    virtual engine2d::CCPoint getGoldenFishPos() const { return m_goldenFishPos; }
    virtual void setGoldenFishPos(const engine2d::CCPoint& point) { m_goldenFishPos = point; }
    // Chests opened since the application last read the tally.
    virtual int getOpenChestNum() const { return m_openChestNum; }
    virtual void setOpenChestNum(int count) { m_openChestNum = count; }

    // Fills the model for a day: tier and count from the days in a row
    // (1-2: one copper chest, 3-5: two silver, 6 on: three gold), the count
    // stored for today when there is one (-1: none), the chests left (never
    // more than the board's places), and a copy of the tier's prize lists
    // from the chest tables in use.
    void setup(int days, std::int32_t date, int chestsOpened, int storedChestCount);

    // A prize from list 1, 2 or 3 drawn by weight with the game's random
    // source. An entry's last prize is given the first time the entry is
    // drawn and then marked spent; later draws of the entry give one of
    // its other prizes. Any other list number, an empty list or no positive
    // weight gives (coins, 0). Pays nothing.
    DRPrize drawPrize(int listNumber);
    // Pays a prize to the main player, saves it and logs it.
    void applyPrize(const DRPrize& prize);
    // Whether a chest can be opened now: one is left, and the player's
    // record is kept (not before the tutorial is played), so that what the
    // chest pays outlives this run as the opening does.
    bool canOpenChest() const;
    // One chest of the board opened: one chest less, the tally one more, a
    // prize drawn (list 1 for the board's first chest, else list 2) and
    // paid. The day's progress (its record, chests opened = count - left,
    // and a detail row of tier and places) is saved in the same commit as
    // the player's record with the prize, after a try-again has added its
    // chests; a gem or shell prize, which the settings keep, goes into that
    // commit as owed and is then settled (settlePendingPrizes). So one
    // opening pays exactly once, whatever the prize and wherever a kill
    // lands. Returns the prize; (coins, 0) and nothing else when no chest
    // can be opened.
    DRPrize openChest();
    // Pays into the settings the gem and shell prizes that openings still
    // owe, each once: the settings file takes the stocks together with the
    // id of the last prize paid ("DRSettledPrize"), so a prize it already
    // holds is only forgotten. Run after each payment and when the player
    // is loaded at start.
    static void settlePendingPrizes();
    // The reveal's jackpot place among the closed chests after `opened`
    // chests were opened or revealed: one of the ordinals opened+1 .. 9;
    // 0 when no place is closed.
    int pickJackpot(int opened);
    // Starts the game scene's starfish bonus once per starfish won, then
    // forgets them.
    void releaseStarfish();
    // Switches the main player's cannon to a level and refreshes its
    // free-cannon state; nothing while a special weapon is held.
    static void switchCannon(int cannonLevel);

    int getStarfishCount() const { return m_starfishCount; }
    // Chests opened on this model's board so far.
    int getBoardOpened() const { return m_boardOpened; }
    const DRChestTable& getPrizeLists() const { return m_lists; }

private:
    // applyPrize, and with withProgress the opening's progress in its commit.
    void pay(const DRPrize& prize, bool withProgress);

    int m_boxCount = kBoxCount;
    int m_chestType = 0;
    int m_rewardDays = 0;
    int m_chestCount = 0;
    int m_chestLeft = 0;
    std::int32_t m_rewardDate = 0;
    engine2d::CCPoint m_gemFishPos;
    engine2d::CCPoint m_goldenFishPos;
    DRChestTable m_lists;
    int m_starfishCount = 0;
    int m_openChestNum = 0;
    int m_boardOpened = 0;
};
