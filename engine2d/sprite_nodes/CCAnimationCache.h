// The shared store of animations by name, which sprites read their display
// frames from.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCAnimation;
class CCDictionary;

class CCAnimationCache : public CCObject {
public:
    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    ~CCAnimationCache() override;

    bool init();

    // Stores the animation (retained) under the name, replacing an earlier one.
    void addAnimation(CCAnimation* animation, const char* name);
    // Null when no animation is stored under the name.
    CCAnimation* animationByName(const char* name);

private:
    CCAnimationCache() = default;

    CCDictionary* m_pAnimations = nullptr;
};

} // namespace engine2d
