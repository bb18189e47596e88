/*
 * Keeps the game's single music panel in a file-local pointer, which is made and initialised on
 * first request; purgeShared clears the pointer before it detaches and releases the panel.
 */
#include "game/ui/MusicManagerLayerBred.h"

namespace {

MusicManagerLayerBred* s_shared = nullptr;

} // namespace

MusicManagerLayerBred* MusicManagerLayerBred::sharedMusicManagerLayer()
{
    if (!s_shared) {
        s_shared = new MusicManagerLayerBred();
        s_shared->init();
    }
    return s_shared;
}

MusicManagerLayerBred* MusicManagerLayerBred::existingShared() { return s_shared; }

void MusicManagerLayerBred::purgeShared()
{
    if (s_shared) {
        MusicManagerLayerBred* panel = s_shared;
        s_shared = nullptr;
        panel->removeFromParentAndCleanup(true);
        panel->release();
    }
}
