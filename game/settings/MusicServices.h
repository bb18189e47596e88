// What the background-music choice needs from the screens, the game scene and
// the shell, which sit above it: the stage of the game scene being shown, the
// music panel's redraw, and the application's cached language number. Those
// layers install their implementation at start-up; until then there is no
// game scene, the panel is not drawn and the language is the platform's.
#pragma once

#include "game/ports/Port.h"

class MusicServices : public Port<MusicServices> {
public:
    // The stage (1 to 3) the shown game scene was started with; 0 when the
    // shown scene is no game scene.
    virtual int currentGameStage() { return 0; }
    // Redraws the music panel for a state 1 to 6.
    virtual void refreshPanelState(int /*state*/) { }
    // 0 other, 1 simplified Chinese, 2 traditional Chinese, 3 Japanese.
    virtual int cachedLanguage();
};
