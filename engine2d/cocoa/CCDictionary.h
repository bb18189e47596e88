// A map from keys to objects that retains its objects; what property-list
// dictionaries become when they are read.
//
// One dictionary uses one kind of key, text or integer, fixed by its first
// store (emptying it keeps the kind); a store, lookup or removal with the
// other kind is reported and does nothing. Text keys of any length are kept
// whole. Iteration runs in insertion order, and giving an existing key a new
// object moves that key to the end:
//     for (const CCDictElement& element : *dictionary) ...
// Removing the element being visited ends the walk; removing others is safe.
#pragma once

#include <list>
#include <string>
#include <unordered_map>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCArray;
class CCString;

class CCDictElement {
public:
    CCDictElement(const char* key, CCObject* object);
    CCDictElement(int key, CCObject* object);

    // The text key; reported when the entry has an integer key.
    const char* getStrKey() const;
    // The integer key; reported when the entry has a text key.
    int getIntKey() const;
    CCObject* getObject() const { return m_object; }

private:
    friend class CCDictionary;

    std::string m_textKey; // empty for an integer-keyed entry
    int m_intKey = 0;
    CCObject* m_object;
};

class CCDictionary : public CCObject {
public:
    enum class KeyType { None = 0, String = 1, Int = 2 };
    using const_iterator = std::list<CCDictElement>::const_iterator;

    CCDictionary() = default;
    ~CCDictionary() override;

    static CCDictionary* create();
    // The dictionary of a property-list file (empty when unreadable).
    static CCDictionary* createWithContentsOfFile(const char* path);
    // The same, owned by the caller.
    static CCDictionary* createWithContentsOfFileNoAutorelease(const char* path);

    unsigned int count() const { return static_cast<unsigned int>(m_elements.size()); }

    CCObject* objectForKey(const std::string& key) const;
    CCObject* objectForKey(int key) const;
    // The object as a string, or a new empty string when there is no entry.
    CCString* valueForKey(const std::string& key) const;

    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    // Removes the entry of each string's text, in array order.
    void removeObjectsForKeys(CCArray* keys);
    // Empties the dictionary; the kind of key stays fixed.
    void removeAllObjects();

    // A new dictionary holding copies of the objects under the same keys.
    CCObject* copyWithZone(CCZone* zone) override;

    KeyType keyType() const { return m_dictType; }

    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }

private:
    // Fixes the kind of key on the first store; false for the other kind.
    bool acceptKeyType(KeyType kind);
    void store(CCDictElement element, std::list<CCDictElement>::iterator existing);
    void append(CCDictElement element);
    void erase(std::list<CCDictElement>::iterator position);

    std::list<CCDictElement> m_elements;
    std::unordered_map<std::string, std::list<CCDictElement>::iterator> m_byText;
    std::unordered_map<int, std::list<CCDictElement>::iterator> m_byInt;
    KeyType m_dictType = KeyType::None; // fixed by the first store
};

} // namespace engine2d
