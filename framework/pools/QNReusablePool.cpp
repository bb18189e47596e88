#include "framework/pools/QNReusablePool.h"

#include "engine2d/cocoa/CCArray.h"
#include "framework/QNActor.h"
#include "framework/pools/QNActorClasses.h"

using namespace engine2d;

QNReusablePool::~QNReusablePool()
{
    if (m_freeObjects) {
        m_freeObjects->release();
    }
    if (m_usedObjects) {
        m_usedObjects->release();
    }
}

QNReusablePool* QNReusablePool::create(int count, const std::string& className)
{
    auto* pool = new QNReusablePool();
    pool->m_className = className;
    pool->prefill(count);
    pool->autorelease();
    return pool;
}

void QNReusablePool::prefill(int count)
{
    const unsigned capacity = count > 0 ? static_cast<unsigned>(count) : 0;
    setRetained(m_freeObjects, CCArray::createWithCapacity(capacity));
    setRetained(m_usedObjects, CCArray::createWithCapacity(capacity));
    for (int i = 0; i < count; ++i) {
        // An object may already have come back while it was being built.
        QNActor* object = (this->*m_creator)();
        if (object && !m_freeObjects->containsObject(object)) {
            m_freeObjects->addObject(object);
        }
    }
}

QNActor* QNReusablePool::createObject()
{
    QNActor* object = createActorOfClass(m_className);
    if (!object) {
        return nullptr;
    }
    object->init(m_className);
    object->update(0);
    object->autorelease();
    return object;
}

QNActor* QNReusablePool::get()
{
    if (!m_freeObjects) {
        prefill(0);
    }
    if (m_freeObjects->count() > 0) {
        auto* object = static_cast<QNActor*>(m_freeObjects->lastObject());
        // Listed in used before it leaves free, so it stays alive throughout.
        m_usedObjects->addObject(object);
        m_freeObjects->removeLastObject();
        return object;
    }
    QNActor* object = (this->*m_creator)();
    if (object) {
        // An object built off screen may have deactivated itself into the
        // free list already; it must not stay there while it is handed out.
        m_usedObjects->addObject(object);
        m_freeObjects->removeObject(object);
    }
    return object;
}

void QNReusablePool::recycle(QNActor* object)
{
    if (!object) {
        return;
    }
    if (!m_freeObjects) {
        prefill(0);
    }
    object->retain();
    m_usedObjects->removeObject(object);
    if (!m_freeObjects->containsObject(object)) {
        m_freeObjects->addObject(object);
    }
    object->release();
}

void QNReusablePool::clear()
{
    if (!m_freeObjects) {
        return;
    }
    while (m_freeObjects->count() > 0) {
        m_freeObjects->removeLastObject();
    }
}
