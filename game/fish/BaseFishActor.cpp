/*
 * Implements the fish's frame update, hit handling and payout. update either follows the track or
 * calls freeSwim, which runs the drift spiral, the scare timer and the swim pattern. collidesWith
 * routes bullets to hitByBullet and nets to tryNetCatch, while hitByActor serves the tutorial's
 * hits. A taken fish dies first; its coins come later from onDeathAnimationEnd through awardCatch,
 * which sends pooled coin prizes from the sprite's marker points to the owner's corner. The flags
 * m_alive, m_scared and m_drifting, shared by these methods, choose each frame's path.
 */
#include "game/fish/BaseFishActor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/PlaySession.h"
#include "game/actors/FishNetActorBase.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/fish/FishServices.h"
#include "game/player/PlayerActorBase.h"
#include "game/weapons/BulletActor.h"

using namespace engine2d;

namespace {

// The scene kind of the two-player scene.
constexpr int kTwoPlayerSceneKind = 2;

// Kind indexes a lightning bolt passes through until it has exploded.
bool boltPassesThrough(int kindIndex) { return kindIndex >= 7 && kindIndex <= 10; }

// Where the coins of a catch fly, by the seat that took the fish.
CCPoint coinTarget(int seat)
{
    // Seats 0 and 1 send coins to the middle of the left and right edges; seats 2, 3 and 4 send
    // them to points on the bottom edge; any other seat sends them to the origin.
    switch (seat) {
    case 4:
        return CCPoint(384, 0);
    case 0:
        return CCPoint(0, 384);
    case 1:
        return CCPoint(1024, 384);
    case 2:
        return CCPoint(110, 0);
    case 3:
        return CCPoint(1110, 0);
    default:
        return CCPointZero;
    }
}

} // namespace

bool BaseFishActor::init(const std::string& definitionName)
{
    return BaseFishActorBase::init(definitionName);
}

bool BaseFishActor::initWithName(const std::string& spriteName, const std::string& sheet)
{
    return BaseFishActorBase::initWithName(spriteName, sheet);
}

bool BaseFishActor::initKind(const std::string& definitionName, const FishKind& kind)
{
    // Qualified call: the subclasses' init override calls initKind, so a virtual call here would
    // call itself forever.
    if (!BaseFishActor::init(definitionName) || !initWithName(kind.spriteName, kind.sheet)) {
        return false;
    }
    setKindIndex(kind.kindIndex);
    setSizeClass(kind.sizeClass);
    return true;
}

void BaseFishActor::update(float dt)
{
    followAttachedEffects();
    if (inTrackMode()) {
        BaseFishActorBase::update(dt);
    } else {
        freeSwim(dt);
    }
}

void BaseFishActor::freeSwim(float dt)
{
    if (!m_alive) {
        return;
    }
    // A drifting fish only spirals; the scare timer and the swim pattern wait.
    if (m_drifting) {
        drift(dt);
        return;
    }
    if (m_scared) {
        m_scareTime += dt;
        // Set on every scared frame: small fish 1.2, medium 0.8, any other class 0.6.
        m_movement.speedFactor = m_sizeClass == kSmall ? 1.2f : (m_sizeClass == kMedium ? 0.8f : 0.6f);
        // Ends once the dt sums reach three seconds; then the fish returns to calm speed and a
        // puffer deflates, with its animation reset when the deflate animation ends.
        if (m_scareTime >= kScareTime) {
            m_scared = 0;
            m_scareTime = 0;
            m_movement.speedFactor = kCalmSpeedFactor;
            if (kindId() == kPufferId) {
                setAnimationIndex(kDeflateAnimation);
                if (m_sprite) {
                    m_sprite->setAnimationEndCallback(
                        callfunc_selector(BaseFishActorBase::resetAnimation), this);
                }
            }
        }
    }
    switch (m_movement.swimPattern) {
    case kSwimStraight:
        swimStraight(dt);
        break;
    case kSwimWaves: {
        swimWaves(dt);
        // A fish swimming in waves is taken off once it is the margin past the far side (286
        // points on a pad, 128 elsewhere): past the right edge when heading right, below -margin
        // when heading left.
        const float margin = isPad() ? 286 : 128;
        const float x = getPosition().x;
        if (m_alive
            && (m_movement.headingRight ? x > VisibleRect::getVisibleRect().size.width + margin
                                        : x < -margin)) {
            deactivate();
        }
        break;
    }
    case kSwimLoop:
        swimLoop(dt);
        break;
    case kSwimCentreOrbit:
        swimCentreOrbit(dt);
        break;
    case kSwimTargetOrbit:
        swimTargetOrbit(dt);
        break;
    default:
        break;
    }
}

