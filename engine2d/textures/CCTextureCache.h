// The shared store of textures by image name: each image is decoded and
// uploaded once while anything uses it. Main thread only.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <string>

namespace engine2d {

class CCDictionary;
class CCImage;
class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    // Releases the cache and with it every texture nothing else holds.
    static void purgeSharedTextureCache();

    CCTextureCache();
    ~CCTextureCache() override;

    // The texture of a PNG, JPEG or PVR image, cached under the name as given
    // with the device's resolution suffix removed. Null (and nothing cached)
    // when the file cannot be read, decoded or uploaded.
    CCTexture2D* addImage(const char* path);
    CCTexture2D* addPVRImage(const char* path);
    // With a key the texture is cached under the key's full path and
    // autoreleased; without one the caller owns the texture's one reference.
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    // Drops every texture only the cache holds.
    void removeUnusedTextures();
    // Takes the same name addImage was given; a null key does nothing.
    void removeTextureForKey(const char* key);

private:
    static std::string keyForPath(const char* path);

    CCDictionary* m_pTextures = nullptr;
};

} // namespace engine2d
