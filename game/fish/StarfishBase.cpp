/*
 * Flies the starfish in a straight line to its resting point and pays its prize once it is caught.
 * setStartPosition sets the direction, and update calls moveStep each frame until the flight
 * stops. catchStarfish schedules payPrize 0.5 s later. payPrize credits the coins and deactivates
 * the starfish, and deactivate also unschedules a prize not yet paid.
 */
#include "game/fish/StarfishBase.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ui/StaticGameUIBase.h"
#include "game/weapons/BulletActor.h"

using namespace engine2d;

namespace {

constexpr int kStarfishCaughtAnimation = 1;
constexpr int kStarfishPopUpZ = 100;

CCScheduler* starfishScheduler() { return CCDirector::sharedDirector()->getScheduler(); }

} // namespace

void StarfishBase::update(float dt)
{
    // After the flight stops the starfish holds still.
    if (!m_stopped) {
        moveStep(dt);
    }
}

void StarfishBase::activate()
{
    // Reset so that a starfish reused from its pool flies and can be caught again.
    m_stopped = false;
    m_caught = false;
    BaseActor::activate();
}

void StarfishBase::deactivate()
{
    // Drops a prize still pending, so payPrize does not run on a starfish back in its pool.
    starfishScheduler()->unscheduleAllSelectorsForTarget(this);
    BaseActor::deactivate();
}

bool StarfishBase::hitTest(BaseActorBase* actor)
{
    if (auto* bullet = dynamic_cast<BulletActor*>(actor)) {
        const int kind = bullet->getBulletKind();
        // Ray and storm shots pass through; every other actor goes to the base filter.
        if (kind == BulletActor::kRayBullet || kind == BulletActor::kStormBullet) {
            return false;
        }
    }
    return canCollide(actor);
}

void StarfishBase::setStartPosition(const CCPoint& endPoint)
{
    m_endPoint = endPoint;
    const CCPoint corner = VisibleRect::rightTop();
    const CCPoint way(endPoint.x - corner.x, endPoint.y - corner.y);
    // A resting point at the corner itself gives a zero direction, and the first step then ends
    // the flight there.
    m_direction = ccpLength(way) > 0 ? ccpNormalize(way) : CCPointZero;
}

void StarfishBase::moveStep(float dt)
{
    // The step was set for a 60th of a second; the frame's own time scales
    // it, so the flight takes as long at any frame rate. Reaching the
    // resting point, wherever it lies, ends the flight there.
    const float step = m_speed * kStepPerFrame * dt / kFramePeriod;
    // On a phone at 60 frames a second the step is 400 x 0.017 = 6.8 points; at 30 frames a second
    // it is 13.6.
    const CCPoint here = getPosition();
    // The distance still ahead along the flight direction. Once it is no more than a step, or the
    // point has been passed, the starfish snaps to its resting point.
    const float left = (m_endPoint.x - here.x) * m_direction.x + (m_endPoint.y - here.y) * m_direction.y;
    if (left <= step) {
        setPosition(m_endPoint);
        m_stopped = true;
        return;
    }
    setPosition(CCPoint(here.x + m_direction.x * step, here.y + m_direction.y * step));
}

void StarfishBase::catchStarfish()
{
    // Later hits on a caught starfish do nothing until activate clears the flag.
    if (m_caught) {
        return;
    }
    m_caught = true;
    setAnimationIndex(kStarfishCaughtAnimation);
    // Scheduled as a repeating selector; payPrize unschedules itself on its first call.
    starfishScheduler()->scheduleSelector(schedule_selector(StarfishBase::payPrize), this, kPrizeDelay, false);
}

void StarfishBase::payPrize(float)
{
    // Unscheduled first, so the prize is paid once.
    starfishScheduler()->unscheduleSelector(schedule_selector(StarfishBase::payPrize), this);
    // With the default value 1 the prize is 10 coins.
    const int amount = m_value * kCoinsPerValue;
    PlaySessionServices::shared().playSoundEffect("bgm_coin_01.mp3");
    const CCPoint at = getPosition();
    StaticGameUIBase::launchCoin(amount, at, CCPoint(kCoinTargetX, kCoinTargetY), getScene(), false);
    showStarfishPrize(amount);
    PlaySession* session = PlaySession::current();
    // Outside a session the shared player gets the coins.
    PlayerActorBase* player = session ? session->getMainPlayer() : PlayerActorBase::sharedPlayerActor();
    // The coin flight and the pop-up show even when no player is credited.
    if (amount > 0 && player) {
        player->changeCoins(PlayerActorBase::CoinSource::Catch, amount);
        AnalyticsPort::shared().addAnalyticsCoinsEarned(amount);
    }
    deactivate();
}

void StarfishBase::showStarfishPrize(int amount)
{
    QNScene* scene = getScene();
    // Shown on the scene's main layer at z 100, or given a null layer when the starfish has no
    // scene.
    StaticGameUIBase::popUpAmount(amount, getPosition(), scene ? scene->getMainLayer() : nullptr, kStarfishPopUpZ, kStarfishPopUpZ);
}
