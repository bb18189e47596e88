// Texts kept under keys in "UserDefault.xml" in the writable folder.
//
// The file holds a root element "userDefaultRoot" with one child element per
// key, named by the key and holding the value as text. The whole document is
// held in memory while the shared store exists; it reaches the disk on
// flush, when the store is purged, and when the application goes to the
// background or ends (the application object calls flushSharedUserDefault).
// Keys must be valid XML element names.
#pragma once

#include <string>

namespace engine2d {

class CCUserDefault {
public:
    ~CCUserDefault();
    CCUserDefault(const CCUserDefault&) = delete;
    CCUserDefault& operator=(const CCUserDefault&) = delete;

    // The shared store, reading the file when the store is made; an empty
    // file is created first when there is none.
    static CCUserDefault* sharedUserDefault();
    // Writes the document and forgets the store; the next sharedUserDefault
    // reads the file again.
    static void purgeSharedUserDefault();
    // Writes the shared store's document when there is a store.
    static void flushSharedUserDefault();

    // The value of the key; the default when it has none or the key is null.
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    // Changes the document in memory only.
    void setStringForKey(const char* key, const std::string& value);
    // Writes the document to the file, replacing it.
    void flush();

private:
    CCUserDefault() = default;
};

} // namespace engine2d
