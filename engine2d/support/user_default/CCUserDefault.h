// Texts kept under keys in "UserDefault.xml" in the writable folder.
//
// The file holds a root element "userDefaultRoot" with one child element per
// key, in the order the keys were first stored. A key that is a plain XML
// name (ASCII letters, digits, '_', '-' and '.', not starting with a digit,
// '-' or '.') names its element, which holds the value as text:
//
//     <kCurrentFishDataVersion>3</kCurrentFishDataVersion>
//
// Any other key, the empty one included, goes into the "key" attribute of a
// "userDefaultEntry" element. Keys and values are kept byte for byte: when
// either holds something XML cannot carry (control characters, bytes that are
// not UTF-8), the element says encoding="percent" and those bytes, and '%',
// are written as %XX.
//
// The whole document is held in memory while the shared store exists; it
// reaches the disk on flush, when the store is purged, and when the
// application goes to the background or ends. The file is held to a store's
// bounds: StoreFile::kMaxBytes bytes and InputLimits::kMaxItems elements,
// counted as the parser makes them; the document is never written past the
// first. A damaged or unreadable file is moved aside
// ("UserDefault.xml.unreadable-<n>"), reported in one line, and replaced
// by what could be read from it; a file past the bounds is moved aside whole
// the same way, and replaced by an empty store. A missing file that cannot be
// created yet is written by a later flush.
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
    // Writes the shared store's document when there is a store; false when
    // writing failed.
    static bool flushSharedUserDefault();

    // The value of the key; the default when it has none or the key is null.
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");
    // Changes the document in memory only.
    void setStringForKey(const char* key, const std::string& value);
    // Writes the document to the file, replacing it; false, reported on
    // standard error, when it could not be written.
    bool flush();

private:
    CCUserDefault() = default;
};

} // namespace engine2d
