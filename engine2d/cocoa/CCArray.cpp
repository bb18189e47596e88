/*
 * Keeps the array's objects in a growable malloc'd block of pointers, retaining each on insertion
 * and releasing it on removal unless the caller asks otherwise. The anonymous-namespace helpers do
 * the raw storage work of allocating, growing and shifting with memmove, while the CCArray methods
 * check arguments and route through them. The count is lowered before an object is released, so
 * code run by a release sees a consistent array. The factory functions return autoreleased arrays.
 */
#include "engine2d/cocoa/CCArray.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUtils.h"

namespace engine2d {

namespace {

    ccArray* newStorage(unsigned int capacity)
    {
        // At least one slot is allocated, so doubling never starts from zero; a failed calloc
        // leaves capacity 0, and the next insert tries to grow.
        capacity = std::max(capacity, 1u);
        auto* storage = new ccArray { 0, capacity, nullptr };
        storage->elements = static_cast<CCObject**>(std::calloc(capacity, sizeof(CCObject*)));
        if (!storage->elements) {
            storage->capacity = 0;
        }
        return storage;
    }

    void freeStorage(ccArray* storage)
    {
        std::free(storage->elements);
        delete storage;
    }

    bool ccArrayDoubleCapacity(ccArray* storage, unsigned int needed)
    {
        // Example: capacity 4 and needed 5 grows to 8; when realloc fails, the old block stays
        // valid and remains in use.
        unsigned int capacity = std::max(storage->capacity, 1u);
        while (capacity < needed) {
            capacity *= 2;
        }
        auto* elements
            = static_cast<CCObject**>(std::realloc(storage->elements, capacity * sizeof(CCObject*)));
        if (!CCAssert(elements, "out of memory")) {
            return false;
        }
        storage->elements = elements;
        storage->capacity = capacity;
        return true;
    }

    bool ccArrayInsertObjectAtIndex(ccArray* storage, CCObject* object, unsigned int index)
    {
        if (!CCAssert(index <= storage->count, "index out of range")) {
            return false;
        }
        if (storage->count + 1 > storage->capacity && !ccArrayDoubleCapacity(storage, storage->count + 1)) {
            return false;
        }
        // Shifts the count - index pointers from index up by one; when index equals count, nothing
        // moves and the object is appended.
        std::memmove(storage->elements + index + 1, storage->elements + index,
            (storage->count - index) * sizeof(CCObject*));
        // The retain comes only after growth has succeeded, so a failed insert leaves the object's
        // count untouched.
        object->retain();
        storage->elements[index] = object;
        ++storage->count;
        return true;
    }

