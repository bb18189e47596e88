/*
 * Shared flight for the gem and energy drops. gameSession gates them on a shown game scene, fly
 * moves a sprite in a straight line and then calls back, and finish tears the layer down.
 */
#include "game/fish/DropFlight.h"

#include <cmath>

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/support/CCPointExtension.h"
#include "game/PlaySession.h"

using namespace engine2d;

PlaySession* DropFlight::gameSession()
{
    PlaySession* session = PlaySession::current();
    return session && session->getSceneKind() == PlaySession::kGameScene && session->isShown() ? session : nullptr;
}

void DropFlight::fly(CCNode* sprite, CCNode* particle, const CCPoint& target, float speed, CCObject* arrival,
    SEL_CallFunc onArrive)
{
    const CCPoint from = sprite->getPosition();
    const CCPoint d(target.x - from.x, target.y - from.y);
    // atan2(dx,dy) measures from the +y axis. It is turned into degrees, truncated to int and then
    // taken modulo 90, so a target straight to the right gives 90.05, then 90, then 0. The move
    // lasts distance/speed, so 240 points at 120 takes 2 s.
    const float rotation = static_cast<float>(static_cast<int>(std::atan2(d.x, d.y) * 180 / 3.14f) % 90);
    sprite->setRotation(rotation);
    if (particle) {
        particle->setRotation(-rotation);
    }
    sprite->runAction(CCSequence::createWithTwoActions(
        CCMoveTo::create(ccpLength(d) / speed, target), CCCallFunc::create(arrival, onArrive)));
}

void DropFlight::finish(CCNode* layer)
{
    layer->removeAllChildrenWithCleanup(true);
    layer->removeFromParentAndCleanup(true);
}
