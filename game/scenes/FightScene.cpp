/*
 * Runs the two-player round in the scene's own update rather than through a session controller.
 * Each of two seats has its fight player, weapon manager, score bar and shot queue; any seat value
 * but 1 is taken as 0. Touches go to the seat of their screen half. A released tap is queued as a
 * point string while its seat is ready and fired from update, one per seat per frame, under the
 * fire cooldown. update then advances the round clock, the actors and the fish waves until
 * roundOver ends the round with the result pictures and the game-over panel. enterScene must run
 * before update, since it builds the bars, managers and queues that both read.
 */
#include "game/scenes/FightScene.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/ObjectTimers.h"
#include "game/actors/FishNetActorBase.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/FishGroup.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerActor.h"
#include "game/scenes/KeypadLayer.h"
#include "game/settings/GameSetting.h"
#include "game/ui/GameOverLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/EquippedShell.h"
#include "game/weapons/WeaponManagerFight.h"
#include "game/weapons/WeaponSpecialRayFight.h"

#include <cmath>
#include <cstdlib>

using namespace engine2d;

namespace {

constexpr const char* kBlurImage = "bgblur01_01.png";
constexpr float kBlurFadeIn = 0.6f;
constexpr float kBlurFadeOut = 0.8f;
constexpr float kResultFade = 0.8f;
constexpr int kGameOverPanelZ = 1002;
constexpr int kPauseMenuZ = 110;
constexpr const char* kMenuFrames = "UI_GameMenuText.plist";
// Seat 0's cannon and bar face 90 degrees and seat 1's 270; the pause menu turns to the same angle
// for the seat that paused.
constexpr float kWeaponAngle[2] = { 90, 270 };
// The laser gauge: degrees per charge point, from the start angle.
constexpr float kGaugeDegreesPerCharge = 0.19166666f;
// Example: charge 300 puts the needle at 300 × 0.19166666 − 60 = −2.5 degrees. Charge 600 reaches
// 55, which updateFightHud turns back to the start angle.
constexpr float kGaugeStart = -60;
constexpr float kGaugeFull = 55;

// Any seat value other than 1 picks the first seat's slot.
int seatIndex(int seat) { return seat == 1 ? 1 : 0; }

// True when the manager's current weapon is the laser or the storm; a null manager or weapon gives
// false.
bool isSpecial(WeaponManagerFight* manager)
{
    WeaponBase* current = manager ? manager->getCurrentWeapon() : nullptr;
    return current
        && (current->getLevel() == WeaponManagerBase::kLaserLevel
            || current->getLevel() == WeaponManagerBase::kStormLevel);
}

} // namespace

FightScene::FightScene()
{
    // The shared player, not either fight player, is put in game mode 3 while this scene lives.
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->setGameMode(3);
    sharedShellType() = 0;
}

FightScene::~FightScene()
{
    // Each queue is emptied before its release so the queued point strings go with it. The keypad
    // layer is told to drop its scene before it is released.
    for (int seat = 0; seat < 2; ++seat) {
        if (m_bars[seat]) {
            m_bars[seat]->release();
        }
        if (m_queues[seat]) {
            m_queues[seat]->removeAllObjects();
            m_queues[seat]->release();
        }
        if (m_managers[seat]) {
            m_managers[seat]->release();
        }
    }
    if (m_gameOverPanel) {
        m_gameOverPanel->release();
    }
    if (m_keypadLayer) {
        m_keypadLayer->setScene(nullptr);
        m_keypadLayer->release();
    }
    // The game mode goes back to 0 only when the player is free or still bound to this scene, so a
    // player already bound to another session keeps its mode.
    if (PlayerActorBase* player = PlayerActorBase::existingPlayerActor();
        player && (!player->getPlaySession() || player->getPlaySession() == this)) {
        player->setGameMode(0);
    }
}

PlayerActorBase* FightScene::seatPlayer(int seat) const
{
    // Seat 1 is the second fight player; every other value, seat 0 included, is the first.
    return seatIndex(seat) == 0 ? static_cast<PlayerActorBase*>(PlayerActor::sharedFightPlayer1())
                                : PlayerActor::sharedFightPlayer2();
}

WeaponManagerFight* FightScene::getWeaponManager(int seat) const { return m_managers[seatIndex(seat)]; }

