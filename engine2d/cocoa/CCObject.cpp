/*
 * Implements reference counting. Each object takes the next number from a file-wide counter and
 * starts with one reference, and the release that reaches zero deletes it. autorelease marks the
 * object managed, so the destructor can take it out of its pool.
 */
#include "engine2d/cocoa/CCObject.h"

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCCommon.h"

namespace engine2d {

namespace {
    unsigned int g_lastObjectId = 0;
}

CCObject::CCObject()
    : m_uID(++g_lastObjectId)
{
}

CCObject::~CCObject()
{
    // An object destroyed while parked must not leave a dangling pool entry.
    if (m_bManaged) {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
}

CCObject* CCObject::copyWithZone(CCZone*)
{
    CCAssert(false, "this class cannot be copied");
    return nullptr;
}

void CCObject::retain()
{
    // When the check fails, the count is left as it is rather than revived from zero.
    if (!CCAssert(m_uReference > 0, "retain of a destroyed object")) {
        return;
    }
    ++m_uReference;
}

void CCObject::release()
{
    if (!CCAssert(m_uReference > 0, "release of a destroyed object")) {
        return;
    }
    if (--m_uReference == 0) {
        // Because of delete this, every object must have been created with new.
        delete this;
    }
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    m_bManaged = true;
    return this;
}

CCObject* CCObject::copy() { return copyWithZone(nullptr); }

bool CCObject::isEqual(const CCObject* other) { return this == other; }

void CCObject::update(float) { }

} // namespace engine2d
