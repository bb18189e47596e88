// The engine's reference-counted object, its copy protocol and the selector
// types through which the scheduler, actions, menus and notifications call
// back into objects.
//
// An object starts with one reference owned by its creator. release() at zero
// destroys it; autorelease() hands the creator's reference to the current
// autorelease pool, which the director drains after every drawn frame.
#pragma once

namespace engine2d {

class CCObject;
class CCNode;

// The object being copied; copyWithZone is always called with a null zone.
struct CCZone {
    explicit CCZone(CCObject* object = nullptr)
        : m_pCopyObject(object)
    {
    }
    CCObject* m_pCopyObject;
};

class CCCopying {
public:
    virtual ~CCCopying() = default;
    // A new object owned by the caller (reference count 1, not autoreleased).
    virtual CCObject* copyWithZone(CCZone* zone) = 0;
};

class CCObject : public CCCopying {
public:
    CCObject();
    virtual ~CCObject();

    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    void retain();
    void release();
    // Parks the caller's reference in the current pool; the count is unchanged.
    CCObject* autorelease();
    CCObject* copy();
    unsigned int retainCount() const { return m_uReference; }

    // Reported and null: only some classes can be copied.
    CCObject* copyWithZone(CCZone* zone) override;
    // Only the same object is equal; strings compare their texts.
    virtual bool isEqual(const CCObject* other);
    // Called every frame (dt in seconds) for objects the scheduler updates.
    virtual void update(float dt);

    // Process-wide identity number: 1 for the first object, never reused.
    unsigned int objectId() const { return m_uID; }
    // True while the object sits in an autorelease pool.
    bool isManaged() const { return m_bManaged; }

private:
    friend class CCAutoreleasePool;

    unsigned int m_uID;
    unsigned int m_uReference = 1;
    bool m_bManaged = false;
};

// Selectors: a member function of the target object. Equal selectors name the
// same member function. The macros turn a derived class's member into the
// base form that the engine stores, e.g.
//     schedule(schedule_selector(FishLayer::tick), 0.5f);
using SEL_SCHEDULE = void (CCObject::*)(float);
using SEL_CallFunc = void (CCObject::*)();
using SEL_CallFuncN = void (CCObject::*)(CCNode*);
using SEL_CallFuncND = void (CCObject::*)(CCNode*, void*);
using SEL_CallFuncO = void (CCObject::*)(CCObject*);
using SEL_MenuHandler = void (CCObject::*)(CCObject*);

// Makes a retained field hold `object`. The new object is retained before the
// old one is released, so storing the field's own object again is safe.
template <typename T> void setRetained(T*& field, T* object)
{
    if (field == object) {
        return;
    }
    if (object) {
        object->retain();
    }
    if (field) {
        field->release();
    }
    field = object;
}

} // namespace engine2d

#define schedule_selector(_SELECTOR) static_cast<::engine2d::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<::engine2d::SEL_MenuHandler>(&_SELECTOR)
