#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/UserDefaults.h"
#include "framework/QNActor.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/fish/FishClasses.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/StageTracks.h"
#include "game/ui/CPlayerBackpack.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

using Source = PlayerActorBase::CoinSource;


class ScriptedPlayTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        velorin_test::SceneTest::SetUp();
        ShellPort::install(&shell);
    }
    void TearDown() override
    {
        ShellPort::install(nullptr);
        velorin_test::SceneTest::TearDown();
    }

    // Where the first fish above the score bar swims, if one does.
    static bool fishTarget(GameSceneBase* scene, CCPoint& at)
    {
        CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
        for (unsigned i = 0; i < fish->count(); ++i) {
            const CCPoint p = static_cast<QNActor*>(fish->objectAtIndex(i))->getPosition();
            if (p.x > 0 && p.x < 480 && p.y > GameScene::kMinimumTouchY + 10 && p.y < 320) {
                at = p;
                return true;
            }
        }
        return false;
    }

    velorin_test::SceneShell shell;
};

// A minute of stage 1, seeded, with a tap through the GL view on a fish
// every 0.4 s: every coin is accounted for by the money writer's sources,
// and the saved record holds the coins the play left.
TEST_F(ScriptedPlayTest, AMinuteOfFiringAtFishAccountsForEveryCoin)
{
    GameRandom::seed(7);
    registerFishClasses();
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    loadStageTracks(1);
    // The taps are aimed at fish, wherever they swim: the score bar's and
    // the backpack's own buttons and the music and snapshot buttons (which
    // open panels over play), under some of them, are kept out of the way.
    scene->getScoreBar()->setVisible(false);
    if (CCMenu* buttons = scene->getButtonMenu()) {
        buttons->setVisible(false);
    }
    if (CPlayerBackpack* backpack = scene->getUIMgr()->getBackpack()) {
        backpack->setVisible(false);
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    auto moved = [player](Source source) { return player->coinsMovedBy(source); };
    const long long start = player->money().intValue();
    long long feesBefore = moved(Source::Shot);
    long long creditsBefore = 0;
    for (Source source : { Source::Catch, Source::Chest, Source::Refill, Source::Purchase, Source::Grant,
             Source::Redeem, Source::Reward }) {
        creditsBefore += moved(source);
    }

    constexpr int kFrames = 60 * 60;
    constexpr int kTapEvery = 24;
    int taps = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        CCPoint at;
        if (frame % kTapEvery == 0 && fishTarget(scene, at)) {
            int id = 0;
            float x = at.x, y = 320 - at.y;
            CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
            CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
            ++taps;
        }
        tick();
    }
    long long credits = -creditsBefore;
    for (Source source : { Source::Catch, Source::Chest, Source::Refill, Source::Purchase, Source::Grant,
             Source::Redeem, Source::Reward }) {
        credits += moved(source);
    }
    const long long fees = moved(Source::Shot) - feesBefore;
    const int coins = player->money().intValue();
    EXPECT_GT(taps, 100);
    EXPECT_GT(scene->getShotCounter(), 50);
    EXPECT_GT(fees, 0);
    EXPECT_GT(moved(Source::Catch), 0) << "a minute of shots at fish catches some";
    EXPECT_EQ(start - fees + credits, coins);

    // Leaving saves the record; a fresh launch reads the same coins.
    leave(scene);
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    PlayerActorBase::purgeSharedPlayers();
    CorrinDBManager::purgeSharedManager();
    initDataBase();
    PlayerActorBase* relaunched = PlayerActorBase::sharedPlayerActor();
    relaunched->loadPlayer();
    EXPECT_EQ(relaunched->money().intValue(), coins);
}

} // namespace