ScoreBarLayerFight* FightScene::getScoreBar(int seat) const { return m_bars[seatIndex(seat)]; }

CCArray* FightScene::getShotQueue(int seat) const { return m_queues[seatIndex(seat)]; }

bool FightScene::initWithStage(const std::string& definitionName, int stage)
{
    // Both fight players start at kStartCoins with a fight score of 0, bound to this scene. Stage
    // 1's tables are loaded whatever stage was asked.
    if (!GameScene::initWithStage(definitionName, stage)) {
        return false;
    }
    for (int seat = 0; seat < 2; ++seat) {
        PlayerActorBase* player = seatPlayer(seat);
        player->money() = kStartCoins;
        player->setPlaySession(this);
        player->updateLevelFromExp();
        player->setFightScore(0);
    }
    GameSetting::sharedGameSetting()->loadStageTables(1);
    m_roundClock = GameSetting::sharedGameSetting()->getWaveInterval();
    // The scene holds its own reference to the keypad layer besides the root's, and the destructor
    // unhooks it from the scene.
    m_keypadLayer = KeypadLayer::create();
    if (m_keypadLayer) {
        m_keypadLayer->retain();
        m_keypadLayer->setScene(this);
        if (CCScene* root = getCCScene()) {
            root->addChild(m_keypadLayer);
        }
    }
    return true;
}

void FightScene::startPlay()
{
    // The two-player round runs in the scene's own update, without a
    // session controller or the one-player game's extras.
    QNSceneWithSessionController::bindDefaultControl();
    enterScene();
    warmUpBulletPool();
}

void FightScene::enterScene()
{
    // The bars must exist before resetRound, which writes the start coins and score into them.
    createLayers();
    m_fishSpeed = 1.0f;
    createWeaponManager();
    resetShotCounters();
    resetRound();
    resetRoundTimers();
    for (int seat = 0; seat < 2; ++seat) {
        PlayerActorBase* player = seatPlayer(seat);
        player->setSeat(seat);
        player->setPlaySession(this);
        // Each seat gets a fresh, empty shot queue.
        setRetained(m_queues[seat], CCArray::create());
    }
    showGameControls();
    // The scene starts paused; update then does nothing but the HUD until the flag is cleared.
    setPauseFlag(true);

    CCScene* root = getCCScene();
    // The divider is turned upright and scaled so its width spans the screen's height, marking the
    // line between the halves.
    if (CCSprite* divider = CCSprite::spriteWithFile("ui_2p_014.png"); divider && root) {
        divider->setPosition(VisibleRect::center());
        divider->setRotation(90);
        divider->setScale(VisibleRect::getVisibleRect().size.height / divider->getContentSize().width);
        root->addChild(divider, kDividerZ);
    }
}

void FightScene::createWeaponManager()
{
    const CCPoint left = VisibleRect::left();
    const CCPoint right = VisibleRect::right();
    // Each cannon sits 50 points in from its side: seat 0 on the left edge 2 points up, seat 1 on
    // the right edge 2 points down.
    const CCPoint places[2] = { CCPoint(left.x + 50, left.y + 2), CCPoint(right.x - 50, right.y - 2) };
    for (int seat = 0; seat < 2; ++seat) {
        setRetained(m_managers[seat], WeaponManagerFight::create(places[seat], kWeaponAngle[seat], this, seat));
    }
}

