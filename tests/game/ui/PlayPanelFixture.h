// The panels over play: a game or two-player scene of stage 1 on the built
// bundle, shown by the game's own controller (the panels ask it for the
// shown scene and set its play state), past the two-player countdown.
#pragma once

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/StageTracks.h"
#include "tests/game/scenes/SceneFixture.h"

namespace velorin_test {

class PlayPanelTest : public SceneTest {
protected:
    using SceneTest::SceneTest;

    template <typename Scene> Scene* start()
    {
        loadStageTracks(1);
        Scene* scene = play<Scene>(1);
        if (!scene) {
            return nullptr;
        }
        if (!GameCtrlBase::sharedGameCtrl()) {
            scene->retain();
            auto* game = new GameCtrl();
            QNGameController::setSharedGame(game);
            game->setScene(scene);
            scene->release();
        }
        for (int i = 0; i < 300 && scene->isPaused(); ++i) {
            tick();
        }
        return scene;
    }

    void seconds(float total)
    {
        for (int i = 0; i < static_cast<int>(total * 60) + 1; ++i) {
            tick();
        }
    }

    // The first node of the class in the scene's root node.
    template <typename T> static T* overlay(GameSceneBase* scene)
    {
        engine2d::CCArray* children = scene->getCCScene()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) {
                return found;
            }
        }
        return nullptr;
    }
};

} // namespace velorin_test
