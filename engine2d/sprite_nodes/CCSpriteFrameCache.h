// The shared store of sprite frames by name, filled from sprite-sheet
// descriptions (property lists in formats 0 to 3), with alias names.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    ~CCSpriteFrameCache() override;

    bool init();

    // The texture is the description's "textureFileName" beside it, or the
    // description's own path with ".png" for its extension. A missing
    // description or texture adds nothing.
    void addSpriteFramesWithFile(const char* plist);
    // Names already cached keep their first frame.
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);

    // Looks at frame names first, then at aliases; null when neither knows it.
    CCSpriteFrame* spriteFrameByName(const char* name);
    // Frame names only.
    bool containsSpriteFrame(const char* name);

    // An alias removes its frame and itself.
    void removeSpriteFrameByName(const char* name);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);
    // Drops every frame only the cache holds.
    void removeUnusedSpriteFrames();

private:
    CCSpriteFrameCache() = default;

    CCDictionary* m_pSpriteFrames = nullptr;
    CCDictionary* m_pSpriteFramesAliases = nullptr;
};

} // namespace engine2d