void FightScene::resetShotCounters()
{
    m_shots = 0;
    // A counter's clip is read in its bar's space: its own row there stays
    // on the digits however the bar is turned and shifted below.
    const CCRect clip = ScoreBarLayerFight::coinCounterRow();
    // Each seat's bar gets its own second clip rectangle.
    const CCRect unused[2] = { CCRect(0, 90, 28, 113), CCRect(996, 586, 28, 113) };
    CCScene* root = getCCScene();
    for (int seat = 0; seat < 2; ++seat) {
        if (m_bars[seat]) {
            // An older bar is taken off the root before its replacement is made, so a repeated
            // call leaves one bar per seat.
            m_bars[seat]->removeFromParentAndCleanup(true);
        }
        setRetained(m_bars[seat], ScoreBarLayerFight::create(this, clip, unused[seat]));
        ScoreBarLayerFight* bar = m_bars[seat];
        if (!bar) {
            continue;
        }
        // The bar is laid along the bottom of the screen: turned to its
        // side it is shrunk to the screen's height and its bottom edge put
        // on the screen's edge.
        const CCSize visible = VisibleRect::getVisibleRect().size;
        // Example: on a 1024 × 768 screen the scale is 0.75 and the shift is 512 − 0.75 × 384 =
        // 224. Seat 0's bar then sits at x −224 and seat 1's at +224 before being turned.
        const float scale = visible.height / visible.width;
        const float shift = visible.width / 2 - scale * visible.height / 2;
        bar->setScale(scale);
        bar->setPosition(CCPoint(seat == 0 ? -shift : shift, 0));
        bar->setRotation(kWeaponAngle[seat]);
        bar->setPlayerIndex(seat);
        if (root) {
            root->addChild(bar, kBarZ);
        }
        PlayerActorBase* player = seatPlayer(seat);
        player->money() = kStartCoins;
        player->setFightScore(0);
        bar->setMoneyNumber(kStartCoins);
        bar->setScoreNumber(0);
    }
}

void FightScene::resetRoundTimers()
{
    GameScene::resetRoundTimers();
    const float interval = GameSetting::sharedGameSetting()->getWaveInterval();
    // The wave and round clocks both start at the wave interval. The first wave therefore comes on
    // the first frame of play, and the shown time starts at kRoundEnd minus that interval.
    m_waveTimer = interval;
    m_roundClock = interval;
    m_finalPhase = false;
    m_finalPhaseTimer = 0;
    m_speedUpTimer = 0;
}

void FightScene::resetRound()
{
    for (int seat = 0; seat < 2; ++seat) {
        PlayerActorBase* player = seatPlayer(seat);
        // The seat's values are written after resetPlayerData, so they are the ones the round
        // starts with.
        player->resetPlayerData();
        player->setSeat(seat);
        player->money() = kStartCoins;
        player->updateLevelFromExp();
        player->setFightScore(0);
        player->setPlaySession(this);
        player->setLaserCharge(0);
        if (ScoreBarLayerFight* bar = m_bars[seat]) {
            bar->setMoneyNumber(kStartCoins);
            bar->setScoreNumber(0);
        }
        // Both seats may fire at once, and their cooldowns start from 0.
        m_ready[seat] = true;
        m_shotTimers[seat] = 0;
    }
    const float interval = GameSetting::sharedGameSetting()->getWaveInterval();
    m_roundClock = interval;
    m_waveTimer = interval;
    // Like the scene's entry, a reset round starts paused at normal fish speed.
    setPauseFlag(true);
    m_fishSpeed = 1.0f;
    m_finalPhase = false;
    m_finalPhaseTimer = 0;
    m_speedUpTimer = 0;
}

void FightScene::addPlayerCoins(int seat, int coins)
{
    PlayerActorBase* player = seatPlayer(seat);
    // Earned coins count twice: into the player's money and into the fight score that ranks the
    // round.
    player->money() = player->money().intValue() + coins;
    player->setFightScore(player->getFightScore() + coins);
    if (ScoreBarLayerFight* bar = m_bars[seatIndex(seat)]) {
        bar->setMoneyNumber(player->money().intValue());
        bar->setScoreNumber(player->getFightScore());
    }
}

void FightScene::clearLaserCharge(int seat)
{
    // Unlike the seat lookups, any seat other than 0 or 1 is ignored here.
    if (seat == 0 || seat == 1) {
        seatPlayer(seat)->setLaserCharge(0);
    }
}

// Example: seat 1 with 0 coins, 100 points against 200 and a charge short of kLaserCharge ends the
// round. With equal scores, or with the laser's charge, it does not.
bool FightScene::roundOver(float clock, int coins1, int coins2, int score1, int score2, int charge1, int charge2)
{
    // A player at 0 coins with a charge that fires the laser still has a
    // shot to come.
    return clock >= kRoundEnd || (coins1 == 0 && coins2 == 0)
        || (coins1 == 0 && score1 < score2 && charge1 < kLaserCharge)
        || (coins2 == 0 && score2 < score1 && charge2 < kLaserCharge);
}

