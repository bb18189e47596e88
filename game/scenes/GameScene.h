// The single-player game scene: every frame, unless it is leaving or
// paused, the HUD step and then its running session controllers (in the
// tutorial the fire step comes before them). It places the weapon manager
// at the bottom centre and its music, snapshot and notice buttons on the
// score bar's places; a touch on the field closes nothing else first and
// aims and fires above the score bar's strip.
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
};
