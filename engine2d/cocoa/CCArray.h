// The engine's ordered container of objects; it retains what it holds.
//
// Loops may read the storage record directly: elements[0 .. count - 1], from
// the first to the last or backwards, stopping early at a null element (null
// can only enter through replaceObjectAtIndex).
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

// What indexOfObject answers for an object that is not in the array.
constexpr unsigned int CC_INVALID_INDEX = 0xffffffffu;

struct ccArray {
    unsigned int count;
    unsigned int capacity;
    CCObject** elements;
};

class CCArray : public CCObject {
public:
    CCArray();
    explicit CCArray(unsigned int capacity);
    ~CCArray() override;

    bool init();
    // Releases everything held and starts over with room for max(n, 1).
    bool initWithCapacity(unsigned int capacity);

    static CCArray* create();
    // A null-terminated list of objects; null when the first one is null.
    static CCArray* create(CCObject* object, ...) __attribute__((sentinel));
    static CCArray* createWithObject(CCObject* object);
    static CCArray* createWithCapacity(unsigned int capacity);
    // A deep copy: every element is copied (see copyWithZone).
    static CCArray* createWithArray(CCArray* other);
    // The array of a property-list file; null when the file gives none.
    static CCArray* createWithContentsOfFile(const char* path);

    unsigned int count() const { return data->count; }
    unsigned int indexOfObject(const CCObject* object) const;
    CCObject* objectAtIndex(unsigned int index) const;
    CCObject* lastObject() const;
    bool containsObject(const CCObject* object) const;

    void addObject(CCObject* object);
    void insertObject(CCObject* object, unsigned int index);
    void removeObjectAtIndex(unsigned int index, bool release = true);
    void removeLastObject(bool release = true);
    void removeObject(CCObject* object, bool release = true);
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool release = true);

    // A new array holding copies of the elements, in order.
    CCObject* copyWithZone(CCZone* zone) override;

    ccArray* data;

private:
    bool reserve(unsigned int needed);
    void releaseAll();
};

// Makes a retained field hold a copy of `array` (none for null); the field's
// own array is kept as it is.
void setRetainedCopy(CCArray*& field, CCArray* array);

} // namespace engine2d
