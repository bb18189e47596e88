/*
 * Drives a player bullet. Init gives it its sprite, the hero-bullet group and a level, and
 * activate resets its seat, distance and particle. loadLevelSettings reads range and speed from
 * the settings tables by level. Each update moves it along m_direction and adds to the distance
 * flown. Past its range it opens a net; leaving the visible rect it simply ends. Either way it
 * then deactivates, and deactivation removes its particle and adds its level to the main player's
 * spend count.
 */
#include "game/weapons/BulletActor.h"
#include "game/ActorGroups.h"
#include "game/PlaySession.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "game/actors/FishNetActorBase.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/CreateGameObject.h"

using namespace engine2d;

namespace {

// The entry of a table by cannon level, or 0 past its end.
float entry(const std::vector<int>& table, int index)
{
    // For example, with a table of 10 entries, index 10 or −1 gives 0. A range of 0 opens the net
    // on the first update that counts any distance.
    return index >= 0 && index < static_cast<int>(table.size()) ? static_cast<float>(table[index]) : 0.0f;
}

} // namespace

BulletActor::~BulletActor()
{
    if (m_particle) {
        m_particle->release();
    }
}

void BulletActor::setParticle(CCParticleSystem* particle) { setRetained(m_particle, particle); }

bool BulletActor::init(const std::string& definitionName)
{
    return initBullet(definitionName, "Item-chaojiwuqi", "Item-chaojiwuqi.png", 1, 9);
}

bool BulletActor::initBullet(const std::string& definitionName, const char* spriteName, const char* imageFile,
    int level, int animation)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite(spriteName, imageFile)) {
        return false;
    }
    setGroup(ActorGroups::kHeroBullet);
    m_level = level;
    // A negative animation index keeps the sprite's current animation.
    if (animation >= 0) {
        setAnimationIndex(animation);
    }
    return true;
}

void BulletActor::activate()
{
    BaseActor::activate();
    m_seat = PlayerActorBase::kMainSeat;
    m_distance = 0;
    // Any particle retained from an earlier activation is let go here.
    setParticle(nullptr);
}

void BulletActor::loadLevelSettings()
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    m_range = entry(settings->bulletRange, m_level);
    // The range uses the entry at m_level and the speed uses the entry at m_level − 1, so level 1
    // reads speed entry 0.
    m_speed = entry(settings->bulletSpeed, m_level - 1);
}

void BulletActor::removeParticle()
{
    if (!m_particle) {
        return;
    }
    m_particle->stopSystem();
    m_particle->setVisible(false);
    m_particle->removeFromParentAndCleanup(true);
    setParticle(nullptr);
}

void BulletActor::deactivate()
{
    if (m_shellKind == kEnhancedShell || m_shellKind == kConfusionShell) {
        PlaySessionServices::shared().playShellBurst(m_shellKind, getPosition(), m_level);
    }
    removeParticle();
    if (PlaySession* session = PlaySession::current()) {
        PlayerActorBase* player = session->getMainPlayer();
        // Each deactivation adds the bullet's level to the spend count, but only when a session is
        // current.
        player->setSpendCount(player->getSpendCount() + m_level);
    }
    BaseActor::deactivate();
}

void BulletActor::update(float dt) { fly(dt, true); }

void BulletActor::fly(float dt, bool countDistance)
{
    if (!m_alive) {
        return;
    }
    if (countDistance) {
        m_distance += dt * m_speed;
    }
    if (m_distance > m_range) {
        openNet();
    } else if (VisibleRect::getVisibleRect().containsPoint(getPosition())) {
        CCPoint step(m_direction.x * dt * m_speed, m_direction.y * dt * m_speed);
        CCPoint position(getPosition().x + step.x, getPosition().y + step.y);
        setPosition(position);
        // atan2(x, y) measures from the +y axis, clockwise. A bullet moving right gets angle 90,
        // and its particle gets 270 − 90 = 180.
        float angle = std::atan2(step.x, step.y) * 180 / std::numbers::pi_v<float>;
        if (m_particle) {
            m_particle->setPosition(position);
            m_particle->setAngle(270 - angle);
        }
        setRotation(angle);
        return;
    }
    m_alive = false;
    deactivate();
}

void BulletActor::openNet()
{
    PlaySessionServices::shared().playSoundEffect("bgm_net.mp3");
    CreateGameObject* factory = CreateGameObject::sharedCreateGameObject();
    FishNetActorBase* net = factory->createFishNet(getPosition(), m_level, m_shellKind, m_seat, true, false);
    if (!net) {
        return;
    }
    CCParticleSystem* particle = factory->createNetParticle(net);
    net->setParticle(particle);
    PlaySession* session = PlaySession::current();
    // Without a session or a lower HUD layer, the particle is still handed to the net but never
    // shown.
    if (particle && session && session->getLowerHudLayer()) {
        particle->setPosition(getPosition());
        session->getLowerHudLayer()->addChild(particle, CreateGameObject::kNetParticleZ);
    }
    // The net joins the bullet's scene only if the bullet has one.
    if (QNScene* scene = getScene()) {
        scene->addObject(net);
    }
}
