/*
 * Runs a net through its life: init ties it to the main layer's net batch, activate resets its
 * per-use state, openPassive or openActive sets what the animation's end does, judgeFish spends
 * energy in one pass, and deactivate drops the effect, re-evaluates difficulty and leaves play.
 * openActive sets itself as its own end callback, so an active net loops until deactivate clears
 * that callback.
 */
#include "game/actors/FishNetActorBase.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

// The node of the net sheet's batch in the game scene's main layer.
constexpr int kNetBatchTag = 30003;

} // namespace

FishNetActorBase::~FishNetActorBase()
{
    if (m_effect) {
        m_effect->release();
    }
}

void FishNetActorBase::setEffect(CCNode* effect) { setRetained(m_effect, effect); }

bool FishNetActorBase::init(const std::string& definitionName)
{
    QNGameObject::init(definitionName);
    QNGameController* game = QNGameController::sharedGame();
    QNScene* scene = game ? game->getScene() : nullptr;
    CCLayer* mainLayer = scene ? scene->getMainLayer() : nullptr;
    // Without a controller, scene or main layer the net gets a null batch node.
    setBatchNode(mainLayer ? mainLayer->getChildByTag(kNetBatchTag) : nullptr);
    if (!initWithSprite("bullet", "SmallItem.png")) {
        return false;
    }
    setGroup(ActorGroups::kFishNet);
    m_level = 1;
    m_energy = kFullEnergy;
    m_netScale = 1.0f;
    m_netValueA = 0;
    return true;
}

void FishNetActorBase::activate()
{
    BaseActor::activate();
    m_judging = true;
    m_netType = kOrdinaryNet;
    m_animationIndex = 0;
    m_netScale = 1.0f;
    // Clears any effect left from the net's previous use.
    setEffect(nullptr);
    m_opened = false;
    m_energy = kFullEnergy;
    if (m_sprite) {
        m_sprite->setAnimation(0);
    }
    m_seat = PlayerActorBase::kMainSeat;
    m_netValueA = 0;
}

void FishNetActorBase::openActive()
{
    PlaySession* session = PlaySession::current();
    // Outside a shown session nothing is reset and no new end callback is set.
    if (!session || !session->isShown()) {
        return;
    }
    m_judging = true;
    m_animationIndex = 0;
    if (m_sprite) {
        m_sprite->setAnimation(0);
    }
    m_energy = kFullEnergy;
    if (!m_opened) {
        // Once opened the net stays opened; a level-0 net stays unopened and plays animation -1.
        m_opened = m_level != 0;
    }
    setAnimationIndex(m_opened ? 0 : -1);
    if (m_sprite) {
        m_sprite->setAnimationEndCallback(callfunc_selector(FishNetActorBase::openActive), this);
    }
}

void FishNetActorBase::openPassive()
{
    // Animations count from 0, so a level-3 net plays animation 2.
    setAnimationIndex(m_level - 1);
    if (m_sprite) {
        m_sprite->setAnimationEndCallback(callfunc_selector(FishNetActorBase::deactivate), this);
    }
}

void FishNetActorBase::judgeFish(CCArray* fish, int energyStep, const FishJudge& judge)
{
    if (!m_judging) {
        return;
    }
    // A null list skips the loop but still clears the flag.
    for (unsigned int i = 0; fish && i < fish->count(); ++i) {
        auto* actor = dynamic_cast<BaseActorBase*>(fish->objectAtIndex(i));
        if (!actor || !isCollidingWith(actor)) {
            continue;
        }
        // Energy falls only for accepted fish: with a step of 30, two accepted fish leave 40.
        if (judge(actor, hitTest(actor))) {
            m_energy -= energyStep;
        }
    }
    m_judging = false;
}

void FishNetActorBase::deactivate()
{
    if (m_sprite) {
        m_sprite->setVisible(true);
    }
    if (m_effect) {
        m_effect->setVisible(false);
        m_effect->removeFromParentAndCleanup(true);
        setEffect(nullptr);
    }
    if (m_sprite) {
        m_sprite->setAnimationEndCallback(nullptr, nullptr);
    }
    PlaySession* current = PlaySession::current();
    PlayerActorBase* player = current ? current->getMainPlayer() : nullptr;
    GameSetting* settings = GameSetting::sharedGameSetting();
    // The counters are zeroed after each evaluation, so the threshold is measured from the last
    // one.
    if (player && player->getSpendCount() >= settings->getDifficultySpendThreshold()) {
        PlaySession* session = player->getPlaySession();
        // Only the one-player game scene passes the stage multiplier; the two-player scene or a
        // player without a session passes 1.
        bool normalGame = session && session->getSceneKind() == PlaySession::kGameScene;
        settings->updateDifficultyFactor(
            normalGame ? session->getStageCoinMultiplier() : 1, player->getSpendCount(), player->getGainCount());
        player->setSpendCount(0);
        player->setGainCount(0);
    }
    BaseActor::deactivate();
}
