// The game settings with their built-in values: the one object every part of
// the game reads its balance numbers from.
#pragma once

#include "game/settings/GameSettingBase.h"

class GameSetting : public GameSettingBase {
public:
    // The one instance, built on the first call (which also seeds the C
    // library's random numbers with the current time) and kept until the
    // process ends.
    static GameSetting* sharedGameSetting();

    GameSetting();

    // The tables the bundle gives ("Achievement.plist", "ChestFish.plist"),
    // read again from the bundle in use: the one instance outlives a change
    // of bundle (tests make one).
    void loadBundleTables();

private:
    void init();
};