void BaseFishActor::scare()
{
    // During the formation phase a hit neither inflates a puffer nor sets the flag.
    if (FishServices::shared().isSceneFormationPhase()) {
        return;
    }
    if (kindId() == kPufferId) {
        setAnimationIndex(kInflateAnimation);
        if (m_sprite) {
            m_sprite->setAnimationEndCallback(callfunc_selector(BaseFishActorBase::resetAnimation), this);
        }
    }
    // An already scared fish keeps its timer, so repeated hits do not lengthen the scare.
    if (!m_scared) {
        m_scared = 1;
    }
}

bool BaseFishActor::collidesWith(BaseActorBase* actor)
{
    if (!actor || !canCollide(actor)) {
        return false;
    }
    switch (actor->getActorType()) {
    case 2:
        return hitByBullet(actor);
    case FishNetActorBase::kActorType:
        return tryNetCatch(static_cast<FishNetActorBase*>(actor));
    default:
        return false;
    }
}

bool BaseFishActor::hitByBullet(BaseActorBase* actor)
{
    auto* bullet = dynamic_cast<BulletActor*>(actor);
    // A fish already taken is past every hit, so it pays once.
    if (!bullet || !m_alive) {
        return false;
    }
    const int kind = bullet->getBulletKind();
    switch (kind) {
    case BulletActor::kRayBullet:
    case BulletActor::kStormBullet:
    case BulletActor::kHarpoonBullet:
        // A lightning bolt that has not exploded passes kinds 7 to 10 without effect; on any other
        // kind it explodes, and the fish dies. A finished bolt, a laser or a harpoon kills
        // directly.
        if (kind == BulletActor::kStormBullet && !bullet->isFinished()) {
            if (boltPassesThrough(m_kindIndex)) {
                return false;
            }
            bullet->onHitFish();
        }
        die(bullet->getSeat());
        // A harpoon credits experience only; a laser or a bolt credits the chest and level-up but
        // no experience.
        creditBulletCatch(bullet->getSeat(), kind != BulletActor::kHarpoonBullet,
            kind == BulletActor::kHarpoonBullet);
        return true;
    case BulletActor::kSwirlBullet:
        // A swirl starts a spiral around the bullet, credits the main seat with experience and
        // kills the fish for its owner seat.
        startDrift(bullet->getPosition());
        creditBulletCatch(kMainSeat, false, true);
        die(m_ownerSeat);
        return true;
    default:
        // Any other bullet scares the fish and opens a net at the bullet; it returns false because
        // the fish is not taken.
        scare();
        openNetAt(bullet->getPosition(), bullet->getLevel(), bullet->getSeat(), bullet->getShellKind(),
            bullet->getFireStamp());
        bullet->onHitFish();
        return false;
    }
}

void BaseFishActor::creditBulletCatch(int seat, bool chestAndLevel, bool experience)
{
    const char* name = definitionName().c_str();
    PlaySession* session = PlaySession::current();
    // The main seat gets the full credit; seats 0 and 1 get only score and tally; other seats get
    // nothing.
    if (session && seat == kMainSeat) {
        PlayerActorBase* player = session->getMainPlayer();
        if (chestAndLevel && m_chestFish) {
            showChestBurst();
        }
        player->addCatchScore(m_score, 0, experience ? 1 : 0, 1);
        // One catch raises the level by at most one.
        if (chestAndLevel && player->isLevelUpReached()) {
            player->setLevel(player->getLevel() + 1);
            FishServices::shared().showLevelUpPrompt();
        }
        if (player->getTutorialPlayed()) {
            noteSharkCatch(player);
        }
        player->addCatchedFish(name);
    } else if (session && (seat == 0 || seat == 1)) {
        PlayerActorBase* player = session->getSeatPlayer(seat);
        player->addCatchScore(m_score, 1, experience ? 1 : 0, 0);
        player->countCatchedFish(name);
    }
}

