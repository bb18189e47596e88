// A bullet meeting a fish: what each bullet kind does to each kind of fish
// for each seat (a net at the fish, a scare, a kill and its credit, a
// spiral), and the tutorial's hits of bullets and nets.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "framework/pools/QNReusablePool.h"
#include "game/weapons/FishNetActor.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "game/weapons/WeaponActorClasses.h"
#include "tests/game/fish/FishFixture.h"
#include "tests/game/weapons/WeaponFixture.h"

using namespace engine2d;

namespace {

// A fish's answer to being struck by a bullet, checked row by row against tables of bullet kind,
// fish kind and seat, and then against the tutorial's hits by bullets and nets. SetUp registers
// the weapon classes and writes their sprites and sheets, creates the pools for nets and gold
// prizes, and marks all three players as past the tutorial. Each row spawns the fish and the
// bullet at kAt and records the seat player's session score, experience and tally. It then calls
// collidesWith or hitByActor and compares each change, and the nets fishServices saw opened, with
// the row. Whatever a row leaves in play is deactivated so the pools can serve the next row.
const CCPoint kAt(200, 150);

class FishBulletHitTest : public velorin_test::FishTest {
protected:
    void SetUp() override
    {
        FishTest::SetUp();
        // The tables spawn bullets by class name, so the weapon classes are registered before any
        // row runs.
        registerWeaponActorClasses();
        using velorin_test::weaponSprite;
        // Each weapon kind gets a sprite of its own name, and the loop below gives every sheet the
        // same image bytes as the fixture's sheet.png.
        writeSprite("Item-chaojiwuqi", weaponSprite(25, { 7, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24 }));
        writeSprite("bullet10", weaponSprite(25, { 1 }));
        writeSprite("weapon_lightning_effect3_12", weaponSprite(1, { 0 }));
        writeSprite("Levin_explosion", weaponSprite(1, { 0 }));
        writeSprite("weapon_harpoon", weaponSprite(1, { 0 }));
        writeSprite("xuanwo-hd", weaponSprite(3, { 0, 1, 2 }));
        for (const char* sheet : { "Item-chaojiwuqi.png", "bullet10.png", "weapon_lightning_effect3_12.png",
                 "Levin_explosion.png", "weapon_harpoon.png", "xuanwo.png" }) {
            bundle.write(sheet, readFile(bundle.path() + "/sheet.png"));
        }
        // A 40 x 40 box centred on the bullet's point, so a bullet spawned at kAt overlaps a fish
        // spawned there.
        writeSprite("bullet", velorin_test::boxSprite({ { -20, -20, 40, 40 } }));
        // Hits open nets and kills drop gold prizes, and both are drawn from these pools.
        createActorPool("FishNetActor");
        createActorPool("GoldPrizeActor");
        // Seat 4, and any seat other than 0 and 1, is credited to this player.
        main = PlayerActor::sharedPlayerActor();
        // Tallies count only for players past the tutorial.
        for (PlayerActorBase* player :
            { main, static_cast<PlayerActorBase*>(PlayerActor::sharedFightPlayer1()),
                static_cast<PlayerActorBase*>(PlayerActor::sharedFightPlayer2()) }) {
            player->setTutorialPlayed(true);
        }
    }

    // A bullet of the class at the fish, as a weapon leaves it.
    BulletActor* bullet(const std::string& className, int level, int seat = 4)
    {
        // Spawning may return null, in which case no setter runs; callers assert on the result.
        // The shell kind and the 12.5 stamp are what the net rows read back from the opened net
        // and from the fish's catch tag.
        auto* made = spawn<BulletActor>(className, kAt);
        if (made) {
            made->setLevel(level);
            made->setSeat(seat);
            made->setShellKind(BulletActor::kEnhancedShell);
            made->setFireStamp(12.5);
        }
        return made;
    }

    PlayerActorBase* seatPlayer(int seat)
    {
        // Seat 0 is the first fight player, seat 1 the second, and every other seat, such as the
        // default 4, is the main player.
        switch (seat) {
        case 0:
            return PlayerActor::sharedFightPlayer1();
        case 1:
            return PlayerActor::sharedFightPlayer2();
        default:
            return main;
        }
    }

