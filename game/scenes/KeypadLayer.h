// The two-player scene's answer to the back key: it leaves the round for
// the main menu, also from the game-over panel, but not while the round is
// paused (the pause menu or the countdown holds it).
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class FightScene;

class KeypadLayer : public engine2d::CCLayer {
public:
    // Autoreleased, with the keypad on.
    static KeypadLayer* create();

    void keyBackClicked() override;

    FightScene* getScene() const { return m_scene; }
    // Not retained: the scene holds this layer.
    void setScene(FightScene* scene) { m_scene = scene; }

private:
    FightScene* m_scene = nullptr;
};
