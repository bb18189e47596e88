// The one music panel of the game, held by the score bar.
#pragma once

#include "game/ui/MusicManagerLayerBase.h"

class MusicManagerLayerBred : public MusicManagerLayerBase {
public:
    // Made and initialised on first use.
    static MusicManagerLayerBred* sharedMusicManagerLayer();
    // Null until the first use.
    static MusicManagerLayerBred* existingShared();
    // Destroys the shared panel (the application's teardown).
    static void purgeShared();
};