    static int tally(PlayerActorBase* player, const std::string& name)
    {
        // The catches dictionary is keyed by fish class name and holds CCString counts. A missing
        // key, or a value of another type, counts as 0, so a first catch reads 0 then 1.
        auto* count = dynamic_cast<CCString*>(player->getGameCatches()->objectForKey(name));
        return count ? count->intValue() : 0;
    }

    PlayerActorBase* main = nullptr;
};

// A bullet kind meeting a fish kind, and what the hit does.
struct HitCase {
    const char* what;
    const char* bulletClass;
    int level;
    // Only read for LevinStormBulletActor rows, where it is set on the bullet before the hit.
    bool exploded;
    int seat;
    const char* fishClass;
    bool formationPhase;
    // The fish's answer, whether it lives on, its animation and scare.
    bool taken;
    bool alive;
    // The animation index after the hit: 0 unchanged, 1 for the kills, 2 for the puffer the plain
    // bullet inflates.
    int animation;
    bool scared;
    // A net opened at the bullet, and the bullet still in play.
    bool net;
    bool bulletAlive;
    // What the seat's player gains: session score, experience, a tally.
    bool gameScore;
    bool experience;
    bool tallied;
    // True only for the swirl row, whose fish is drawn into the spiral.
    bool drifting;
};

// Columns after the fish: taken, alive, animation, scared, net, bullet
// alive, then the seat's session score, experience and tally, and the spiral.
const HitCase kHits[] = {
    { "a plain bullet nets and scares a bream", //
        "BulletActor", 3, false, 4, "BreamActor", false, //
        false, true, 0, true, true, false, false, false, false, false },
    { "a plain bullet inflates a puffer", //
        "BulletActor", 1, false, 4, "PufferActor", false, //
        false, true, 2, true, true, false, false, false, false, false },
    { "in the formation phase a puffer neither inflates nor scares", //
        "BulletActor", 1, false, 4, "PufferActor", true, //
        false, true, 0, false, true, false, false, false, false, false },
    { "a level-10 bullet is a plain one", //
        "BulletActor10", 10, false, 1, "SharkActor", false, //
        false, true, 0, true, true, false, false, false, false, false },
    { "a laser kills for the main seat without experience", //
        "RayBulletActor", 8, false, 4, "LanternActor", false, //
        true, false, 1, false, false, true, true, false, true, false },
    { "a laser kills for the second seat without session score", //
        "RayBulletActor", 8, false, 1, "PorgyActor", false, //
        true, false, 1, false, false, true, false, false, true, false },
    { "an exploded bolt kills a croaker", //
        "LevinStormBulletActor", 9, true, 4, "CroakerActor", false, //
        true, false, 1, false, false, true, true, false, true, false },
    { "a bolt that has not exploded passes a croaker", //
        "LevinStormBulletActor", 9, false, 4, "CroakerActor", false, //
        false, true, 0, false, false, true, false, false, false, false },
    { "a bolt that has not exploded explodes on a shark and kills it", //
        "LevinStormBulletActor", 9, false, 4, "SharkActor", false, //
        true, false, 1, false, false, true, true, false, true, false },
    { "a harpoon kills with experience", //
        "HarpoonBulletActor", 1, false, 4, "ChelonianActor", false, //
        true, false, 1, false, false, true, true, true, true, false },
    { "a harpoon of the first seat credits that seat's experience", //
        "HarpoonBulletActor", 1, false, 0, "AngleFishActor", false, //
        true, false, 1, false, false, true, false, true, true, false },
    { "a swirl draws the fish into its spiral", //
        "SwirlBulletActor", 12, false, 4, "AmphiprionActor", false, //
        true, false, 1, false, false, true, true, true, true, true },
};

TEST_F(FishBulletHitTest, EachBulletKindDoesItsOwnThingToTheFish)
{
    for (const HitCase& hit : kHits) {
        SCOPED_TRACE(hit.what);
        // The formation flag is a shared service setting, so every row sets it rather than
        // inheriting the last row's.
        fishServices.formationPhase = hit.formationPhase;
        // Cleared so that the size check below counts only this row's net.
        fishServices.openedNets.clear();
        BaseFishActor* fish = swimmer(hit.fishClass, kAt);
        ASSERT_NE(fish, nullptr);
        BulletActor* shot = bullet(hit.bulletClass, hit.level, hit.seat);
        ASSERT_NE(shot, nullptr);
        if (hit.exploded) {
            // The cast holds only because rows with exploded set name LevinStormBulletActor.
            static_cast<LevinStormBulletActor*>(shot)->setExploded(true);
        }
        PlayerActorBase* player = seatPlayer(hit.seat);
        const int score = fish->getScore();
        // A positive score is required: with a score of 0, a credit and no credit would give the
        // same totals.
        ASSERT_GT(score, 0);
        const int gameScore = player->getGameScore();
        const int experience = player->getExperience();
        const int caught = tally(player, hit.fishClass);

        EXPECT_EQ(fish->collidesWith(shot), hit.taken);
        EXPECT_EQ(fish->isAlive(), hit.alive);
        EXPECT_EQ(fish->getAnimationIndex(), hit.animation);
        EXPECT_EQ(fish->getScared() != 0, hit.scared);
        EXPECT_EQ(fish->isDrifting(), hit.drifting);
        EXPECT_EQ(shot->isAlive(), hit.bulletAlive);
        // ASSERT ends the row before openedNets[0] is read when no net was opened.
        ASSERT_EQ(fishServices.openedNets.size(), hit.net ? 1u : 0u);
        if (hit.net) {
            const auto& net = fishServices.openedNets[0];
            EXPECT_EQ(net.at.x, kAt.x);
            EXPECT_EQ(net.level, hit.level);
            EXPECT_EQ(net.seat, hit.seat);
            EXPECT_EQ(net.shellKind, BulletActor::kEnhancedShell);
            EXPECT_DOUBLE_EQ(fish->getCatchTag(), 12.5);
        }
        // Only a fish that died for a fight seat carries that seat as its owner, so coins go to
        // it.
        if (!hit.alive && hit.seat != 4) {
            EXPECT_EQ(fish->getOwnerSeat(), hit.seat) << "the coins fly to the seat";
        }
        // For example, the laser row for seat 4 expects the session score to rise by the fish's
        // score and the experience to stay put, while the harpoon row for seat 0 expects only the
        // experience to rise.
        EXPECT_EQ(player->getGameScore(), gameScore + (hit.gameScore ? score : 0));
        EXPECT_EQ(player->getExperience(), experience + (hit.experience ? score : 0));
        EXPECT_EQ(tally(player, hit.fishClass), caught + (hit.tallied ? 1 : 0));
        // For a bolt, being finished matches taking the fish: the unexploded bolt that passes the
        // croaker is not finished, and the one that explodes on the shark is.
        if (hit.bulletClass == std::string("LevinStormBulletActor")) {
            EXPECT_EQ(shot->isFinished(), hit.taken) << "a bolt that takes a fish has exploded";
        }
        // Killing bullets have already left play, so only the ones still alive are deactivated.
        if (shot->isAlive()) {
            shot->deactivate();
        }
        // A dying fish stays among its pool's used objects until its death animation ends, so it
        // is deactivated in that case too; once its pool has none in use, the fish is left as it
        // is.
        if (fish->isAlive() || actorPool(hit.fishClass)->getUsedObjects()->count() > 0) {
            fish->deactivate();
        }
    }
}

TEST_F(FishBulletHitTest, AFishALaserTookPaysOnceAndItsChestOnce)
{
    BaseFishActor* fish = swimmer("GSharkActor", kAt);
    ASSERT_NE(fish, nullptr);
    BulletActor* ray = bullet("RayBulletActor", 8);
    ASSERT_NE(ray, nullptr);
    const int score = fish->getScore();
    const int gameScore = main->getGameScore();
    // The first hit kills the chest fish and drops exactly one chest.
    ASSERT_TRUE(fish->collidesWith(ray));
    EXPECT_EQ(fishServices.chestOrigins.size(), 1u);

    // The ray stays on the dying fish: later frames take nothing more.
    EXPECT_FALSE(fish->hitByBullet(ray));
    EXPECT_FALSE(fish->hitByActor(true, ray));
    EXPECT_EQ(main->getGameScore(), gameScore + score);
    EXPECT_EQ(fishServices.chestOrigins.size(), 1u);
    // At most 60 ticks, stopping as soon as the death animation hands the fish back to its pool.
    for (int i = 0; i < 60 && actorPool("GSharkActor")->getUsedObjects()->count() > 0; ++i) {
        tick();
    }
    EXPECT_EQ(actorPool("GSharkActor")->getUsedObjects()->count(), 0u) << "the death animation ended";
    // The coins are paid once, for the fish's score.
    EXPECT_EQ(session.catchCoins, std::vector<int> { score });
}

TEST_F(FishBulletHitTest, ALaserCatchRaisesAReachedLevelWithItsPrompt)
{
    main->setLevel(2);
    // Far more experience than level 2 needs, so a single catch crosses the threshold.
    main->setExperience(1000000);
    ASSERT_TRUE(main->isLevelUpReached());
    BaseFishActor* fish = swimmer("BreamActor", kAt);
    ASSERT_TRUE(fish->collidesWith(bullet("RayBulletActor", 8)));
    EXPECT_EQ(main->getLevel(), 3);
    EXPECT_EQ(fishServices.levelUpPrompts, 1);
    // The level rises and the prompt shows, but unlike the net catch in FishCatchTest no analytics
    // event is sent.
    EXPECT_TRUE(analytics.events.empty()) << "a bullet's level-up is not reported";
}

// The tutorial's hits.
struct TutorialCase {
    const char* what;
    const char* actorClass;
    int level;
    // Passed as hitByActor's first argument; the rows show a net takes a fish only when it is
    // true.
    bool flag;
    const char* fishClass;
    // Scares the fish before the hit, which inflates a puffer.
    bool scaredBefore;
    // What hitByActor returns.
    bool used;
    bool alive;
    int animation;
    bool net;
    bool experience;
};

// Columns after the class and level: the flag, the fish, whether it was
// scared before; then used, alive, animation, a net, experience.
const TutorialCase kTutorialHits[] = {
    { "a plain bullet nets at its level and inflates a puffer", "BulletActor", 2, //
        false, "PufferActor", false, true, true, 2, true, false },
    { "a laser nets and kills", "RayBulletActor", 8, //
        false, "BreamActor", false, true, false, 1, true, false },
    { "a bolt that has not exploded passes an angelfish", "LevinStormBulletActor", 9, //
        false, "AngleFishActor", false, false, true, 0, false, false },
    { "a net without the flag takes nothing", "FishNetActor", 1, //
        false, "BreamActor", false, false, true, 0, false, false },
    { "a net never takes an inflated puffer", "FishNetActor", 1, //
        true, "PufferActor", true, false, true, 0, false, false },
    { "a net with the flag takes the fish for experience", "FishNetActor", 1, //
        true, "BreamActor", false, true, false, 1, false, true },
};

TEST_F(FishBulletHitTest, TutorialHitsOfBulletsAndNets)
{
    for (const TutorialCase& hit : kTutorialHits) {
        SCOPED_TRACE(hit.what);
        fishServices.openedNets.clear();
        BaseFishActor* fish = swimmer(hit.fishClass, kAt);
        ASSERT_NE(fish, nullptr);
        if (hit.scaredBefore) {
            fish->scare();
            // The animation is reset after the scare, so a puffer the net refuses is expected to
            // show animation 0, not the inflated one.
            fish->resetAnimation();
        }
        // Spawned as BaseActor because nets are not bullets; only bullets get a level below, and a
        // net keeps its default.
        auto* actor = spawn<BaseActor>(hit.actorClass, kAt);
        ASSERT_NE(actor, nullptr);
        if (auto* shot = dynamic_cast<BulletActor*>(actor)) {
            shot->setLevel(hit.level);
        }
        const int experience = main->getExperience();
        const int gameScore = main->getGameScore();

        EXPECT_EQ(fish->hitByActor(hit.flag, actor), hit.used);
        EXPECT_EQ(fish->isAlive(), hit.alive);
        EXPECT_EQ(fish->getAnimationIndex(), hit.animation);
        ASSERT_EQ(fishServices.openedNets.size(), hit.net ? 1u : 0u);
        if (hit.net) {
            EXPECT_EQ(fishServices.openedNets[0].level, hit.level);
            // No seat is set on the actor here, and the opened net carries seat 4.
            EXPECT_EQ(fishServices.openedNets[0].seat, 4);
        }
        // Only the flagged net row credits experience, by the fish's score.
        EXPECT_EQ(main->getExperience(), experience + (hit.experience ? fish->getScore() : 0));
        EXPECT_EQ(main->getGameScore(), gameScore) << "the tutorial scores no session";
        if (actor->isAlive()) {
            actor->deactivate();
        }
        // Deactivated on every row, dead or alive, so the next row's swimmer starts clean.
        fish->deactivate();
    }
}

} // namespace
