// A plain in-memory copy of the stored player record between the player and
// the store: loading goes store -> wrapper -> player, saving the other way.
// Also the file operations that convert the old XML save.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "game/player/PlayerRecord.h"

#include <string>

class PlayerEntity_Wrapper : public engine2d::CCObject {
public:
    PlayerEntity_Wrapper() = default;

    // Built from the store's mirror on first use, and again while the store
    // could not be read.
    static PlayerEntity_Wrapper* sharedPlayerEntity();
    static void purgeSharedPlayerEntity();

    // Hands the record to the mirror and commits the store.
    bool save();

    // The old XML save: the writable folder + "PlayerEntity.xml", fixed at
    // the first call.
    static const std::string& initFilePath();
    static bool isFileExist(const std::string& path);
    // Exists, parses, and its root element has at least one child.
    static bool isValidXmlFile(const std::string& path);
    // The whole file, or empty when it does not open.
    static std::string readWholeFile(const std::string& path);

    // The stored record's values, by the names of the description.
    PlayerRecord& record() { return m_record; }
    const PlayerRecord& record() const { return m_record; }
    // False when the store could not be read when the wrapper was built.
    bool isRead() const { return m_read; }

private:
    PlayerRecord m_record;
    bool m_read = false;
};