void FightScene::update(float dt)
{
    // The HUD, the play time and the laser switch run even while paused or after the end; only
    // what follows stops.
    updateFightHud(dt);
    if (m_gameOver || isPaused()) {
        return;
    }
    PlayerActorBase* one = seatPlayer(0);
    PlayerActorBase* two = seatPlayer(1);
    // The end is checked before the clock moves, so the frame that ends the round neither fires
    // nor steps actors.
    if (roundOver(m_roundClock, one->money().intValue(), two->money().intValue(), one->getFightScore(),
            two->getFightScore(), one->laserCharge().intValue(), two->laserCharge().intValue())) {
        m_gameOver = true;
        showGameOver();
        return;
    }
    m_roundClock += dt;

    // At most one queued shot per seat fires per frame; the head is dropped even when it is not a
    // point string.
    for (int seat = 0; seat < 2; ++seat) {
        CCArray* queue = m_queues[seat];
        if (queue && queue->count() > 0) {
            auto* text = dynamic_cast<CCString*>(queue->objectAtIndex(0));
            if (text) {
                fireForSeat(seat, CCPointFromString(text->getCString()));
            }
            queue->removeObjectAtIndex(0);
        }
    }
    // The cooldown timer runs on while a seat is ready and is zeroed only when it rearms. A seat
    // that has waited past the interval is therefore ready again on the frame after its shot is
    // queued.
    const float interval = GameSetting::sharedGameSetting()->getFireInterval();
    for (int seat = 0; seat < 2; ++seat) {
        m_shotTimers[seat] += dt;
        if (m_shotTimers[seat] >= interval && !m_ready[seat]) {
            m_shotTimers[seat] = 0;
            m_ready[seat] = true;
        }
    }
    updateActors(dt);
    updateWaves(dt);
}

void FightScene::fireForSeat(int seat, const CCPoint& point)
{
    PlayerActorBase* player = seatPlayer(seat);
    WeaponManagerFight* manager = m_managers[seatIndex(seat)];
    // A seat that cannot pay for its cannon, or has no manager, loses the shot; its queue entry is
    // already spent.
    if (!player->canAffordCannon() || !manager) {
        return;
    }
    manager->fireFromSeat(point, seat);
    ++m_shots;
    if (ScoreBarLayerFight* bar = m_bars[seatIndex(seat)]) {
        // The bar's coin number is refreshed after the shot; the score is left as it was.
        bar->setMoneyNumber(player->money().intValue());
    }
}

void FightScene::updateActors(float dt)
{
    // Unlike the one-player pass, every bullet uses the fish's hit test and each hit plays the net
    // sound. Nets are judged whether catching or not, chest fish lose no hit points and no poison
    // net is skipped.
    CCArray* fish = objectsInGroup(ActorGroups::kFish);
    CCArray* bullets = objectsInGroup(ActorGroups::kHeroBullet);
    for (unsigned int i = 0; bullets && i < bullets->count(); ++i) {
        auto* bullet = dynamic_cast<BulletActor*>(bullets->objectAtIndex(i));
        if (!bullet) {
            continue;
        }
        bullet->update(dt);
        for (unsigned int j = 0; fish && j < fish->count(); ++j) {
            auto* target = dynamic_cast<BaseFishActor*>(fish->objectAtIndex(j));
            if (target && target->isCollidingWith(bullet)) {
                target->collidesWith(bullet);
                PlaySessionServices::shared().playSoundEffect("bgm_net.mp3");
            }
        }
    }
    CCArray* prizes = objectsInGroup(ActorGroups::kGoldPrize);
    for (unsigned int i = 0; prizes && i < prizes->count(); ++i) {
        static_cast<QNActor*>(prizes->objectAtIndex(i))->update(dt);
    }
    CCArray* nets = objectsInGroup(ActorGroups::kFishNet);
    for (unsigned int i = 0; nets && i < nets->count(); ++i) {
        auto* net = dynamic_cast<FishNetActorBase*>(nets->objectAtIndex(i));
        if (!net) {
            continue;
        }
        net->update(dt);
        // Every fish decides by its own roll.
        net->judgeFish(fish, kNetEnergyStep, [net](BaseActorBase* actor, int part) {
            auto* target = dynamic_cast<BaseFishActor*>(actor);
            if (!target || part < 0) {
                return false;
            }
            target->setHitPart(part);
            target->collidesWith(net);
            return true;
        });
    }
    for (unsigned int i = 0; fish && i < fish->count(); ++i) {
        // Fish step by the frame time times the fish speed, which the final phase raises.
        static_cast<QNActor*>(fish->objectAtIndex(i))->update(dt * m_fishSpeed);
    }
}

