#include "game/scenes/GameBackgroundLayerBase.h"

#include "audio/SimpleAudioEngine.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"

#include <cstdio>

using namespace engine2d;

GameBackgroundLayerBase::~GameBackgroundLayerBase()
{
    if (m_heldObject) {
        m_heldObject->release();
    }
}

void GameBackgroundLayerBase::setHeldObject(CCObject* object)
{
    if (object) {
        object->retain();
    }
    if (m_heldObject) {
        m_heldObject->release();
    }
    m_heldObject = object;
}

bool GameBackgroundLayerBase::initWithStage(int stage)
{
    if (!CCLayer::init()) {
        return false;
    }
    m_stage = stage;
    addBackgroundImage(stage);
    playStageMusic(stage);
    return true;
}

void GameBackgroundLayerBase::addBackgroundImage(int stage)
{
    m_stage = stage;
    char file[32];
    std::snprintf(file, sizeof(file), "bj0%d_01.png", stage);
    CCSprite* picture = CCSprite::spriteWithFile(file);
    if (!picture) {
        report("the stage background '%s' cannot be loaded; stage %d is played without it", file, stage);
        return;
    }
    picture->setAnchorPoint(CCPoint(0, 0));
    picture->setPosition(CCPoint(0, 0));
    // The picture covers the whole screen, so on a software renderer it is
    // most of a frame's cost. Drawn first, over the cleared (black) frame,
    // it looks the same without blending; drawn unscaled, texel for pixel,
    // it looks the same sampled nearest as filtered (only the lightning
    // storm's brief pulse shows the difference). Together they more than
    // halve the time of a busy frame.
    picture->setGLServerState(0);
    picture->getTexture()->setAliasTexParameters();
    addChild(picture, kImageZ, kImageTag);
}

void GameBackgroundLayerBase::playStageMusic(int stage)
{
    const char* music = nullptr;
    switch (stage) {
    case 1:
        music = "music_1.mp3";
        break;
    case 2:
        music = "music_6.mp3";
        break;
    case 3:
        music = "music_3.mp3";
        break;
    default:
        return;
    }
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(music, true);
}

void GameBackgroundLayerBase::removeAndPurge(bool cleanup)
{
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    removeFromParentAndCleanup(cleanup);
}

void GameBackgroundLayerBase::pulse()
{
    // The swell is the only action the layer runs.
    stopAllActions();
    setScale(1.0f);
    runAction(CCSequence::createWithTwoActions(
        CCScaleTo::create(kPulseSeconds, kPulseScale), CCScaleTo::create(kPulseSeconds, 1.0f)));
}
