/*
 * Builds a two-player score bar in code and runs its round. init loads the bar's sprite frames,
 * then builds the pause button, the energy gauge, the coin counter and a panel that carries the
 * time and score labels. It ends by starting the 3, 2, 1, go countdown, which ticks once a second
 * on the bar's scheduler and resumes the two-player scene after go. The scene then feeds
 * setRemainingTime and setScoreNumber. In the final seconds the time label pulses, and the first
 * player's bar loops the end music until the time leaves that range.
 */
#include "game/ui/ScoreBarLayerFight.h"

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/ui/NumberScrollLabelFight.h"

#include <algorithm>
#include <cstdio>

using namespace engine2d;

namespace {

constexpr int kPauseMenuTag = 4;
constexpr int kPauseMenuZ = 30;
constexpr float kNeedleStartAngle = -180;
constexpr float kTimePulseScale = 1.5f;
constexpr float kTimePulseSeconds = 0.2f;
constexpr const char* kCountdownSound = "3secondscountdown.caf";
constexpr const char* kEndMusic = "music_end_01.ogg";

// The visible rectangle's centre and bottom edge.
struct Frame {
    // The visible rectangle's centre; the bar is placed relative to it.
    CCPoint centre;
    float height;
    float bottom;
};

Frame visibleFrame()
{
    const CCPoint centre = VisibleRect::center();
    const float height = VisibleRect::getVisibleRect().size.height;
    // For example, a centre y of 320 with a height of 640 gives a bottom of 0.
    return { centre, height, centre.y - height / 2 };
}

// A sprite of an image file on the bar, or null (reported) when it is missing.
CCSprite* addPicture(CCNode* parent, const char* file, const CCPoint& at, int z)
{
    // A missing file is reported and gives null rather than failing, so callers must check before
    // using the sprite.
    CCSprite* sprite = CCSprite::spriteWithFile(file);
    if (!sprite) {
        report("the two-player bar's picture %s is missing; it is not shown", file);
        return nullptr;
    }
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

ScoreBarLayerFight::~ScoreBarLayerFight()
{
    // This balances the retain taken in init. The time label was not retained, so it is not
    // released here.
    if (m_scoreLabel) {
        m_scoreLabel->release();
    }
}

// The second rectangle is ignored. When init fails, the bar is released here and the caller gets
// null. Otherwise the caller gets an autoreleased bar that its parent must keep.
ScoreBarLayerFight* ScoreBarLayerFight::create(PlaySession* scene, const CCRect& clipRect, const CCRect&)
{
    auto* bar = new ScoreBarLayerFight();
    if (!bar->init(scene, clipRect)) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ScoreBarLayerFight::init(PlaySession* scene, const CCRect& clipRect)
{
    if (!CCLayer::init()) {
        return false;
    }
    // The scene is set first, so that the pause button and the countdown can reach it later.
    setGameScene(scene);
    // The sprite frames must be in the cache before any spriteWithSpriteFrameName below can find
    // them.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        PlaySessionServices::shared().resolveResourceName("UI_GameMenuLayer.plist").c_str());
    setTag(kBarTag);
    const Frame frame = visibleFrame();

    CCSprite* normal = CCSprite::spriteWithSpriteFrameName("ui_button_01.png");
    CCSprite* selected = CCSprite::spriteWithSpriteFrameName("ui_button_02.png");
    if (CCMenuItemSprite* pause = normal
            ? CCMenuItemSprite::create(normal, selected, this, menu_selector(ScoreBarLayerFight::onPauseButton))
            : nullptr) {
        // At the bar's end, but whole: the bar's end is the screen's corner
        // once the scene turns the bar to its side.
        const CCSize size = pause->getContentSize();
        // The visible rectangle's right edge. For example, with a centre x of 480 and a width of
        // 960, an 80-wide button goes to min(720, 920) = 720.
        const float right = frame.centre.x + VisibleRect::getVisibleRect().size.width / 2;
        pause->setPosition(CCPoint(std::min(frame.centre.x + 240, right - size.width / 2),
            frame.bottom + std::max(0.4f * size.height, size.height / 2)));
        CCMenu* menu = CCMenu::createWithItem(pause);
        menu->setPosition(CCPointZero);
        addChild(menu, kPauseMenuZ, kPauseMenuTag);
    } else {
        report("the two-player bar's pause button pictures are missing; it has no pause button");
    }
    // The bar starts unmarked; only onPauseButton sets the mark.
    m_pausedByBar = false;

    buildEnergyGauge();
    if (CCSprite* plate = CCSprite::spriteWithSpriteFrameName("ui_2p_001.png")) {
        plate->setAnchorPoint(CCPoint(0.5f, 0));
        plate->setPosition(CCPoint(frame.centre.x - 7, frame.bottom));
        addChild(plate, 20);
    }
    // The counter is built at 500, with four digits at 1.3 times scale. On a phone its row is 4 ×
    // 20 × 1.3 = 104 wide and 36.4 high.
    if (NumberScrollLabelFight* counter = NumberScrollLabelFight::create(kStartCoins)) {
        counter->setDigitCount(kCoinPlaces);
        counter->setClipRect(clipRect);
        counter->setDigitSize(coinDigitSize());
        // Grown from its corner, so that its row is where coinCounterRow says.
        counter->setAnchorPoint(CCPointZero);
        counter->setScale(kCoinCounterScale);
        counter->setPosition(coinCounterRow().origin);
        addChild(counter, 60);
        // The counter is retained as m_moneyCounter as well as held as a child.
        counter->retain();
        m_moneyCounter = counter;
    }

    // The panel stands where the 1024 x 768 field puts it on this screen;
    // the pictures are drawn for the device already, so they keep their
    // size (shrunk by the field's factor, the time and score digits could
    // not be read on the phone).
    const float f = frame.height / 768;
    // For example, a height of 640 gives f ≈ 0.833, which puts the panel's centre 216.7 left of
    // and 8.3 above the screen's centre.
    CCSprite* panel = addPicture(
        this, "ui_bg_2p_01.png", CCPoint(frame.centre.x - 260 * f, frame.centre.y + 10 * f), 22);
    if (panel) {
        const CCSize size = panel->getContentSize();
        // The digits' cells as their images have them: doubled on a tablet.
        const unsigned cell = isPad() ? 2 : 1;
        // The cells are 16 × 23 on a phone and 32 × 46 on a tablet. The label sits one label-width
        // left of the panel's origin.
        if ((m_timeLabel = CCLabelAtlas::labelWithString("300", "ui_text_2p_01.png", 16 * cell, 23 * cell, '0'))) {
            m_timeLabel->setPosition(CCPoint(-m_timeLabel->getContentSize().width, 0));
            panel->addChild(m_timeLabel, 21);
        }
        if ((m_scoreLabel = CCLabelAtlas::labelWithString("0000", "ui_text_2p_02.png", 17 * cell, 23 * cell, '0'))) {
            // This label is retained and released in the destructor.
            m_scoreLabel->retain();
            // It is anchored right-middle, so that a longer score grows to the left from the
            // panel's right edge plus 4.
            m_scoreLabel->setAnchorPoint(CCPoint(1, 0.5f));
            m_scoreLabel->setPosition(CCPoint(size.width + 4, -size.height / 2 - 3 * f));
            panel->addChild(m_scoreLabel, 60);
        }
    }
    // These frames are added after the bar's own; the countdown is started last, so its sign is
    // added after every other child.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("help_ui.plist");
    // The countdown starts with init, so a new bar always opens with 3, 2, 1, go.
    startCountdown();
    return true;
}

CCSize ScoreBarLayerFight::coinDigitSize() { return isPad() ? CCSize(40, 56) : CCSize(20, 28); }

CCRect ScoreBarLayerFight::coinCounterRow()
{
    const Frame frame = visibleFrame();
    const CCSize digit = coinDigitSize();
    // On a tablet the phone's offset is doubled with the digits, so that the
    // row stands clear of the cannon at the bar's middle.
    const float left = isPad() ? 384 : 192;
    // A phone row starts 192 left of the centre and 10 above the bottom; the width is the digit
    // count times the scaled digit width.
    return CCRect(frame.centre.x - left, frame.bottom + 10, kCoinPlaces * digit.width * kCoinCounterScale,
        digit.height * kCoinCounterScale);
}

void ScoreBarLayerFight::buildEnergyGauge()
{
    const Frame frame = visibleFrame();
    // The dial is drawn at z 19 and the needle at z 18, so the dial covers the needle where they
    // overlap.
    addPicture(this, "ui_2p_004.png", CCPoint(frame.centre.x, frame.bottom + 85), 19);
    CCSprite* needle = addPicture(this, "energy_sp.png", CCPoint(frame.centre.x, frame.bottom), 18);
    if (!needle) {
        return;
    }
    needle->retain();
    m_needle = needle;
    const CCSize size = needle->getContentSize();
    m_needleTip = CCNode::create();
    // The tip sits at the needle's top middle; as a child it turns with the needle.
    m_needleTip->setPosition(CCPoint(size.width / 2, size.height));
    needle->addChild(m_needleTip);
    // setNeedleAngle is given -180, not the base's -90.
    setNeedleAngle(kNeedleStartAngle);
}

void ScoreBarLayerFight::onPauseButton(CCObject*)
{
    PlaySession* scene = getGameScene();
    // Taps are ignored unless the bar's scene is the two-player scene.
    if (!scene || scene->getSceneKind() != PlaySession::kTwoPlayerScene) {
        return;
    }
    // The mark is set before the pause and stays until setPausedByBar clears it.
    m_pausedByBar = true;
    scene->pauseGame();
}

CCSprite* ScoreBarLayerFight::getCountdownSprite() const
{
    // getChildByTag is not const, hence the cast. The result is null when there is no tagged child
    // or when that child is not a sprite.
    return dynamic_cast<CCSprite*>(const_cast<ScoreBarLayerFight*>(this)->getChildByTag(kCountdownTag));
}

void ScoreBarLayerFight::startCountdown()
{
    m_countdownStep = 3;
    // An earlier count's sign is removed first, so only one child carries the countdown tag.
    removeChildByTag(kCountdownTag, true);
    const Frame frame = visibleFrame();
    if (CCSprite* sign = CCSprite::spriteWithFile("ui_2p_006_3.png")) {
        sign->setPosition(CCPoint(frame.centre.x, frame.centre.y - 100));
        sign->setRotation(270);
        addChild(sign, 70, kCountdownTag);
    } else {
        report("the countdown's picture ui_2p_006_3.png is missing; the count runs unseen");
    }
    // Each tick first lowers the step. From 3 the ticks show 2, 1 and go, and the fourth tick
    // (step -1) ends the count, about four seconds in all.
    schedule(schedule_selector(ScoreBarLayerFight::countdownTick), kCountdownTick);
}

void ScoreBarLayerFight::countdownTick(float)
{
    --m_countdownStep;
    CCSprite* sign = getCountdownSprite();
    if (m_countdownStep >= 0) {
        char file[32];
        if (m_countdownStep >= 1) {
            // 32 bytes hold each name, "ui_2p_006_go.png" included.
            std::snprintf(file, sizeof file, "ui_2p_006_%d.png", m_countdownStep);
        } else {
            std::snprintf(file, sizeof file, "ui_2p_006_go.png");
        }
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
        if (sign && texture) {
            sign->setTexture(texture);
            // The rectangle is reset to the new texture's full size, so a picture of another size
            // is not cut to the old one's rectangle.
            sign->setTextureRect(CCRect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
        }
        // The tick sound plays on each step, go included, and even when the sign or its texture is
        // missing.
        PlaySessionServices::shared().playSoundEffect(kCountdownSound);
        return;
    }
    // The timer is stopped before the scene resumes, so no further tick can fire.
    unschedule(schedule_selector(ScoreBarLayerFight::countdownTick));
    if (sign) {
        sign->removeFromParentAndCleanup(true);
    }
    PlaySession* scene = getGameScene();
    if (scene && scene->getSceneKind() == PlaySession::kTwoPlayerScene) {
        scene->resumeGame();
    }
}

void ScoreBarLayerFight::setRemainingTime(int seconds)
{
    // Negative times show as 000, and times above 999 show as 999.
    const int t = std::max(seconds, 0);
    if (!m_timeLabel) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%03d", std::min(t, 999));
    m_timeLabel->setString(text);
    // The range is 1 to 29: at 30 and at 0 the pulse is not started.
    if (t > 0 && t < kFinalSeconds) {
        // A pulse starts only on a label with no running action, so repeated calls in the range do
        // not stack pulses.
        if (m_timeLabel->numberOfRunningActions() == 0) {
            m_timeLabel->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
                CCScaleTo::create(kTimePulseSeconds, kTimePulseScale), CCScaleTo::create(kTimePulseSeconds, 1.0f))));
        }
        // Only player 0's bar plays the end music, and only once: a nonzero handle marks it as
        // already playing.
        if (m_playerIndex == 0 && m_endMusicHandle == 0) {
            m_endMusicHandle = SimpleAudioEngine::sharedEngine()->playEffect(kEndMusic, true);
        }
        return;
    }
    // Once the time leaves the range, a running pulse is stopped and the scale is reset, since the
    // pulse can stop at any size.
    if (m_timeLabel->numberOfRunningActions() > 0) {
        m_timeLabel->stopAllActions();
        m_timeLabel->setScale(1.0f);
        if (m_playerIndex == 0) {
            stopEndMusic();
            // The handle is cleared here rather than in stopEndMusic, so that a later entry into
            // the range can start the music again.
            m_endMusicHandle = 0;
        }
    }
}

void ScoreBarLayerFight::setScoreNumber(int score)
{
    if (!m_scoreLabel) {
        return;
    }
    char text[16];
    // Negative scores show as 0000. Scores of five or more digits are printed in full.
    std::snprintf(text, sizeof text, "%04d", std::max(score, 0));
    m_scoreLabel->setString(text);
}

void ScoreBarLayerFight::stopEndMusic()
{
    // A handle of 0 means no music is playing.
    if (m_endMusicHandle != 0) {
        SimpleAudioEngine::sharedEngine()->stopEffect(m_endMusicHandle);
    }
}
