#include "engine2d/cocoa/CCAutoreleasePool.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCCommon.h"

namespace engine2d {

CCAutoreleasePool::CCAutoreleasePool()
    : m_pManagedObjectArray(new CCArray(1))
{
}

CCAutoreleasePool::~CCAutoreleasePool() { m_pManagedObjectArray->release(); }

void CCAutoreleasePool::addObject(CCObject* object)
{
    if (!CCAssert(object, "autorelease of nothing")) {
        return;
    }
    m_pManagedObjectArray->addObject(object);
    // The array's reference replaces the caller's; with no caller reference
    // left there is nothing to hand over.
    if (!CCAssert(object->retainCount() > 1, "autorelease of an object nobody owns")) {
        return;
    }
    object->release();
}

void CCAutoreleasePool::removeObject(CCObject* object) { m_pManagedObjectArray->removeObject(object, false); }

void CCAutoreleasePool::clear()
{
    ccArray* entries = m_pManagedObjectArray->data;
    if (entries->count == 0) {
        return;
    }
    // Unmark everything first: an object destroyed during the drain must not
    // try to take itself out of the array being drained.
    for (unsigned int i = entries->count; i-- > 0;) {
        entries->elements[i]->m_bManaged = false;
    }
    // Objects autoreleased by destructors during the drain are appended and
    // released in the same pass.
    m_pManagedObjectArray->removeAllObjects();
}

unsigned int CCAutoreleasePool::count() const { return m_pManagedObjectArray->count(); }

namespace {
    CCPoolManager* g_poolManager = nullptr;
}

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    if (!g_poolManager) {
        g_poolManager = new CCPoolManager();
    }
    return g_poolManager;
}

void CCPoolManager::purgePoolManager()
{
    delete g_poolManager;
    g_poolManager = nullptr;
}

CCPoolManager::CCPoolManager()
    : m_pReleasePoolStack(new CCArray(1))
{
}

CCPoolManager::~CCPoolManager()
{
    clearAll();
    m_pCurReleasePool = nullptr;
    // Pools pushed above the bottom one go with the stack itself.
    m_pReleasePoolStack->release();
}

void CCPoolManager::push()
{
    CCAutoreleasePool* pool = new CCAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    pool->release();
}

void CCPoolManager::pop()
{
    if (!m_pCurReleasePool) {
        return;
    }
    unsigned int pools = m_pReleasePoolStack->count();
    m_pCurReleasePool->clear();
    if (pools > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(pools - 1);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(pools - 2));
    }
}

void CCPoolManager::clearAll()
{
    ccArray* pools = m_pReleasePoolStack->data;
    for (unsigned int i = 0; i < pools->count; ++i) {
        static_cast<CCAutoreleasePool*>(pools->elements[i])->clear();
    }
}

CCAutoreleasePool* CCPoolManager::getCurReleasePool()
{
    if (!m_pCurReleasePool) {
        push();
    }
    CCAssert(m_pCurReleasePool, "no autorelease pool");
    return m_pCurReleasePool;
}

void CCPoolManager::addObject(CCObject* object)
{
    CCAutoreleasePool* pool = getCurReleasePool();
    if (!pool) {
        return;
    }
    pool->addObject(object);
}

void CCPoolManager::removeObject(CCObject* object)
{
    if (!CCAssert(m_pCurReleasePool, "no autorelease pool")) {
        return;
    }
    m_pCurReleasePool->removeObject(object);
}

} // namespace engine2d
