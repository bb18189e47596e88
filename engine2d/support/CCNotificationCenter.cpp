/*
 * Keeps one array of observer records in the shared centre. addObserver appends a record,
 * removeObserver deletes the matching one, and postNotification calls each matching target's
 * member function with the posted object. Targets and filter objects are plain pointers, so a
 * target has to remove its observers before it is destroyed, or a post would call through a
 * dangling pointer.
 */
#include "engine2d/support/CCNotificationCenter.h"

#include "engine2d/cocoa/CCArray.h"

#include <cstring>

namespace engine2d {

namespace {

    CCNotificationCenter* g_sharedCenter = nullptr;

    bool sameName(const CCNotificationObserver* observer, const char* name)
    {
        // An observer registered with a null name stores empty text, which a post of "" matches
        // but a post of null does not.
        return name && std::strcmp(observer->getName(), name) == 0;
    }

} // namespace

CCNotificationObserver::CCNotificationObserver(
    CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object)
    : m_target(target)
    , m_selector(selector)
    , m_name(name ? name : "")
    , m_object(object)
{
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter()
{
    if (!g_sharedCenter) {
        // new gives the one reference that purgeNotificationCenter releases.
        g_sharedCenter = new CCNotificationCenter();
    }
    return g_sharedCenter;
}

void CCNotificationCenter::purgeNotificationCenter()
{
    if (g_sharedCenter) {
        g_sharedCenter->release();
    }
    g_sharedCenter = nullptr;
}

CCNotificationCenter::CCNotificationCenter()
    : m_observers(CCArray::createWithCapacity(3))
{
    // The array from createWithCapacity is autoreleased, so it is retained to outlive the pool;
    // the destructor releases it.
    m_observers->retain();
}

CCNotificationCenter::~CCNotificationCenter() { m_observers->release(); }

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const
{
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer, name)) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(
    CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* object)
{
    // A second registration for the same target and name is ignored even when its selector or
    // object differs.
    if (observerExisted(target, name)) {
        return;
    }
    auto* observer = new CCNotificationObserver(target, selector, name, object);
    // After autorelease, the array's reference is the lasting one, so removing the record from the
    // array frees it.
    observer->autorelease();
    m_observers->addObject(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name)
{
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer, name)) {
            // Returning after the first match is enough, since addObserver allows at most one
            // record per target and name.
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

void CCNotificationCenter::postNotification(const char* name, CCObject* object)
{
    // The callers may add or remove observers, so they are taken first.
    CCArray* called = CCArray::createWithCapacity(m_observers->count());
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        // An observer with a null object matches any post under its name; one registered with
        // object X matches only posts of X.
        if (sameName(observer, name) && (!observer->getObject() || observer->getObject() == object)) {
            called->addObject(observer);
        }
    }
    for (unsigned int i = 0; i < called->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(called->objectAtIndex(i));
        // Observers added during the post are not in the snapshot and wait for the next post. The
        // snapshot's reference keeps removed records alive, so comparing their pointers here stays
        // valid.
        if (m_observers->containsObject(observer)) {
            (observer->getTarget()->*observer->getSelector())(object);
        }
    }
}

} // namespace engine2d
