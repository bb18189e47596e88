/*
 * Plays the special shells' bursts and runs the enhanced shell's volley of extra nets. A burst
 * goes through playBurst: it checks for the playing game scene, opens an invisible net through the
 * shared factory, adds the net to the session's scene, then gives it a particle and a frame
 * animation in the effect layer. A volley is a CCannonBuff instance held only by the scheduler.
 * Each tick, openNextNet opens one random net, and finish unschedules it after the last net or
 * once its scene marker no longer sits in the current session's effect layer.
 */
#include "game/weapons/CCannonBuff.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/particle_nodes/CCParticleSystem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/sprites/QNSprite.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/actors/FishNetActorBase.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/player/PlayerActorBase.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/CreateGameObject.h"

using namespace engine2d;

namespace {

// The main player's game mode while the one-player game scene plays.
constexpr int kPlayingMode = 2;
// Every net these functions open is given the main seat, whichever seat fired the bullet.
constexpr int kBuffSeat = PlayerActorBase::kMainSeat;
// Burst nets open as level-1 nets and then catch at the bullet's level.
constexpr int kBurstOpeningLevel = 1;
constexpr float kEnhancedNetScale = 2.5f;
constexpr int kAnimationZ = 3;
constexpr int kBurstFrames = 8;
constexpr float kBurstFrameSeconds = 0.06f;
const char* const kConfusionFrames = "Effect_wenpon6_00%d.png";
const char* const kEnhancedFrames = "Effect_wenpon7_00%d.png";
// A volley opens 4 to 6 nets of level 5 or 6, kept this far from the edges
// of the screen (the margin is split between the two sides).
constexpr int kVolleyMinNets = 4;
constexpr int kVolleyNetSpread = 3;
constexpr int kVolleyOpeningLevel = 5;
constexpr float kVolleyMargin = 50;
constexpr float kVolleyPadMargin = 100;

// The play session while the one-player game scene is shown and the player
// plays in it, else null.
PlaySession* playingGameScene()
{
    // Null means every check failed: no session, another scene kind, a session not shown, or a
    // main player not in the playing mode.
    PlaySession* session = PlaySession::current();
    if (!session || session->getSceneKind() != PlaySession::kGameScene
        || !session->isShown()) {
        return nullptr;
    }
    return session->getMainPlayer()->getGameMode() == kPlayingMode ? session : nullptr;
}

// The net's particle at the net in the layer.
void addNetParticle(FishNetActorBase* net, CCNode* layer)
{
    // The net keeps the particle even when no layer is given; in that case the particle is made
    // but never added to the screen.
    CCParticleSystem* particle = CreateGameObject::sharedCreateGameObject()->createNetParticle(net);
    if (!particle) {
        return;
    }
    net->setParticle(particle);
    particle->setPosition(net->getPosition());
    if (layer) {
        layer->addChild(particle, CreateGameObject::kNetParticleZ);
    }
}

// The eight burst frames of the series, played once at the point with
// additive blending. Missing frames are left out, with one line.
void playBurstAnimation(const char* series, const CCPoint& point, CCNode* layer)
{
    if (!layer) {
        return;
    }
    CCArray* frames = CCArray::create();
    std::string firstMissing;
    // Frame names come from the series with i = 1 to 8 and are cut to 39 characters by the buffer.
    // A missing frame is skipped, so the animation plays the frames that were found, in order.
    for (int i = 1; i <= kBurstFrames; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, series, i);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        CCSprite* sprite = frame ? CCSprite::spriteWithSpriteFrame(frame) : nullptr;
        if (!sprite) {
            if (firstMissing.empty()) {
                firstMissing = name;
            }
            continue;
        }
        sprite->setPosition(point);
        sprite->setBlendFunc({ GL_ONE, GL_ONE });
        frames->addObject(sprite);
    }
    if (!firstMissing.empty()) {
        // For example, if frames 6 to 8 are missing, the count is 8 - 5 = 3 and the line names
        // frame 6.
        report("shell burst: %d of its %d frames are missing, from %s on; the burst shows without them",
            kBurstFrames - static_cast<int>(frames->count()), kBurstFrames, firstMissing.c_str());
    }
    if (frames->count() == 0) {
        return;
    }
    // The layer keeps the animation after addChild, so the creation reference is dropped right
    // away.
    auto* animation = new CSpriteAnimationLayer(frames, kBurstFrameSeconds);
    animation->initWithValue(1);
    layer->addChild(animation, kAnimationZ);
    animation->release();
}

