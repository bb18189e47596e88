/*
 * Shows the launch image while the main menu's textures and frames are preloaded. It then asks the
 * game controller for the main menu through an instant call action, which fires on the scene's
 * first action step rather than inside init.
 */
#include "game/scenes/LogoSceneBase.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/PlaySessionServices.h"
#include "game/scenes/GameCtrlBase.h"

using namespace engine2d;

LogoSceneBase* LogoSceneBase::create()
{
    auto* scene = new LogoSceneBase();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LogoSceneBase::init()
{
    if (!CCScene::init()) {
        return true;
    }
    preloadMenuResources();
    // Run as an action, so the menu is requested once the scene is running, not while it is still
    // being built.
    runAction(CCCallFunc::create(this, callfunc_selector(LogoSceneBase::showMainMenu)));
    if (CCSprite* image = CCSprite::spriteWithFile("Default-Landscape.png")) {
        image->setPosition(VisibleRect::center());
        addChild(image);
    }
    return true;
}

void LogoSceneBase::preloadMenuResources()
{
    PlaySessionServices& names = PlaySessionServices::shared();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    // Resolved names pick the device's variant; the frame list and the unlock texture are loaded
    // by their plain names.
    textures->addImage(names.resolveResourceName("ui_background_normal.png").c_str());
    textures->addImage(names.resolveResourceName("FishActor-Small.png").c_str());
    textures->addImage(names.resolveResourceName("main_ui_title.png").c_str());
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameStartMenuLayer.plist");
    textures->addImage("UnLockLayerUI.png");
}

void LogoSceneBase::showMainMenu()
{
    // Without a controller, the logo scene simply stays on screen.
    if (GameCtrlBase* game = GameCtrlBase::sharedGameCtrl()) {
        game->showMainMenu();
    }
}
