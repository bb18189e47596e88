// A test of the application itself: it launches as the engine's run
// launches it, and starts again on the same home as a new process would.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine2d/platform/UserDefaults.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingsAPI.h"
#include "shell/AppDelegateBase.h"
#include "tests/game/scenes/SceneFixture.h"

namespace velorin_test {

class LaunchedApplicationTest : public SceneTest {
protected:
    // Both launch phases, as the engine's run calls them.
    void launch()
    {
        application = std::make_unique<AppDelegateBase>();
        ASSERT_TRUE(application->initInstance());
        ASSERT_TRUE(application->applicationDidFinishLaunching());
    }

    // The application ends and the next process starts on the same home:
    // every store is read again from its file.
    void relaunch()
    {
        application.reset();
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        GamePreference::purgeSharedGamePreference();
        synchronizeSettings();
        engine2d::UserDefaults::resetStandardUserDefaults();
        forgetWhatTheProcessKept();
        launch();
    }

    // What else of the test's own a new process would not have.
    virtual void forgetWhatTheProcessKept() { }

    std::unique_ptr<AppDelegateBase> application;
};

} // namespace velorin_test