    void ccArrayRemoveObjectAtIndex(ccArray* storage, unsigned int index, bool release)
    {
        if (!CCAssert(storage->count > 0 && index < storage->count, "index out of range")) {
            return;
        }
        CCObject* object = storage->elements[index];
        // Taken out before the release, so a destructor that walks this array
        // sees it consistent.
        --storage->count;
        // After the decrement, count - index is the number of pointers that followed the removed
        // one.
        std::memmove(storage->elements + index, storage->elements + index + 1,
            (storage->count - index) * sizeof(CCObject*));
        if (release && object) {
            object->release();
        }
    }

} // namespace

CCArray::CCArray()
    : data(newStorage(1))
{
}

CCArray::CCArray(unsigned int capacity)
    : data(newStorage(capacity))
{
}

CCArray::~CCArray()
{
    // The elements are released before the pointer block that holds them is freed.
    releaseAll();
    freeStorage(data);
}

bool CCArray::init() { return initWithCapacity(1); }

bool CCArray::initWithCapacity(unsigned int capacity)
{
    releaseAll();
    freeStorage(data);
    data = newStorage(capacity);
    return true;
}

CCArray* CCArray::create() { return static_cast<CCArray*>((new CCArray())->autorelease()); }

CCArray* CCArray::create(CCObject* object, ...)
{
    if (!object) {
        return nullptr;
    }
    auto* array = new CCArray();
    va_list objects;
    va_start(objects, object);
    // Reading stops at the first null argument.
    for (CCObject* next = object; next; next = va_arg(objects, CCObject*)) {
        array->addObject(next);
    }
    va_end(objects);
    return static_cast<CCArray*>(array->autorelease());
}

CCArray* CCArray::createWithObject(CCObject* object)
{
    auto* array = new CCArray();
    array->addObject(object);
    return static_cast<CCArray*>(array->autorelease());
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    return static_cast<CCArray*>((new CCArray(capacity))->autorelease());
}

CCArray* CCArray::createWithArray(CCArray* other)
{
    if (!other) {
        return nullptr;
    }
    // The new array holds copies made by copyWithZone, not the other array's objects.
    CCObject* copy = other->copy();
    return copy ? static_cast<CCArray*>(copy->autorelease()) : nullptr;
}

CCArray* CCArray::createWithContentsOfFile(const char* path)
{
    CCArray* array = CCFileUtils::arrayWithContentsOfFile(path);
    return array ? static_cast<CCArray*>(array->autorelease()) : nullptr;
}

unsigned int CCArray::indexOfObject(const CCObject* object) const
{
    for (unsigned int i = 0; i < data->count; ++i) {
        // Pointers are compared, so the first slot holding that exact object wins.
        if (data->elements[i] == object) {
            return i;
        }
    }
    return CC_INVALID_INDEX;
}

CCObject* CCArray::objectAtIndex(unsigned int index) const
{
    if (!CCAssert(index < data->count, "index out of range")) {
        return nullptr;
    }
    return data->elements[index];
}

CCObject* CCArray::lastObject() const { return data->count > 0 ? data->elements[data->count - 1] : nullptr; }

bool CCArray::containsObject(const CCObject* object) const
{
    return indexOfObject(object) != CC_INVALID_INDEX;
}

void CCArray::addObject(CCObject* object)
{
    if (!CCAssert(object, "null object")) {
        return;
    }
    ccArrayInsertObjectAtIndex(data, object, data->count);
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    if (!CCAssert(object, "null object")) {
        return;
    }
    ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool release)
{
    ccArrayRemoveObjectAtIndex(data, index, release);
}

void CCArray::removeLastObject(bool release)
{
    if (!CCAssert(data->count > 0, "empty array")) {
        return;
    }
    ccArrayRemoveObjectAtIndex(data, data->count - 1, release);
}

void CCArray::removeObject(CCObject* object, bool release)
{
    // Only the first occurrence is removed, and an absent object is ignored.
    unsigned int index = indexOfObject(object);
    if (index != CC_INVALID_INDEX) {
        ccArrayRemoveObjectAtIndex(data, index, release);
    }
}

void CCArray::removeAllObjects() { releaseAll(); }

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool release)
{
    // Storing past the end would leave unowned slots in the counted range.
    if (!CCAssert(index < data->count, "index out of range")) {
        return;
    }
    CCObject* old = data->elements[index];
    if (object) {
        // The new object is retained before the old one is released, so replacing an object with
        // itself never lets it reach zero.
        object->retain();
    }
    data->elements[index] = object;
    if (release && old) {
        old->release();
    }
}

CCObject* CCArray::copyWithZone(CCZone* zone)
{
    CCAssert(!zone, "copy zones are not used");
    auto* copy = new CCArray(data->count);
    // Copying stops at the first null element, and elements whose copy() gives null are skipped,
    // so the copy can be shorter than the original.
    for (unsigned int i = 0; i < data->count && data->elements[i]; ++i) {
        CCObject* element = data->elements[i]->copy();
        if (!element) {
            continue;
        }
        // addObject takes the array's own reference, and the copy's reference goes to the
        // autorelease pool.
        copy->addObject(element->autorelease());
    }
    return copy;
}

void CCArray::releaseAll()
{
    // Each object leaves the counted range before it is released, and objects
    // added by a destructor meanwhile are released too.
    while (data->count > 0) {
        // Taking objects from the end needs no memmove, and count is lowered before each release
        // runs.
        CCObject* object = data->elements[--data->count];
        if (object) {
            object->release();
        }
    }
}

void setRetainedCopy(CCArray*& field, CCArray* array)
{
    // Giving the field the array it already holds does nothing; otherwise the field gets a fresh
    // copy, or null for null.
    if (field != array) {
        setRetained(field, array ? CCArray::createWithArray(array) : nullptr);
    }
}

} // namespace engine2d
