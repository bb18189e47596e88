// The player store: the SQLite file Documents/"Corrin.sqlite" holding one
// "PlayerEntity" record per install identifier (and, beside it, the records
// of the other parts of the game that keep theirs in the same store).
#pragma once

#include "game/player/PlayerRecord.h"
#include "engine2d/platform/RecordStore.h"

#include <string>

class CorrinDBManager {
public:
    static CorrinDBManager* sharedManager();
    // Closes the store and forgets the manager (application exit, tests).
    static void purgeSharedManager();

    // True when this install had never set up the store before.
    bool isNewGame() const { return m_newGame; }
    // Opens the store when it is not open; false when it cannot be opened
    // now. Called once per load or save, never per statement, so a store
    // held by another process is tried again at the next one.
    bool openStore();
    // The last try found that no store can be made or opened where it
    // belongs (an unwritable home, say), or that this install's identifier,
    // which the record is kept under, cannot be kept (an unusable Library
    // folder): nothing can be saved. Said once, in one line, however often it
    // is tried.
    bool cannotSave() const { return m_cannotSave; }
    // The store, open or not (statements on a closed store fail quietly).
    RecordStore& store() { return m_store; }
    // The open store with a transaction under way, to which every change of
    // the store's records belongs until saveAllData commits it; null when
    // the store cannot be opened or written now.
    RecordStore* managedObjectContext();
    // Commits the changes under way; a failure is reported and they are
    // dropped. True when there was nothing to commit.
    bool saveAllData();
    // The identifier the record is kept under: this install's. Should that
    // have changed (its file lost or unreadable) while the record of the
    // last player made here is still in the store, that record's id.
    std::string deviceIdentifier();
    // Makes sure a record exists for this install, made from the given
    // starting values when there is none.
    void initDataBase(const PlayerRecord& start);

private:
    CorrinDBManager();

    bool m_newGame = false;
    bool m_cannotSave = false;
    bool m_toldCannotSave = false;
    RecordStore m_store;
    std::string m_deviceIdentifier;
};

// For the engine side: the shared manager's initDataBase with a new player's
// starting values, and its saveAllData.
void initDataBase();
bool saveAllData();