void FightScene::updateWaves(float dt)
{
    // Before the final phase a wave comes each time the wave timer reaches the interval. The frame
    // that reaches kFinalPhaseStart only switches to the final speed and spawns nothing.
    if (!m_finalPhase) {
        m_waveTimer += dt;
        m_finalPhaseTimer += dt;
        if (m_finalPhaseTimer >= kFinalPhaseStart) {
            m_finalPhase = true;
            m_fishSpeed = kFinalPhaseSpeed;
            return;
        }
        if (m_waveTimer >= GameSetting::sharedGameSetting()->getWaveInterval()) {
            spawnWave();
        }
        return;
    }
    // In the final phase no waves come, and the speed rises only while fish remain. The speed-up
    // timer starts at 0, so the first such frame adds 1 at once, and each further 1 follows
    // kSpeedUpStep seconds later.
    CCArray* fish = objectsInGroup(ActorGroups::kFish);
    if (!fish || fish->count() == 0) {
        return;
    }
    m_speedUpTimer += dt;
    if (m_speedUpTimer >= 0) {
        m_speedUpTimer -= kSpeedUpStep;
        m_fishSpeed += 1.0f;
    }
}

void FightScene::spawnWave()
{
    m_waveTimer = 0;
    // After the pools are reset, six groups enter. Right high comes at once; right low, left high
    // and left low follow 0.2, 0.3 and 0.4 seconds later; right and left middle come together at
    // 0.5.
    resetActorPools();
    spawnGroupAt(true, 2.0f / 3);
    ObjectTimers::runOnce(this, schedule_selector(FightScene::spawnRightLow), 0.2f);
    ObjectTimers::runOnce(this, schedule_selector(FightScene::spawnLeftHigh), 0.3f);
    ObjectTimers::runOnce(this, schedule_selector(FightScene::spawnLeftLow), 0.4f);
    ObjectTimers::runOnce(this, schedule_selector(FightScene::spawnRightMiddle), 0.5f);
    ObjectTimers::runOnce(this, schedule_selector(FightScene::spawnLeftMiddle), 0.5f);
}

void FightScene::spawnGroupAt(bool right, float heightFraction)
{
    const CCRect visible = VisibleRect::getVisibleRect();
    // Groups enter 5 points outside the chosen edge, at the given fraction of the screen's height
    // plus 0 to 9 random points.
    const float x = right ? VisibleRect::right().x + 5 : VisibleRect::left().x - 5;
    const float y = visible.size.height * heightFraction + VisibleRect::bottom().y
        + static_cast<float>(std::rand() % 10);
    FishGroup* groups = FishGroup::sharedFishGroup();
    groups->setEntryPoint(CCPoint(x, y));
    groups->spawn(1);
}

void FightScene::spawnRightLow(float) { spawnGroupAt(true, 1.0f / 3); }

void FightScene::spawnLeftHigh(float) { spawnGroupAt(false, 2.0f / 3); }

void FightScene::spawnLeftLow(float) { spawnGroupAt(false, 1.0f / 3); }

void FightScene::spawnRightMiddle(float) { spawnGroupAt(true, 0.5f); }

void FightScene::spawnLeftMiddle(float) { spawnGroupAt(false, 0.5f); }

void FightScene::updateFightHud(float dt)
{
    for (int seat = 0; seat < 2; ++seat) {
        PlayerActorBase* player = seatPlayer(seat);
        player->addPlayTime(dt);
        ScoreBarLayerFight* bar = m_bars[seat];
        // An ended round keeps the 0 its end showed: the clock stopped short
        // of the end would start the last seconds' pulse and music again.
        if (bar && !m_gameOver) {
            bar->setRemainingTime(static_cast<int>(std::floor(kRoundEnd - m_roundClock)));
        }
        const int charge = player->laserCharge().intValue();
        WeaponManagerFight* manager = m_managers[seat];
        // Once a seat's charge reaches kLaserCharge its manager switches to the laser; a switch
        // already in progress is not started again.
        if (charge >= kLaserCharge && manager && !manager->isSwitchingToSpecial()) {
            manager->switchToSpecialWeapon(WeaponManagerBase::kLaserLevel);
        }
        float angle = static_cast<float>(charge) * kGaugeDegreesPerCharge + kGaugeStart;
        if (angle >= kGaugeFull) {
            angle = kGaugeStart;
        }
        if (bar) {
            bar->setNeedleAngle(angle);
        }
    }
}

