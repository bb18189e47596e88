// The player store: the SQLite file Documents/"Corrin.sqlite" holding one
// "PlayerEntity" record per install identifier, opened on first use.
#pragma once

#include "game/player/RecordStore.h"

#include <string>

class CorrinDBManager {
public:
    static CorrinDBManager* sharedManager();
    // Closes the store and forgets the manager (application exit, tests).
    static void purgeSharedManager();

    // True when this install had never set up the store before.
    bool isNewGame() const { return m_newGame; }
    // The open store; reopened after a purge.
    RecordStore& store();
    // The identifier the record is kept under.
    const std::string& deviceIdentifier();
    // Makes sure a record exists for this install.
    void initDataBase();

private:
    CorrinDBManager();

    bool m_newGame = false;
    RecordStore m_store;
    std::string m_deviceIdentifier;
};

// For the engine side: the shared manager's initDataBase.
void initDataBase();
