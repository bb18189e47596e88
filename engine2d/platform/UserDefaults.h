// The per-user key-value store (user defaults): typed entries (boolean,
// integer, float, text, bytes) under text keys.
//
// The entries are held in memory and kept in the property list
// "com.tessimo.velorin.plist" of the Library folder's "Preferences" folder.
// Every change marks the store dirty; synchronize writes the whole file
// atomically, so a crash at any moment leaves the previous file or the new
// one, never a half-written one. The file is read once, when the store is
// made. A file that cannot be read, or is larger than a store's bound
// (StoreFile::kMaxBytes), is reported in one line and moved aside
// (FileIO::moveAside), and the store starts empty (and is not written when
// the file could not be moved); a store that would pass
// the bound is not written, so the last file written stays readable.
//
// Typed reads convert between numbers as the platform does: a boolean reads
// as 0 or 1, a number as a boolean when it is not 0, a text by its leading
// number; bytes read as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine2d/platform/PropertyList.h"

namespace engine2d {

class UserDefaults {
public:
    // A store over a file, read now; a missing file gives an empty store.
    explicit UserDefaults(std::string path);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The store of the current Library folder, read on first use.
    static UserDefaults& standardUserDefaults();
    // Writes the shared store when it has changes and forgets it; the next
    // standardUserDefaults reads the file again (and follows a changed home).
    static void resetStandardUserDefaults();

    const std::string& path() const { return m_path; }
    // A number no other store made in this process has, so that what a
    // reader notes about the values it read (a value it said once) is noted
    // for this reading of the file and no other.
    uint64_t serial() const { return m_serial; }

    bool hasKey(const std::string& key) const;

    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    // The text of a text entry, or the decimal text of a number; false for
    // bytes and for an absent key.
    bool stringForKey(const std::string& key, std::string& text) const;
    // The bytes of a bytes entry; false for other kinds and an absent key.
    bool dataForKey(const std::string& key, std::vector<unsigned char>& bytes) const;

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, int64_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void setData(const std::string& key, const std::vector<unsigned char>& bytes);
    void removeObjectForKey(const std::string& key);

    // Writes the file when the store has changed since it was read or last
    // written; false when writing failed (the store stays dirty; reported
    // once until a write succeeds again).
    bool synchronize();

private:
    void load();
    void set(const std::string& key, PropertyList::Leaf leaf);
    // The leaf of a key, or null.
    const PropertyList::Leaf* find(const std::string& key) const;
    // A numeric reading of a leaf: booleans as 0 or 1, texts by their leading
    // number, bytes as 0.
    static double numberOf(const PropertyList::Leaf& leaf);

    std::string m_path;
    uint64_t m_serial;
    PropertyList::LeafDictionary m_entries;
    bool m_dirty = false;
    bool m_writeFailing = false;
    // The file could not be read nor moved aside: it is never written over.
    bool m_keepFile = false;
};

} // namespace engine2d
