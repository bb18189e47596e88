// The options panel as the game scene's UI manager builds it for play: from
// the layout, without the main menu's part.
#include <gtest/gtest.h>

#include "game/scenes/GameSceneUIMgr.h"
#include "game/ui/OptionsLayerBase.h"
#include "tests/game/scenes/SceneFixture.h"

namespace {

class OptionsInPlayTest : public velorin_test::SceneTest { };

} // namespace

TEST_F(OptionsInPlayTest, TheManagerBuildsThePanelWithoutTheMainMenuPart)
{
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getUIMgr(), nullptr);
    auto* options = dynamic_cast<OptionsLayerBase*>(scene->getUIMgr()->buildOptionsLayer());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getChildByTag(OptionsLayerBase::kMainMenuOnlyTag), nullptr);
    EXPECT_NE(options->member(OptionsLayerBase::kSoundVolume), nullptr);
    leave(scene);
}
