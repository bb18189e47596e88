/*
 * Checks the free cannon prize through its shared controller, model and store. The controller
 * grants shots per cannon level into the current model, saves them through the store and database,
 * and loads them back against the date they were won. Installed as the online port, the online
 * services equip the next level with shots left and spend shots as the player fires. The daily
 * reward fixture supplies the clock, world, player and default services.
 */
#include "online/DRFreeWeaponController.h"
#include "online/DRFreeWeaponModel.h"
#include "online/DRFreeWeaponStore.h"

#include "game/player/PlayerActorBase.h"
#include "online/OnlineServices.h"
#include "tests/online/DailyRewardFixture.h"

#include <gtest/gtest.h>

namespace {

class FreeCannonTest : public velorin_test::DailyRewardTest {
protected:
    static DRFreeWeaponController& controller() { return DRFreeWeaponController::sharedController(); }
};

TEST_F(FreeCannonTest, TheModelKeepsEightLevels)
{
    DRFreeWeaponModel& model = DRFreeWeaponModel::sharedModel();
    EXPECT_EQ(&model, world->freeWeapons.get()) << "the newest model is the current one";
    controller().grantFreeWeapon(3, 7);
    controller().grantFreeWeapon(3, 5);
    EXPECT_EQ(model.getUses(3), 5) << "a new prize replaces the shots left";
    // Level 10's entry sits at index 7, the last of the model's eight.
    controller().grantFreeWeapon(10, 2);
    EXPECT_EQ(model.getWeapons()[7], (DRFreeWeapon { 10, 2, 20260610 }));
    for (int level : { 0, 8, 9, 11, -1 }) {
        model.setWeapon(level, 4, 1);
        model.useOne(level);
        EXPECT_EQ(model.getUses(level), 0) << level;
    }
    model.useOne(3);
    EXPECT_EQ(model.getUses(3), 4);
    model.setWeapon(4, 0, 1);
    model.useOne(4);
    EXPECT_EQ(model.getUses(4), 0) << "never below 0";
}

// Shots won on one date and loaded on another: they are good on the whole
// date they were won, never on another.
TEST_F(FreeCannonTest, ShotsExpireByTheWholeDate)
{
    struct Case {
        const char* what;
        int wonYear, wonMonth, wonDay;
        int loadYear, loadMonth, loadDay, loadHour;
        int shots;
    } cases[] = {
        { "later the same day", 2026, 6, 10, 2026, 6, 10, 23, 7 },
        { "the next day", 2026, 6, 10, 2026, 6, 11, 0, 0 },
        { "the clock set back a day", 2026, 6, 11, 2026, 6, 10, 12, 0 },
        { "new year's day after the last day", 2026, 12, 31, 2027, 1, 1, 9, 0 },
        { "the same day of the next year", 2026, 2, 9, 2027, 2, 9, 9, 0 },
        { "the day of the spring change", 2026, 3, 29, 2026, 3, 29, 23, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shots are won at hour 1 of the won date, then saved, so the load below reads them from
        // storage.
        setNow(c.wonYear, c.wonMonth, c.wonDay, 1);
        controller().grantFreeWeapon(4, 7);
        controller().saveFreeWeaponsAndDatabase();
        setNow(c.loadYear, c.loadMonth, c.loadDay, c.loadHour);
        // A new model becomes the current one, so loadFreeWeapons() fills this one and not the
        // model from the grant.
        DRFreeWeaponModel fresh;
        controller().loadFreeWeapons();
        EXPECT_EQ(fresh.getUses(4), c.shots);
        // Saving again writes the expired count back, so the store also reads 0 once the date has
        // passed.
        controller().saveFreeWeaponsAndDatabase();
        EXPECT_EQ(DRFreeWeaponStore::sharedStore().loadWeapon(4).cannonNum, c.shots);
    }
    // A level never won loads as an entry with no shots and no date.
    EXPECT_EQ(DRFreeWeaponStore::sharedStore().loadWeapon(6), (DRFreeWeapon { 6, 0, 0 })) << "never won";
}

// Free shots cost no coins; the last one of a level hides the button and the
// next level with shots is equipped at once.
TEST_F(FreeCannonTest, TheLastShotEquipsTheNextFreeCannon)
{
    OnlineServices online;
    // The port is switched to this object for the test and back to the fixture's services at its
    // end.
    OnlinePort::install(&online);
    PlayerActorBase* player = playingPlayer();
    player->setGameMode(2);
    player->money().setInt(1000);
    controller().grantFreeWeapon(2, 2);
    controller().grantFreeWeapon(5, 1);
    controller().grantFreeWeapon(10, 3);

    // Level 2 is the lowest level with shots, so it is equipped first and its button shown.
    online.equipAvailableFreeWeapon();
    EXPECT_EQ(player->getCannonLevel(), 2);
    EXPECT_TRUE(online.isUsingFreeWeapon());
    EXPECT_EQ(services.freeShown.back(), 2);

    // The first shot leaves level 2 with one. The second empties it and equips 5. The third, fired
    // at level 5, empties that and equips 10, whose 3 shots stay untouched.
    struct Step {
        int cannonLevel; // equipped after the shot
        int usesOfTwo, usesOfFive;
        bool usingFree;
    } steps[] = {
        { 2, 1, 1, true },
        { 5, 0, 1, true },
        { 10, 0, 0, true },
    };
    int hidden = services.freeHidden;
    for (const Step& step : steps) {
        player->payForShot(player->getCannonLevel());
        EXPECT_EQ(player->money().intValue(), 1000) << "free shots cost nothing";
        EXPECT_EQ(player->getCannonLevel(), step.cannonLevel);
        EXPECT_EQ(online.freeWeaponUses(2), step.usesOfTwo);
        EXPECT_EQ(online.freeWeaponUses(5), step.usesOfFive);
        EXPECT_EQ(online.isUsingFreeWeapon(), step.usingFree);
    }
    EXPECT_GT(services.freeHidden, hidden);
    EXPECT_EQ(online.freeWeaponUses(10), 3);

    // In the two-player scene a shot uses nothing.
    player->setGameMode(3);
    controller().consumeFreeUse();
    EXPECT_EQ(online.freeWeaponUses(10), 3);
    OnlinePort::install(&services);
}

TEST_F(FreeCannonTest, ThePlayersSaveWritesTheFreeCannons)
{
    OnlineServices online;
    OnlinePort::install(&online);
    PlayerActorBase* player = playingPlayer();
    controller().grantFreeWeapon(7, 6);
    // The free cannons are written by the player's own save path. The database is then saved and
    // purged before the store is read back.
    player->writePlayerRecord();
    CorrinDBManager::sharedManager()->saveAllData();
    CorrinDBManager::purgeSharedManager();
    EXPECT_EQ(DRFreeWeaponStore::sharedStore().loadWeapon(7), (DRFreeWeapon { 7, 6, 20260610 }));
    OnlinePort::install(&services);
}

} // namespace
