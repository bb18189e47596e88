// The play world of the special-shell tests: the weapons' world with a game
// scene as the play session (its effect and lower layers in the running
// scene), the main player playing in it, and the HUD and free-cannon ports
// recording what the shells ask of them. The equipped kind starts and ends
// at none.
#pragma once

#include <memory>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "tests/game/StandInPlaySession.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/weapons/EquippedShell.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace velorin_test {

// A game scene as the shells see it: the framework scene and two layers.
class ShellScene : public StandInPlaySession {
public:
    explicit ShellScene(QNScene* scene)
        : StandInPlaySession(scene)
        , m_scene(scene)
        , m_effectLayer(newLayer(9))
        , m_lowerLayer(newLayer(5))
    {
    }

    ~ShellScene() override
    {
        for (engine2d::CCLayer* layer : { m_effectLayer, m_lowerLayer }) {
            layer->removeFromParentAndCleanup(true);
            layer->release();
        }
    }

    int getSceneKind() override { return kind; }
    bool isShown() override { return shown; }
    engine2d::CCLayer* getLowerHudLayer() const override { return m_lowerLayer; }
    engine2d::CCLayer* getEffectLayer() const override { return m_effectLayer; }
    void showEnhancedShellTip() override { ++enhancedTips; }

    int kind = kGameScene;
    bool shown = true;
    int enhancedTips = 0;

private:
    engine2d::CCLayer* newLayer(int z)
    {
        engine2d::CCLayer* layer = engine2d::CCLayer::create();
        layer->retain();
        m_scene->getCCScene()->addChild(layer, z);
        return layer;
    }

    QNScene* m_scene;
    engine2d::CCLayer* m_effectLayer;
    engine2d::CCLayer* m_lowerLayer;
};

struct ShellPorts : HudPort, OnlinePort {
    void refreshShellButtons() override { ++shellRefreshes; }
    engine2d::CCPoint shellTipOrigin() override { return origin; }
    void equipAvailableFreeWeapon() override { ++freeCannonsEquipped; }

    engine2d::CCPoint origin { 120, 40 };
    int shellRefreshes = 0, freeCannonsEquipped = 0;
};

class ShellTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        gameScene = std::make_unique<ShellScene>(scene);
        HudPort::install(&ports);
        OnlinePort::install(&ports);
        player->setGameMode(2);
        sharedShellType() = 0;
    }

    void TearDown() override
    {
        sharedShellType() = 0;
        HudPort::install(nullptr);
        OnlinePort::install(nullptr);
        gameScene.reset();
        // A volley still running ends once its scene is gone.
        tick();
        WeaponTest::TearDown();
    }

    engine2d::CCLayer* effectLayer() { return gameScene->getEffectLayer(); }

    static unsigned int childCount(engine2d::CCNode* node)
    {
        return node && node->getChildren() ? node->getChildren()->count() : 0;
    }

    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    std::unique_ptr<ShellScene> gameScene;
    ShellPorts ports;
};

} // namespace velorin_test
