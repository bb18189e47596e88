/*
 * Gives the play session its sound, shell-burst, chest-round and prize-number services for the
 * game scene. Chest calls reach the current scene's chest round through its UI manager. They do
 * nothing when the scene, the manager or the round is absent.
 */
#include "game/scenes/GameScenePlaySession.h"

#include "audio/SimpleAudioEngine.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/scenes/GameSceneBase.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/ChestGameLayer.h"
#include "game/ui/StaticGameUIBase.h"
#include "game/weapons/CCannonBuff.h"

namespace {

// The current game scene's chest round, or null.
ChestGameLayer* chestRound()
{
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    GameSceneUIMgr* ui = scene ? scene->getUIMgr() : nullptr;
    return ui ? ui->getChestGameLayer() : nullptr;
}

} // namespace

// playSoundEffect returns the audio engine's id unchanged, so the two "nothing played" values must
// be equal for callers testing against the services' constant. The build fails if they differ.
static_assert(PlaySessionServices::kNothingPlayed == engine2d::SimpleAudioEngine::kNothingPlayed);

unsigned int GameScenePlaySession::playSoundEffect(const std::string& file)
{
    return engine2d::SimpleAudioEngine::sharedEngine()->playEffect(file.c_str());
}

void GameScenePlaySession::playShellBurst(int shellKind, const engine2d::CCPoint& point, int level)
{
    CCannonBuff::playShellBurst(shellKind, point, level);
}

engine2d::CCNode* GameScenePlaySession::chestGameLayer() { return chestRound(); }

void GameScenePlaySession::spawnBigChests()
{
    if (ChestGameLayer* round = chestRound()) {
        round->spawnBigChests();
    }
}

void GameScenePlaySession::addGoButton()
{
    if (ChestGameLayer* round = chestRound()) {
        round->addGoButton();
    }
}

void GameScenePlaySession::startChestShuffle()
{
    if (ChestGameLayer* round = chestRound()) {
        round->startChestShuffle();
    }
}

void GameScenePlaySession::showPrizeNumber(int coins, const engine2d::CCPoint& point)
{
    PlaySession* session = PlaySession::current();
    // The number is placed on the main layer of the current play session's scene. With no session
    // or scene, the parent handed over is null.
    QNScene* scene = session ? session->sessionScene() : nullptr;
    StaticGameUIBase::popUpAmount(coins, point, scene ? scene->getMainLayer() : nullptr,
        StaticGameUIBase::kPrizeSignZ, StaticGameUIBase::kPrizeNumberZ);
}
