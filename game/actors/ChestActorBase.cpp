/*
 * Implements the small chest: init puts it on the chest sprite in the chest group, activate hides
 * the sprite before the base activation, and flyToCentre moves it to the gather point, where it
 * asks the session services for the big chests before it leaves play. setEffect retains its node
 * and the destructor releases it.
 */
#include "game/actors/ChestActorBase.h"

#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "game/ActorGroups.h"

using namespace engine2d;

ChestActorBase::~ChestActorBase()
{
    if (m_effect) {
        m_effect->release();
    }
}

void ChestActorBase::setEffect(CCNode* effect) { setRetained(m_effect, effect); }

bool ChestActorBase::init(const std::string& definitionName)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite("chest", "Item-Chest.png")) {
        return false;
    }
    setAnimationIndex(0);
    setGroup(ActorGroups::kChest);
    m_chestValue = 0;
    m_chestFlagB = false;
    return true;
}

void ChestActorBase::activate()
{
    if (CCNode* node = getSpriteNode()) {
        node->setVisible(false);
    }
    BaseActor::activate();
}

void ChestActorBase::deactivate()
{
    // Clears every scheduler callback aimed at the chest so none fires after it leaves play.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    BaseActor::deactivate();
}

CCPoint ChestActorBase::gatherPoint()
{
    CCPoint centre = VisibleRect::center();
    // On a pad the point is 50 points above the centre, elsewhere 20; a centre of (480, 320) on a
    // pad gives (480, 370).
    return CCPoint(centre.x, centre.y + (isPad() ? 50 : 20));
}

QNScene* ChestActorBase::playScene() { return getScene() ? getScene() : getCurrentScene(); }

CCNode* ChestActorBase::addBurst(const char* plist)
{
    // A missing file, scene or engine scene yields null and adds nothing.
    std::string name = PlaySessionServices::shared().resolveResourceName(plist);
    CCParticleSystemQuad* burst = CCParticleSystemQuad::particleWithFile(name.c_str());
    QNScene* scene = playScene();
    if (!burst || !scene || !scene->getCCScene()) {
        return nullptr;
    }
    burst->setPosition(syncPosition());
    scene->getCCScene()->addChild(burst, 10);
    return burst;
}

void ChestActorBase::showOpenEffect() { addBurst("kaibaoxiang02.plist"); }

void ChestActorBase::flyToCentre()
{
    CCNode* node = getSpriteNode();
    if (!node) {
        return;
    }
    // With no sprite node the chest neither flies nor leaves play.
    node->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(1.0f, gatherPoint()),
        CCCallFunc::create(this, callfunc_selector(ChestActorBase::arriveAtCentre))));
}

void ChestActorBase::arriveAtCentre()
{
    // The big chests are spawned before deactivate, while this chest is still in play.
    PlaySessionServices::shared().spawnBigChests();
    deactivate();
}

CCRect ChestActorBase::boundingRect()
{
    CCPoint p = syncPosition();
    // 68 and 58 are half of 136 and 116, so a chest at (100, 200) covers x 32 to 168 and y 142 to
    // 258.
    return CCRect(p.x - 68, p.y - 58, 136, 116);
}

void ChestActorBase::addScoreNumber() { CCAssert(false, "a small chest shows no score"); }

void ChestActorBase::addGoldPrize() { CCAssert(false, "a small chest pays no gold"); }

void ChestActorBase::initScoreNumber() { CCAssert(false, "a small chest has no reward preview"); }

void ChestActorBase::addGoldPrizeDel(CCDictionary*) { CCAssert(false, "a small chest pays no gold"); }

void ChestActorBase::deleteBigChest(CCNode*) { CCAssert(false, "a small chest has no reward"); }

void ChestActorBase::DrawOval() { CCAssert(false, "a small chest draws no oval"); }