// A burst net: opened at level 1 where the bullet burst, unseen, catching
// at the bullet's level with the net kind of its shell.
FishNetActorBase* openBurstNet(const CCPoint& point, int level, int netKind)
{
    // Opened passively and unshelled, so it catches once with the level-1 opening; its sprite is
    // hidden just after.
    FishNetActorBase* net = CreateGameObject::sharedCreateGameObject()->createFishNet(
        point, kBurstOpeningLevel, BulletActor::kNoShell, kBuffSeat, true, false);
    if (!net) {
        return nullptr;
    }
    if (netKind == FishNetActorBase::kConfusionNet) {
        net->activate();
    }
    if (net->getSprite()) {
        net->getSprite()->setVisible(false);
    }
    // The level is set after the opening, so the opening stays level 1 while the catch uses the
    // bullet's level.
    net->setLevel(level);
    if (netKind == FishNetActorBase::kEnhancedNet) {
        net->setNetScale(kEnhancedNetScale);
    }
    net->setNetKind(netKind);
    return net;
}

FishNetActorBase* playBurst(int netKind, const char* series, const CCPoint& point, int level)
{
    // The scene is checked before any net is taken from a pool, so nothing is opened outside play.
    PlaySession* session = playingGameScene();
    if (!session) {
        return nullptr;
    }
    FishNetActorBase* net = openBurstNet(point, level, netKind);
    if (!net) {
        return nullptr;
    }
    if (session->sessionScene()) {
        session->sessionScene()->addObject(net);
    }
    addNetParticle(net, session->getEffectLayer());
    playBurstAnimation(series, point, session->getEffectLayer());
    return net;
}

} // namespace

// Only kinds 1 and 2 get a net; 0 (no shell) and any other value are refused with a null result.
FishNetActorBase* CCannonBuff::playShellBurst(int shellKind, const CCPoint& point, int level)
{
    switch (shellKind) {
    case BulletActor::kConfusionShell:
        return playConfusionShellBurst(point, level);
    case BulletActor::kEnhancedShell:
        return playEnhancedShellBurst(point, level);
    default:
        report("shell burst of kind %d refused: only confusion (1) and enhanced (2) shells burst", shellKind);
        return nullptr;
    }
}

FishNetActorBase* CCannonBuff::playConfusionShellBurst(const CCPoint& point, int level)
{
    return playBurst(FishNetActorBase::kConfusionNet, kConfusionFrames, point, level);
}

FishNetActorBase* CCannonBuff::playEnhancedShellBurst(const CCPoint& point, int level)
{
    // Checked here as well, so that no volley starts outside play; playBurst makes the same check
    // again.
    if (!playingGameScene()) {
        return nullptr;
    }
    startVolley();
    return playBurst(FishNetActorBase::kEnhancedNet, kEnhancedFrames, point, level);
}

// Only a shown session is needed here, not the game scene kind or the playing mode. The net is
// opened active and invisible, so it catches again after each loop of its animation. Its particle
// goes to the lower HUD layer, where createNetParticle has already scaled it down.
FishNetActorBase* CCannonBuff::spawnPoisonNet(const CCPoint& point, int level)
{
    PlaySession* session = PlaySession::current();
    if (!session || !session->isShown()) {
        return nullptr;
    }
    FishNetActorBase* net = CreateGameObject::sharedCreateGameObject()->createFishNet(
        point, kBurstOpeningLevel, BulletActor::kNoShell, kBuffSeat, false, true);
    if (!net) {
        return nullptr;
    }
    net->activate();
    net->setLevel(level);
    net->setNetKind(FishNetActorBase::kPoisonNet);
    if (session->sessionScene()) {
        session->sessionScene()->addObject(net);
    }
    addNetParticle(net, session->getLowerHudLayer());
    return net;
}

