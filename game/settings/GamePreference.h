// The game's preferences object: the shared instance of the preferences,
// loaded from the store on first use.
#pragma once

#include "game/settings/GamePreferenceBase.h"

class GamePreference : public GamePreferenceBase {
public:
    static GamePreference* sharedGamePreference();
    // Releases the shared instance; the next access loads a new one, so
    // unsaved changes are lost.
    static void purgeSharedGamePreference();

    ~GamePreference() override = default;
};
