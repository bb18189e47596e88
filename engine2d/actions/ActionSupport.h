// Helpers the action classes share for their creators and copies.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d::action_support {

// The object a copy fills: the zone's, or a new one of class T. The base
// class Base then fills its own fields of it.
template <typename T, typename Base> T* copyInto(CCZone* zone, Base* self)
{
    T* copy = zone && zone->m_pCopyObject ? static_cast<T*>(zone->m_pCopyObject) : new T();
    CCZone inner(copy);
    self->Base::copyWithZone(&inner);
    return copy;
}

// The creators' ending: the object autoreleased, or null (and destroyed)
// when its initialiser failed.
template <typename T> T* autoreleasedOrNull(T* action, bool initialised)
{
    if (!initialised) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

// An autoreleased copy of an inner action.
template <typename T> T* autoreleasedCopy(T* action)
{
    auto* copy = static_cast<T*>(action->copy());
    copy->autorelease();
    return copy;
}

} // namespace engine2d::action_support