void FightScene::controlBegan(QNControl* control, const CCPoint& point) { onTouchBeganInGame(control, point); }

// The touch point is kept because moves arrive as deltas that are added to it.
void FightScene::onTouchBeganInGame(QNControl*, const CCPoint& point) { m_lastTouch = point; }

void FightScene::onTouchMoved(QNControl*, const CCPoint& delta)
{
    if (isPaused()) {
        return;
    }
    m_lastTouch = CCPoint(m_lastTouch.x + delta.x, m_lastTouch.y + delta.y);
    const float middle = VisibleRect::center().x;
    // A point at the exact origin aims nothing, and one exactly on the middle line aims neither
    // cannon.
    if (m_lastTouch.x == 0 && m_lastTouch.y == 0) {
        return;
    }
    if (m_lastTouch.x < middle && m_managers[0]) {
        m_managers[0]->aimAt(m_lastTouch);
    } else if (m_lastTouch.x > middle && m_managers[1]) {
        m_managers[1]->aimAt(m_lastTouch);
    }
}

void FightScene::controlBeganWithPoints(QNControl*, CCArray* points) { onTouchesEnded(points); }

void FightScene::onTouchesEnded(CCArray* points)
{
    if (isPaused() || m_gameOver || !points) {
        return;
    }
    // A tap while the controls are hidden only brings them back.
    if (!areControlsShown()) {
        showGameControls();
        return;
    }
    const float middle = VisibleRect::center().x;
    bool found[2] = { false, false };
    CCPoint half[2];
    // Each point goes to the seat of its screen half; of several points in one half, the last
    // wins.
    for (unsigned int i = 0; i < points->count(); ++i) {
        auto* text = dynamic_cast<CCString*>(points->objectAtIndex(i));
        if (!text) {
            continue;
        }
        const CCPoint point = CCPointFromString(text->getCString());
        const int seat = point.x < middle ? 0 : 1;
        found[seat] = true;
        half[seat] = point;
    }
    for (int seat = 0; seat < 2; ++seat) {
        if (m_ready[seat] && found[seat] && m_queues[seat]) {
            // The point is queued as text in the form update reads back with CCPointFromString,
            // and the seat then waits for the cooldown before queuing another.
            m_queues[seat]->addObject(CCString::createWithFormat("{%f,%f}", half[seat].x, half[seat].y));
            m_ready[seat] = false;
        }
    }
}

void FightScene::showBlurredBackground()
{
    CCSprite* blur = CCSprite::spriteWithFile(kBlurImage);
    // The overlay is recorded even when the sprite failed to load, replacing any earlier one.
    setPauseOverlay(blur);
    CCScene* root = getCCScene();
    if (!blur || !root) {
        return;
    }
    const CCSize visible = VisibleRect::getVisibleRect().size;
    const CCSize size = blur->getContentSize();
    // The blur is stretched to fill the screen, left unscaled for an empty image, and fades in
    // over 0.6 seconds.
    if (size.width > 0 && size.height > 0) {
        blur->setScaleX(visible.width / size.width);
        blur->setScaleY(visible.height / size.height);
    }
    blur->setOpacity(0);
    blur->runAction(CCFadeIn::create(kBlurFadeIn));
    blur->setPosition(VisibleRect::center());
    root->addChild(blur);
}

