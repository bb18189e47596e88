// What the player record needs of the game scene it plays in. The full scene
// builds on this; until then a test or a caller supplies its own.
#pragma once

class GameSceneBase {
public:
    static constexpr int kGameScene = 1;
    static constexpr int kTwoPlayerScene = 2;

    virtual ~GameSceneBase() = default;

    // 1 for the normal game scene, 2 for the two-player scene.
    virtual int getSceneKind() const { return kGameScene; }
    // The whole number by which catch coins and shot costs are multiplied.
    virtual int getStageCoinMultiplier() const { return 1; }
    // The stage played: 1, 2 or 3.
    virtual int getStage() const { return 1; }
    virtual bool isPaused() const { return false; }
    // Shows the achievement-unlocked panel.
    virtual void playGetAchievement(int /*number*/) {}
};
