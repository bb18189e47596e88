/*
 * Stores entries in a std::list that keeps insertion order, with two hash maps from text or
 * integer keys to list iterators for lookup. List iterators stay valid while other entries are
 * added or erased, which is what lets the maps hold them. Every store and removal passes through
 * store, append and erase, which keep the list and the active map in step and own the object's
 * retain.
 */
#include "engine2d/cocoa/CCDictionary.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUtils.h"

namespace engine2d {

CCDictElement::CCDictElement(const char* key, CCObject* object)
    : m_textKey(key)
    , m_object(object)
{
}

CCDictElement::CCDictElement(int key, CCObject* object)
    : m_intKey(key)
    , m_object(object)
{
}

const char* CCDictElement::getStrKey() const
{
    // An entry is text-keyed exactly when m_textKey is non-empty, and setObject keeps this true by
    // refusing empty text keys.
    CCAssert(!m_textKey.empty(), "entry has an integer key");
    return m_textKey.c_str();
}

int CCDictElement::getIntKey() const
{
    CCAssert(m_textKey.empty(), "entry has a text key");
    return m_intKey;
}

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create()
{
    return static_cast<CCDictionary*>((new CCDictionary())->autorelease());
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path)
{
    CCDictionary* dictionary = createWithContentsOfFileNoAutorelease(path);
    return dictionary ? static_cast<CCDictionary*>(dictionary->autorelease()) : nullptr;
}

CCDictionary* CCDictionary::createWithContentsOfFileNoAutorelease(const char* path)
{
    return CCFileUtils::dictionaryWithContentsOfFile(path);
}

CCObject* CCDictionary::objectForKey(const std::string& key) const
{
    // A dictionary that has never stored anything answers null without reporting a kind mismatch.
    if (m_dictType == KeyType::None) {
        return nullptr;
    }
    if (!CCAssert(m_dictType == KeyType::String, "dictionary has integer keys")) {
        return nullptr;
    }
    auto found = m_byText.find(key);
    return found != m_byText.end() ? found->second->m_object : nullptr;
}

CCObject* CCDictionary::objectForKey(int key) const
{
    if (m_dictType == KeyType::None) {
        return nullptr;
    }
    if (!CCAssert(m_dictType == KeyType::Int, "dictionary has text keys")) {
        return nullptr;
    }
    auto found = m_byInt.find(key);
    return found != m_byInt.end() ? found->second->m_object : nullptr;
}

CCString* CCDictionary::valueForKey(const std::string& key) const
{
    // Anything that is not a string reads as an empty one.
    if (auto* string = dynamic_cast<CCString*>(objectForKey(key))) {
        return string;
    }
    // This also covers a missing key, and a dictionary with integer keys, where objectForKey
    // reports the mismatch and gives null.
    return CCString::create("");
}

bool CCDictionary::acceptKeyType(KeyType kind)
{
    // Example: on a fresh dictionary, a text store fixes the kind as String and succeeds; a later
    // integer store finds String and gets false.
    if (m_dictType == KeyType::None) {
        m_dictType = kind;
    }
    return m_dictType == kind;
}

void CCDictionary::setObject(CCObject* object, const std::string& key)
{
    if (!CCAssert(!key.empty() && object, "empty key or null object")) {
        return;
    }
    // Stores of the other kind are refused, so every entry stays reachable.
    if (!CCAssert(acceptKeyType(KeyType::String), "dictionary has integer keys")) {
        return;
    }
    auto found = m_byText.find(key);
    // An existing key hands store its list position, so the old entry is replaced rather than
    // duplicated.
    store(CCDictElement(key.c_str(), object), found != m_byText.end() ? found->second : m_elements.end());
}

void CCDictionary::setObject(CCObject* object, int key)
{
    if (!CCAssert(object, "null object")) {
        return;
    }
    if (!CCAssert(acceptKeyType(KeyType::Int), "dictionary has text keys")) {
        return;
    }
    auto found = m_byInt.find(key);
    store(CCDictElement(key, object), found != m_byInt.end() ? found->second : m_elements.end());
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    if (m_dictType == KeyType::None) {
        return;
    }
    if (!CCAssert(m_dictType == KeyType::String, "dictionary has integer keys")) {
        return;
    }
    if (!CCAssert(!key.empty(), "empty key")) {
        return;
    }
    auto found = m_byText.find(key);
    if (found != m_byText.end()) {
        erase(found->second);
    }
}

void CCDictionary::removeObjectForKey(int key)
{
    if (m_dictType == KeyType::None) {
        return;
    }
    if (!CCAssert(m_dictType == KeyType::Int, "dictionary has text keys")) {
        return;
    }
    auto found = m_byInt.find(key);
    if (found != m_byInt.end()) {
        erase(found->second);
    }
}

void CCDictionary::removeObjectsForKeys(CCArray* keys)
{
    if (!keys) {
        return;
    }
    // The walk ends at the first null element, and keys that are not strings are skipped.
    for (unsigned int i = 0; i < keys->data->count && keys->data->elements[i]; ++i) {
        if (auto* key = dynamic_cast<CCString*>(keys->data->elements[i])) {
            removeObjectForKey(key->getCString());
        }
    }
}

void CCDictionary::removeAllObjects()
{
    // begin() is read afresh on each round, so entries removed by a destructor during a release
    // are simply not visited.
    while (!m_elements.empty()) {
        erase(m_elements.begin());
    }
}

CCObject* CCDictionary::copyWithZone(CCZone* zone)
{
    CCAssert(!zone, "copy zones are not used");
    auto* copy = new CCDictionary();
    for (const CCDictElement& element : m_elements) {
        // Objects whose copy() gives null are left out; setObject retains each copy that is kept,
        // and the copy's own reference goes to the autorelease pool.
        CCObject* object = element.m_object->copy();
        if (!object) {
            continue;
        }
        object->autorelease();
        // The key kind comes from this dictionary, so the copy's first store fixes the same kind.
        if (m_dictType == KeyType::String) {
            copy->setObject(object, element.getStrKey());
        } else {
            copy->setObject(object, element.getIntKey());
        }
    }
    return copy;
}

void CCDictionary::store(CCDictElement element, std::list<CCDictElement>::iterator existing)
{
    CCObject* old = nullptr;
    if (existing != m_elements.end()) {
        // Storing the object that is already under the key changes nothing, not even the order.
        if (existing->m_object == element.m_object) {
            return;
        }
        // The old object may own the new one: keep it alive until the new
        // entry holds its reference. The key moves to the end of the order.
        old = existing->m_object;
        old->retain();
        erase(existing);
    }
    // This retain is the reference that erase later gives back.
    element.m_object->retain();
    append(std::move(element));
    if (old) {
        old->release();
    }
}

void CCDictionary::append(CCDictElement element)
{
    bool textKey = !element.m_textKey.empty();
    auto position = m_elements.insert(m_elements.end(), std::move(element));
    if (textKey) {
        // The map key is copied from the element once it sits in the list, and the iterator stays
        // valid until that element is erased.
        m_byText.emplace(position->m_textKey, position);
    } else {
        m_byInt.emplace(position->m_intKey, position);
    }
}

void CCDictionary::erase(std::list<CCDictElement>::iterator position)
{
    CCObject* object = position->m_object;
    // The entry is gone before its object is released, so a destructor that
    // looks into this dictionary finds it consistent.
    if (!position->m_textKey.empty()) {
        // The map is erased by the element's own key, so this must come before the list erase that
        // destroys the element.
        m_byText.erase(position->m_textKey);
    } else {
        m_byInt.erase(position->m_intKey);
    }
    m_elements.erase(position);
    object->release();
}

} // namespace engine2d