void FightScene::pauseGame()
{
    // Pausing twice, or after the end, does nothing.
    if (isPaused() || m_gameOver) {
        return;
    }
    setPauseFlag(true);
    for (WeaponManagerFight* manager : m_managers) {
        if (manager) {
            manager->setLevelButtonsEnabled(false);
        }
    }
    // A blur still fading from an earlier pause is removed before a new one is made.
    if (CCSprite* old = getPauseOverlay()) {
        old->removeFromParentAndCleanup(true);
    }
    showBlurredBackground();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        PlaySessionServices::shared().resolveResourceName(kMenuFrames).c_str());
    PauseMenuLayerBase* menu = PauseMenuLayerBase::createFromLayout(PauseMenuLayerBase::kFightLayoutFile);
    CCScene* root = getCCScene();
    if (!menu || !root) {
        // Without its menu nothing could resume the round: the pause is
        // undone.
        report("the two-player pause menu cannot be built; the round goes on");
        for (ScoreBarLayerFight* bar : m_bars) {
            if (bar) {
                bar->setPausedByBar(false);
            }
        }
        resumeGame();
        fadeOutBlur();
        return;
    }
    menu->setGameScene(this);
    // The menu turns to face the seat whose bar asked for the pause; then every bar's request is
    // cleared.
    if (m_bars[0] && m_bars[0]->isPausedByBar()) {
        menu->setMenuAngle(kWeaponAngle[0]);
    } else if (m_bars[1] && m_bars[1]->isPausedByBar()) {
        menu->setMenuAngle(kWeaponAngle[1]);
    }
    for (ScoreBarLayerFight* bar : m_bars) {
        if (bar) {
            bar->setPausedByBar(false);
        }
    }
    // The tag is how restartFromPauseMenu finds the menu again.
    root->addChild(menu, kPauseMenuZ, kPauseMenuTag);
    // Each seat's current weapon is paused on the scheduler, and resumeGame resumes it.
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (WeaponManagerFight* manager : m_managers) {
        if (manager && manager->getCurrentWeapon()) {
            scheduler->pauseTarget(manager->getCurrentWeapon());
        }
    }
}

void FightScene::resumeGame()
{
    // Only a paused scene resumes; the pause menu's failure path relies on the flag set just
    // before it.
    if (!isPaused()) {
        return;
    }
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (WeaponManagerFight* manager : m_managers) {
        if (manager) {
            manager->setLevelButtonsEnabled(true);
            if (manager->getCurrentWeapon()) {
                scheduler->resumeTarget(manager->getCurrentWeapon());
            }
        }
    }
    setPauseFlag(false);
}

void FightScene::closePauseMenu()
{
    // Play resumes before the base class closes the menu, and the blur fades last.
    resumeGame();
    GameScene::closePauseMenu();
    fadeOutBlur();
}

void FightScene::fadeOutBlur()
{
    if (CCSprite* blur = getPauseOverlay()) {
        blur->runAction(CCSequence::createWithTwoActions(CCFadeOut::create(kBlurFadeOut),
            CCCallFuncN::create(this, callfuncN_selector(FightScene::removeFadedNode))));
        // The overlay is forgotten at once, so a pause during the fade builds its own; the fading
        // sprite removes itself when done.
        setPauseOverlay(nullptr);
    }
}

void FightScene::leaveToMainMenu()
{
    for (ScoreBarLayerFight* bar : m_bars) {
        if (bar) {
            // The bars' end music stops before the scene is left.
            bar->stopEndMusic();
        }
    }
    GameScene::leaveToMainMenu();
}

void FightScene::showResultImage(const char* file, float dx, float rotation)
{
    CCScene* root = getCCScene();
    CCSprite* image = CCSprite::spriteWithFile(PlaySessionServices::shared().resolveResourceName(file).c_str());
    if (!image || !root) {
        report("the result picture %s is missing; it is not shown", file);
        return;
    }
    const CCPoint centre = VisibleRect::center();
    image->setPosition(CCPoint(centre.x + dx, centre.y));
    image->setRotation(rotation);
    // Each fade lasts 0.8 seconds, so the picture stays 4.8 seconds before it removes itself.
    image->setOpacity(0);
    // Three times in and out, then gone.
    image->runAction(CCSequence::create(CCFadeIn::create(kResultFade), CCFadeOut::create(kResultFade),
        CCFadeIn::create(kResultFade), CCFadeOut::create(kResultFade), CCFadeIn::create(kResultFade),
        CCFadeOut::create(kResultFade), CCCallFuncN::create(this, callfuncN_selector(FightScene::removeFadedNode)),
        nullptr));
    root->addChild(image, kResultZ);
}

void FightScene::removeFadedNode(CCNode* image) { image->removeFromParentAndCleanup(true); }

void FightScene::showGameOverPanel(float)
{
    if (m_gameOverPanel) {
        m_gameOverPanel->setVisible(true);
    }
}