CCannonBuff::CCannonBuff(int netCount, CCNode* sceneMarker)
    : m_netCount(netCount)
    , m_sceneMarker(sceneMarker)
{
    // The marker is held for the life of the volley; the destructor takes it off the screen and
    // lets it go.
    m_sceneMarker->retain();
}

CCannonBuff::~CCannonBuff()
{
    m_sceneMarker->removeFromParentAndCleanup(true);
    m_sceneMarker->release();
}

void CCannonBuff::startVolley()
{
    PlaySession* session = PlaySession::current();
    CCLayer* layer = session ? session->getEffectLayer() : nullptr;
    if (!layer) {
        return;
    }
    // The marker loses its parent when the scene's layers go.
    CCNode* marker = CCNode::create();
    if (!marker) {
        return;
    }
    layer->addChild(marker);
    // With a draw of 0.5, for example, the count is 4 + int(1.5) = 5 nets.
    const int count = kVolleyMinNets + static_cast<int>(kVolleyNetSpread * GameRandom::unit());
    // The scheduler keeps the volley until it unschedules itself.
    auto* volley = new CCannonBuff(count, marker);
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CCannonBuff::openNextNet), volley, kVolleyInterval, false);
    // After this, the scheduler's reference is the only one that keeps the volley alive.
    volley->release();
}

void CCannonBuff::openNextNet(float)
{
    // The volley belongs to the scene whose effect layer holds its marker:
    // once that scene is gone or replaced, it ends.
    PlaySession* current = PlaySession::current();
    // Any of three cases ends the volley: the marker has no parent, there is no session, or the
    // current session's effect layer is not the marker's parent.
    if (!m_sceneMarker->getParent() || !current || current->getEffectLayer() != m_sceneMarker->getParent()) {
        finish();
        return;
    }
    // Outside play the tick returns without counting a net, so the volley waits and resumes its
    // remaining nets later.
    PlaySession* session = playingGameScene();
    if (!session) {
        return;
    }
    const CCRect visible = VisibleRect::getVisibleRect();
    const int margin = static_cast<int>(isPad() ? kVolleyPadMargin : kVolleyMargin);
    // The margin is split evenly between the two sides. For a non-negative draw with width 480 and
    // margin 50, spanX is 430, so x lies from 25 to 454 past the visible origin; max(1, …) keeps
    // the modulus above zero on tiny screens.
    const int spanX = std::max(1, static_cast<int>(visible.size.width) - margin);
    const int spanY = std::max(1, static_cast<int>(visible.size.height) - margin);
    const float x = visible.origin.x + static_cast<float>(GameRandom::next() % spanX + margin / 2);
    const float y = visible.origin.y + static_cast<float>(GameRandom::next() % spanY + margin / 2);
    // A draw below half of kMax makes an upper net, which opens with the enhanced-shell animation
    // and later catches at level 4 instead of 3.
    const int upper = GameRandom::next() < GameRandom::kMax / 2 ? 1 : 0;
    const int openingLevel = kVolleyOpeningLevel + static_cast<int>(2 * GameRandom::unit());
    FishNetActorBase* net = CreateGameObject::sharedCreateGameObject()->createFishNet(CCPoint(x, y),
        openingLevel, upper ? BulletActor::kEnhancedShell : BulletActor::kNoShell, kBuffSeat, true, false);
    if (net) {
        // The nets open at level 5 or 6, but they catch at level 3 or 4, because this level is set
        // after createFishNet has opened them.
        net->setLevel(3 + upper);
        net->setNetKind(FishNetActorBase::kOrdinaryNet);
        if (session->sessionScene()) {
            session->sessionScene()->addObject(net);
        }
        addNetParticle(net, session->getEffectLayer());
        playBurstAnimation(kEnhancedFrames, CCPoint(x, y), session->getEffectLayer());
    }
    // Only opened ticks are counted, so a volley of 5 ends on its fifth net.
    if (++m_openedCount >= m_netCount) {
        finish();
    }
}

void CCannonBuff::finish()
{
    // Unscheduling releases the volley: nothing of it is touched after.
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CCannonBuff::openNextNet), this);
}
