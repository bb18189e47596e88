// The in-memory mirror of this install's "PlayerEntity" record: moves the
// record between the store (and the two flag lists kept in the user
// defaults) and the wrapper.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "game/player/PlayerRecord.h"

class PlayerEntity_ios : public engine2d::CCObject {
public:
    // Every field at its default, then loaded.
    PlayerEntity_ios();

    static PlayerEntity_ios* sharedPlayerEntityIos();
    static void purgeSharedPlayerEntityIos();

    // Store -> mirror. False when the store could not be read; with no record
    // for this install the mirror keeps its defaults and counts as read.
    // Where no store can be made at all, the mirror holds a new player's
    // values and counts as read, but saves nothing.
    bool load();
    // Mirror -> store, in one transaction together with the changes of the
    // store's other records, then the flag lists into the user defaults;
    // false when it did not commit. A mirror that could not be read writes
    // nothing, so the stored record is never replaced by values it did not
    // come from.
    bool save();

    PlayerRecord& record() { return m_record; }
    bool isRead() const { return m_read; }

private:
    PlayerRecord m_record;
    bool m_read = false;
    bool m_unsaved = false;
};
