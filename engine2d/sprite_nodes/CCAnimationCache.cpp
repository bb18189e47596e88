/*
 * Keeps one cache, created on first use, whose dictionary maps names to retained animations.
 * Purging releases the cache and clears the pointer, so the next sharedAnimationCache call builds
 * a new, empty one.
 */
#include "engine2d/sprite_nodes/CCAnimationCache.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/sprite_nodes/CCAnimation.h"

namespace engine2d {

namespace {

    CCAnimationCache* s_sharedAnimationCache = nullptr;

} // namespace

CCAnimationCache* CCAnimationCache::sharedAnimationCache()
{
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new CCAnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache()
{
    if (s_sharedAnimationCache) {
        s_sharedAnimationCache->release();
    }
    s_sharedAnimationCache = nullptr;
}

CCAnimationCache::~CCAnimationCache()
{
    if (m_pAnimations) {
        m_pAnimations->release();
    }
}

bool CCAnimationCache::init()
{
    m_pAnimations = new CCDictionary();
    return true;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name)
{
    // When the CCAssert check fails, nothing is stored.
    if (!CCAssert(animation && name, "null animation or name")) {
        return;
    }
    m_pAnimations->setObject(animation, name);
}

CCAnimation* CCAnimationCache::animationByName(const char* name)
{
    // A null name returns here, before a std::string is built from it.
    if (!name) {
        return nullptr;
    }
    return static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name)));
}

} // namespace engine2d
