/*
 * Implements the flying coin. init gives it the coin sprite and the gold prize group. setPath
 * turns a start and an end point into a speed and a unit direction, which update applies each
 * frame while moving the retained trail along. Leaving the visible rectangle calls deactivate. For
 * the last coin of a chest payout, deactivate first ends the reward through every big chest in the
 * scene; it then stops and drops the trail and unloads the reward effect sheets.
 */
#include "game/actors/GoldPrizeActorBase.h"

#include <cmath>
#include <numbers>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNScene.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/actors/MaxChestActorBase.h"
#include "game/actors/RewardEffectSheets.h"

using namespace engine2d;

GoldPrizeActorBase::~GoldPrizeActorBase()
{
    if (m_trail) {
        m_trail->release();
    }
}

void GoldPrizeActorBase::setTrail(CCParticleSystem* trail) { setRetained(m_trail, trail); }

bool GoldPrizeActorBase::init(const std::string& definitionName)
{
    QNGameObject::init(definitionName);
    m_lastChestCoin = false;
    if (!initWithSprite("coin", "Item-GoldStar.png")) {
        return false;
    }
    setAnimationIndex(0);
    m_speed = 100;
    m_direction = CCPointZero;
    m_alive = true;
    setGroup(ActorGroups::kGoldPrize);
    return true;
}

void GoldPrizeActorBase::setPath(const CCPoint& start, const CCPoint& end)
{
    CCPoint d(end.x - start.x, end.y - start.y);
    // The speed covers the distance in kFlightTime. From (0,0) to (300,400) the distance is 500,
    // so the speed is 333.3 per second and the direction is (0.6,0.8); the coin keeps that speed
    // past the end point.
    m_speed = ccpLength(d) / kFlightTime;
    m_direction = ccpNormalize(d);
    if (m_trail) {
        // atan2 takes x before y, so the angle is measured from straight up. Going up (0,1) gives
        // 0 and a trail angle of 270, pointing down; going right (1,0) gives pi/2 and 180,
        // pointing left, always against the flight.
        float angle = std::atan2(m_direction.x, m_direction.y);
        m_trail->setAngle(angle / -std::numbers::pi_v<float> * 180 + 270);
    }
}

void GoldPrizeActorBase::update(float dt)
{
    // A sprite found stopped is restarted and the coin does not move in that frame.
    if (m_sprite && !m_sprite->isPlaying()) {
        m_sprite->setPlaying(true);
        return;
    }
    const float step = m_speed * dt;
    CCPoint position(m_position.x + m_direction.x * step, m_position.y + m_direction.y * step);
    setPosition(position);
    if (m_trail) {
        m_trail->setPosition(position);
    }
    // Only a coin still marked alive is deactivated here, once its new position is outside the
    // visible rectangle.
    if (m_alive && !VisibleRect::getVisibleRect().containsPoint(position)) {
        deactivate();
    }
}

void GoldPrizeActorBase::deactivate()
{
    // The flag goes first: paying deactivates the chests, never this coin again.
    if (m_lastChestCoin) {
        m_lastChestCoin = false;
        if (QNScene* scene = getScene()) {
            CCArray* chests = scene->objectsInGroup(ActorGroups::kMaxChest);
            for (unsigned int i = 0; i < chests->count(); ++i) {
                if (auto* chest = dynamic_cast<MaxChestActorBase*>(chests->objectAtIndex(i))) {
                    chest->deleteBigChest(nullptr);
                }
            }
        }
    }
    if (m_trail) {
        // The system is stopped and hidden before it is removed from its parent, and the field is
        // then cleared so later update and setPath calls skip the trail.
        m_trail->stopSystem();
        m_trail->setVisible(false);
        m_trail->removeFromParentAndCleanup(true);
        setTrail(nullptr);
    }
    BaseActor::deactivate();
    // This drops every sheet recorded by RewardEffectSheets::load, including the ones the chest
    // loaded for its light and flying book.
    RewardEffectSheets::unload();
}
