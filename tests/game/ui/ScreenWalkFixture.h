// The world in which every screen of the game is opened as the player opens
// it, on one of the checked devices: the main menu and stages shown by the
// game's own controller, and the start menu's buttons pressed by their tags.
#pragma once

#include <gtest/gtest.h>

#include "engine2d/support/CClassFactory.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/StageTracks.h"
#include "game/ui/StartMenuLayerBase.h"
#include "tests/game/ui/FitCheck.h"
#include "tests/game/ui/PlayPanelFixture.h"
#include "tests/game/ui/ScreenDevices.h"

namespace velorin_test {

// The first node of the class under the root, depth first.
template <typename T> T* findUnder(engine2d::CCNode* root)
{
    if (auto* found = dynamic_cast<T*>(root)) {
        return found;
    }
    T* found = nullptr;
    fit::forEachChild(root, [&](engine2d::CCNode* child) {
        if (!found) {
            found = findUnder<T>(child);
        }
    });
    return found;
}

class ScreenWalkTest : public PlayPanelTest, public ::testing::WithParamInterface<ScreenDevice> {
protected:
    ScreenWalkTest()
        : PlayPanelTest(GetParam().width(), GetParam().height())
    {
    }

    void SetUp() override
    {
        PlayPanelTest::SetUp();
        showScreenOf(GetParam(), director);
        MainMenuSceneBase::resetProcessState();
        StartMenuLayerBase::registerClasses();
    }

    void TearDown() override
    {
        MainMenuSceneBase::resetProcessState();
        engine2d::CClassFactory::purge();
        PlayPanelTest::TearDown();
        showStandardScreen(director);
    }

    static GameCtrlBase* controller()
    {
        if (!GameCtrlBase::sharedGameCtrl()) {
            QNGameController::setSharedGame(new GameCtrl());
        }
        return GameCtrlBase::sharedGameCtrl();
    }

    // A new main menu shown by the game's controller, its launch image gone.
    MainMenuScene* mainMenu()
    {
        auto* menu = new MainMenuScene();
        EXPECT_TRUE(menu->init(""));
        controller()->changeScene(menu);
        menu->release();
        director->mainLoop();
        seconds(1.5f);
        return menu;
    }

    // Stage 1 of the scene's kind, shown by the game's controller as the
    // loading scene shows it, once it takes input.
    template <typename Scene> Scene* play()
    {
        loadStageTracks(1);
        auto* scene = new Scene();
        if (!scene->initWithStage("Scene_Main", 1)) {
            scene->release();
            ADD_FAILURE() << "stage 1 was not set up";
            return nullptr;
        }
        controller()->changeScene(scene);
        scene->release();
        director->mainLoop();
        for (int i = 0; i < 120 && scene->isPaused(); ++i) {
            tick();
        }
        return scene;
    }

    static StartMenuLayerBase* startMenu(MainMenuScene* scene)
    {
        return dynamic_cast<StartMenuLayerBase*>(scene->getStartMenu());
    }

    // A start-menu button's tag as its tap dispatches it.
    void tap(MainMenuScene* scene, int tag)
    {
        engine2d::CCNode* item = engine2d::CCNode::create();
        item->setTag(tag);
        startMenu(scene)->onMenuItemClicked(item);
        seconds(1.5f);
    }
};

} // namespace velorin_test