bool BaseFishActor::hitByActor(bool flag, BaseActorBase* actor)
{
    if (!m_alive) {
        return false;
    }
    if (auto* bullet = dynamic_cast<BulletActor*>(actor)) {
        const int kind = bullet->getBulletKind();
        // Uses the same bolt rule as hitByBullet.
        if (kind == BulletActor::kStormBullet && !bullet->isFinished()) {
            if (boltPassesThrough(m_kindIndex)) {
                return false;
            }
            bullet->onHitFish();
        }
        openPlainNetAt(bullet->getPosition(), bullet->getLevel(), bullet->getShellKind());
        // A laser or a bolt kills for the owner seat; other bullets are removed and only scare the
        // fish, though the hit still counts as used.
        if (kind == BulletActor::kRayBullet || kind == BulletActor::kStormBullet) {
            die(m_ownerSeat);
        } else {
            bullet->deactivate();
            scare();
        }
        return true;
    }
    if (dynamic_cast<FishNetActorBase*>(actor)) {
        // A net takes the fish only when flag is set, and never a scared puffer.
        if (!flag || (kindId() == kPufferId && m_scared)) {
            return false;
        }
        die(m_ownerSeat);
        if (PlaySession* session = PlaySession::current()) {
            PlayerActorBase* player = session->getMainPlayer();
            player->addExperience(m_score);
            player->countCatchedFish(definitionName().c_str());
        }
        return true;
    }
    return false;
}

bool BaseFishActor::tryNetCatch(FishNetActorBase* net)
{
    // The net from this fish's own poisoning never rolls a catch against it.
    if (!net || net == m_poisonNet) {
        return false;
    }
    const bool caught = rollCatch(net);
    // For a confusion net, a miss poisons the fish and a catch attaches the poison particles.
    if (net->getNetType() == FishNetActorBase::kConfusionNet) {
        if (!caught) {
            poisonFish();
        } else {
            attachEffect(CCParticleSystemQuad::particleWithFile(
                PlaySessionServices::shared().resolveResourceName("lizi_fish_zhongdu.plist").c_str()));
        }
    }
    return caught;
}

void BaseFishActor::onDeathAnimationEnd() { awardCatch(true); }

void BaseFishActor::awardCatch(bool showEffects)
{
    PlaySession* session = PlaySession::current();
    showScorePopupHere();
    QNScene* scene = getScene() ? getScene() : getCurrentScene();
    const int points = m_sprite ? m_sprite->framePointCount() : 0;
    // No coins fly without a score, without marker points or without a scene; the crediting below
    // still runs.
    if (m_score != 0 && points > 0 && scene) {
        const CCPoint target = coinTarget(m_ownerSeat);
        // The sprite keeps its turn as radians with the sign reversed.
        const float r = m_sprite->getRotationRadians();
        for (int i = 0; i < points; ++i) {
            auto* coin = dynamic_cast<GoldPrizeActorBase*>(takeActorFromPool("GoldPrizeActor"));
            if (!coin) {
                break;
            }
            const float reach = ccpLength(m_sprite->framePoint(i));
            // Only the marker's distance is kept, so every coin starts on one ray along the
            // sprite's turn; a reach of 30 at r = 0 starts 30 points right of the fish.
            const CCPoint at(getPosition().x + reach * std::cos(r), getPosition().y + reach * std::sin(r));
            CCParticleSystemQuad* trail = CCParticleSystemQuad::particleWithFile(
                PlaySessionServices::shared().resolveResourceName("goldlizi.plist").c_str());
            // Each coin carries an equal share of the score, one coin for each marker point.
            coin->setCoinValue(m_score / points);
            coin->setPosition(at);
            coin->setTrail(trail);
            coin->activate();
            coin->setPath(at, target);
            scene->addObject(coin);
            // The trail is shown only when its particle file loaded and an effect layer exists, at
            // z-order 3.
            if (CCNode* layer = trail ? effectLayer() : nullptr) {
                trail->setPosition(at);
                layer->addChild(trail, 3);
            }
        }
    }
    // In the two-player scene only seats 0 and 1 get fight coins; elsewhere the session's coins
    // grow while it is shown. A catch never credits both.
    if (scene && scene->getSceneKind() == kTwoPlayerSceneKind) {
        if (m_ownerSeat == 0 || m_ownerSeat == 1) {
            FishServices::shared().addFightPlayerCoins(m_ownerSeat, m_score);
        }
    } else if (session && session->isShown()) {
        session->addCatchCoins(m_score);
    }
    if (showEffects) {
        playCatchEffect();
    }
}

void BaseFishActor::drift(float dt)
{
    // The angle drops by a quarter turn each second and the radius shrinks by 20 points each
    // second down to 0, so a fish at radius 100 reaches the centre after 5 seconds.
    m_driftAngle -= dt * std::numbers::pi_v<float> / 2;
    m_driftRadius = std::max(0.0f, m_driftRadius - 20 * dt);
    setPosition(CCPoint(m_driftCentre.x + m_driftRadius * std::cos(m_driftAngle),
        m_driftCentre.y + m_driftRadius * std::sin(m_driftAngle)));
}
