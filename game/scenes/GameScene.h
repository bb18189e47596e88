// The single-player game scene: every frame, unless it is leaving or
// paused, the HUD step and then its running session controllers (in the
// tutorial the fire step comes before them). It places the weapon manager
// at the bottom centre and its music, snapshot and notice buttons on the
// score bar's places; a touch on the field closes nothing else first and
// aims and fires above the score bar's strip. It places the level-up panel,
// pops up achievement cards and runs the celebration of random nets.
#pragma once

#include "game/scenes/GameSceneBase.h"

class GameScene : public GameSceneBase {
public:
    // Touches at or below this height are the score bar's.
    static constexpr float kMinimumTouchY = 40;
    // The weapon manager's place from the bottom centre of the screen.
    static constexpr float kWeaponOffsetX = -30;
    static constexpr float kWeaponOffsetY = 26;
    // The button menu in the HUD layer.
    static constexpr int kButtonMenuZ = 3;

    GameScene();

    void update(float dt) override;
    void controlBegan(QNControl* control, const engine2d::CCPoint& point) override;
    void onTouchBeganInGame(QNControl* sender, const engine2d::CCPoint& point) override;
    void createWeaponManager() override;
    void buildButtons() override;
    // Pauses with the menu at the centre of the screen.
    void pauseGame() override;
    // The level-up panel a little under the centre.
    void showLevelUpPrompt() override;
    // The achievement's card drops in under the ones already shown, stays
    // 5 s and flies off to the top; an index past the last achievement
    // raises the assertion box and shows nothing.
    void playGetAchievement(int index) override;
    // Random nets every 0.2 s, the clock from 0.
    void startCelebration() override;
    // The chest-open particle a little over the centre.
    void showChestOpenEffectAtCentre();

    // Achievement cards in the root node, and how far each stands under the
    // one before, in points of the tablet's 768-point-high screen; a smaller
    // screen scales them by its height, so that the cards stand on it.
    static constexpr int kAchievementCardZ = 200;
    static constexpr int kAchievementCardTag = 115;
    static constexpr float kAchievementCardTop = 600;
    static constexpr float kAchievementCardStep = 120;
    static constexpr float kAchievementScreenHeight = 768;
};
