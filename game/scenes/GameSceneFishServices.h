// What the fish get from the game scene while one exists: its lower HUD
// layer for the effects that follow them, its formation flag, and the nets
// of the net and particle factory, the poison net of a poisoned fish
// included; the fish groups hear of every fish that leaves play.
#pragma once

#include "game/fish/FishServices.h"

class GameSceneFishServices : public FishServices {
public:
    engine2d::CCNode* lowerLayer() override;
    bool isSceneFormationPhase() override;
    FishNetActorBase* createFishNet(
        const engine2d::CCPoint& at, int level, int shellKind, int seat, int visible, int active) override;
    engine2d::CCNode* createNetParticle(FishNetActorBase* net) override;
    // The special shells' poison net, catching at level 7.
    FishNetActorBase* spawnPoisonNet(const engine2d::CCPoint& at) override;
    // The fish groups stop counting the fish (the golden group's count).
    void fishLeftPlay(BaseFishActorBase* fish) override;
    // The game controller's play state.
    int gameControllerMark() override;
    // The scene's level-up prompt and big-catch banner.
    void showLevelUpPrompt() override;
    void showBigCatchBanner(const engine2d::CCPoint& at) override;
    // The chest round queues the caught chest's drop.
    void setChestOrigin(int chestVariant, const engine2d::CCPoint& at) override;
    // The two-player scene's seats take their catches.
    void addFightPlayerCoins(int seat, int coins) override;
};
