/*
 * Holds the registry as a lazily made dictionary owned by this file, together with a process-wide
 * name counter; the registry lives until clearActorPools.
 */
#include "framework/pools/ActorPools.h"

#include <cstdint>
#include <cstdio>

#include "engine2d/cocoa/CCDictionary.h"
#include "framework/QNActor.h"
#include "framework/pools/QNReusablePool.h"

using namespace engine2d;

namespace {

CCDictionary* g_pools = nullptr;
std::int32_t g_nameCounter = 10;

} // namespace

QNReusablePool* actorPool(const std::string& className)
{
    return g_pools ? static_cast<QNReusablePool*>(g_pools->objectForKey(className)) : nullptr;
}

void createActorPool(const std::string& className)
{
    if (!g_pools) {
        g_pools = new CCDictionary();
    }
    if (!g_pools->objectForKey(className)) {
        g_pools->setObject(QNReusablePool::create(0, className), className);
    }
}

QNActor* takeActorFromPool(const std::string& className)
{
    QNReusablePool* pool = actorPool(className);
    if (!pool) {
        return nullptr;
    }
    QNActor* actor = pool->get();
    if (!actor) {
        return nullptr;
    }
    char name[64];
    // With className "Bullet" the first name is "Bullet_10"; the counter is shared by all classes.
    std::snprintf(name, sizeof name, "%s_%ld", className.c_str(), static_cast<long>(g_nameCounter));
    // Wraps instead of overflowing after 2^31 names.
    g_nameCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(g_nameCounter) + 1u);
    actor->setName(name);
    return actor;
}

void returnActorToPool(QNActor* actor)
{
    if (!actor) {
        return;
    }
    // The definition name picks the pool; the unique name set on taking plays no part.
    if (QNReusablePool* pool = actorPool(actor->definitionName())) {
        pool->recycle(actor);
    }
}

void resetActorPools()
{
    if (!g_pools) {
        return;
    }
    for (const CCDictElement& element : *g_pools) {
        static_cast<QNReusablePool*>(element.getObject())->reset();
    }
}

void clearActorPools()
{
    if (!g_pools) {
        return;
    }
    for (const CCDictElement& element : *g_pools) {
        static_cast<QNReusablePool*>(element.getObject())->clear();
    }
    // The registry is detached before its release, so lookups made while the pools go away find no
    // registry and return null.
    CCDictionary* pools = g_pools;
    g_pools = nullptr;
    pools->release();
}