void FightScene::showGameOver()
{
    PlayerActorBase* main = PlayerActorBase::sharedPlayerActor();
    // The game count belongs to the shared player, not to the fight players.
    main->setGameCount(CountLimits::added(main->getGameCount(), 1));
    for (ScoreBarLayerFight* bar : m_bars) {
        if (bar) {
            // Every bar shows 0 left, which updateFightHud no longer overwrites once the round is
            // over.
            bar->setRemainingTime(0);
        }
    }
    PlaySessionServices::shared().playSoundEffect("music_win_01.ogg");
    showBlurredBackground();
    // The round is over: the blur covers all of play, the bars with their
    // gauges and buttons too, so that none of it shows round the panel.
    if (CCSprite* blur = getPauseOverlay(); blur && blur->getParent()) {
        blur->getParent()->reorderChild(blur, kGameOverBlurZ);
    }
    // compareRanking above 0 gives seat 0 the first picture and seat 1 the second, and below 0 the
    // reverse. A tie gives both the second picture; seat 1's picture is turned 180 degrees.
    const int order = seatPlayer(0)->compareRanking(seatPlayer(1));
    const char* first = order > 0 ? "ui_2p_002.png" : "ui_2p_003.png";
    const char* second = order < 0 ? "ui_2p_002.png" : "ui_2p_003.png";
    showResultImage(first, -kResultOffset, 0);
    showResultImage(second, kResultOffset, 180);
    // All actors go, and any earlier panel is dropped before the new one is made.
    removeAllActors();
    removeGameOverPanel();
    GameOverLayerBase* panel = GameOverLayerBase::createFromLayout();
    CCScene* root = getCCScene();
    if (!panel || !root) {
        report("the game-over panel cannot be built; the results stay on the screen");
        return;
    }
    panel->showResults(seatPlayer(0)->getFightScore(), seatPlayer(1)->getFightScore(), order);
    // The panel waits hidden, held by the scene, until showGameOverPanel shows it
    // kGameOverPanelDelay seconds later.
    panel->setVisible(false);
    panel->retain();
    m_gameOverPanel = panel;
    root->addChild(panel, kGameOverPanelZ);
    ObjectTimers::runOnce(this, schedule_selector(FightScene::showGameOverPanel), kGameOverPanelDelay);
}

void FightScene::endSeatLaser(int seat)
{
    WeaponManagerFight* manager = m_managers[seatIndex(seat)];
    // Only a laser or storm weapon that is a fight ray has its ray effect taken down.
    if (isSpecial(manager)) {
        if (auto* laser = dynamic_cast<WeaponSpecialRayFight*>(manager->getCurrentWeapon())) {
            laser->removeRayEffect();
        }
    }
}

void FightScene::restartRound()
{
    // The round's state goes back to the start, still paused as resetRound leaves it; then the
    // weapons reset, the bars start their countdown and the blur fades.
    resetRound();
    m_gameOver = false;
    for (WeaponManagerFight* manager : m_managers) {
        if (manager) {
            manager->resetWeapon();
        }
    }
    for (ScoreBarLayerFight* bar : m_bars) {
        if (bar) {
            bar->startCountdown();
        }
    }
    fadeOutBlur();
}

void FightScene::restartFromPauseMenu()
{
    // The lasers end first; then the pause menu and its children go, the actors are cleared and
    // the round restarts.
    endSeatLaser(0);
    endSeatLaser(1);
    if (CCScene* root = getCCScene()) {
        if (CCNode* menu = root->getChildByTag(kPauseMenuTag)) {
            menu->removeAllChildrenWithCleanup(true);
            menu->removeFromParentAndCleanup(true);
        }
    }
    removeAllActors();
    restartRound();
}

void FightScene::restartFromGameOver()
{
    endSeatLaser(0);
    endSeatLaser(1);
    // The actors already went at the end of the round, so only the panel is removed.
    removeGameOverPanel();
    restartRound();
}

void FightScene::removeGameOverPanel()
{
    // Releasing and then nulling the panel makes a second call do nothing.
    if (m_gameOverPanel) {
        m_gameOverPanel->removeFromParentAndCleanup(true);
        m_gameOverPanel->release();
        m_gameOverPanel = nullptr;
    }
}
