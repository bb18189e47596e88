/*
 * Shares one cache of textures keyed by image name in a CCDictionary that holds the lasting
 * reference to each texture. addImage and addPVRImage look up the key from keyForPath first. On a
 * miss they read, decode and upload the image, store the texture, and autorelease it so only the
 * dictionary's reference remains. removeUnusedTextures drops textures whose one reference is the
 * dictionary's.
 */
#include "engine2d/textures/CCTextureCache.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/CCTextureCacheAddtion.h"
#include "engine2d/platform/ResourcePath.h"
#include "engine2d/textures/CCTexture2D.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace engine2d {

namespace {

    CCTextureCache* g_sharedTextureCache = nullptr;

    std::string lowerCase(std::string text)
    {
        // Each char is cast to unsigned char, because std::tolower on a negative char is
        // undefined.
        std::transform(text.begin(), text.end(), text.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

} // namespace

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    if (!g_sharedTextureCache) {
        // The cache is created on first use. After purgeSharedTextureCache the next call makes a
        // new one.
        g_sharedTextureCache = new CCTextureCache();
    }
    return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache()
{
    if (g_sharedTextureCache) {
        g_sharedTextureCache->release();
    }
    // The pointer is cleared so that later calls to sharedTextureCache do not return the released
    // cache.
    g_sharedTextureCache = nullptr;
}

CCTextureCache::CCTextureCache()
{
    // This only reports the problem: a second cache is still built and has its own dictionary.
    CCAssert(!g_sharedTextureCache, "a texture cache already exists");
    m_pTextures = new CCDictionary();
}

CCTextureCache::~CCTextureCache() { m_pTextures->release(); }

// A sheet names its texture by the full path beside it, while code names the
// same picture by its bundle name: both are keyed by the name, so the picture
// is decoded and held once.
std::string CCTextureCache::keyForPath(const char* path)
{
    std::string key = CCFileUitlAddtion::placeInBundle(path);
    // When the path has no bundle name, the path as given becomes the key.
    if (key.empty()) {
        key = path;
    }
    CCFileUtils::removeResolutionSuffix(key);
    return key;
}

CCTexture2D* CCTextureCache::addImage(const char* path)
{
    if (!CCAssert(path, "no image path")) {
        return nullptr;
    }
    std::string key = keyForPath(path);
    if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key))) {
        return cached;
    }

    std::string fullPath = CCFileUtils::fullPathFromRelativePath(path);
    std::string lower = lowerCase(path);
    // The extension is found by a substring search in lowercase, so "A.PVR.ccz" takes the PVR
    // branch. Paths without ".jpg" or ".jpeg" are decoded as PNG.
    if (lower.find(".pvr") != std::string::npos) {
        return addPVRImage(fullPath.c_str());
    }

    bool jpeg = lower.find(".jpg") != std::string::npos || lower.find(".jpeg") != std::string::npos;
    const char* source = pathForImageWithFallback(fullPath.c_str());
    if (!source) {
        return nullptr;
    }
    unsigned long size = 0;
    // The file buffer is owned by the unique_ptr, so each return below frees it.
    std::unique_ptr<unsigned char[]> bytes(CCFileUtils::getFileData(source, "rb", &size));
    if (!bytes) {
        return nullptr;
    }

    CCImage* image = new CCImage();
    bool decoded = image->initWithImageData(
        bytes.get(), static_cast<int>(size), jpeg ? CCImage::kFmtJpg : CCImage::kFmtPng, 0, 0, 8);
    CCTexture2D* texture = nullptr;
    if (decoded) {
        texture = new CCTexture2D();
        // A failed upload has released the texture already.
        if (texture->initWithImage(image)) {
            // The dictionary takes a reference, and autorelease gives up the one from new, so the
            // cache ends up the sole long-term holder.
            m_pTextures->setObject(texture, key);
            texture->autorelease();
        } else {
            texture = nullptr;
        }
    }
    // The decoded image is needed only for the upload and is released whether or not it succeeded.
    image->release();
    return texture;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path)
{
    if (!CCAssert(path, "no PVR path")) {
        return nullptr;
    }
    std::string key = keyForPath(path);
    if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key))) {
        return cached;
    }

    // A name the bundle lacks stays relative, and the working folder is no
    // place to look for art.
    const char* fullPath = CCFileUtils::fullPathFromRelativePath(key.c_str());
    if (!ResourcePath::isAbsolute(fullPath)) {
        return nullptr;
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithPVRFile(fullPath)) {
        // The new texture's one reference is dropped, so a failed PVR load leaves nothing behind.
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, key);
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key)
{
    if (!CCAssert(image, "no image")) {
        return nullptr;
    }
    std::string fullKey;
    if (key) {
        fullKey = CCFileUtils::fullPathFromRelativePath(key);
        // Keyed platform images are looked up by full path only, unlike addImage, which uses
        // keyForPath.
        if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullKey))) {
            return cached;
        }
    }

    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        // A failed initWithImage has released the texture already.
        return nullptr;
    }
    if (key) {
        m_pTextures->setObject(texture, fullKey);
        texture->autorelease();
    }
    return texture;
}

void CCTextureCache::removeUnusedTextures()
{
    if (m_pTextures->count() == 0) {
        return;
    }
    std::vector<std::string> unused;
    // Keys are collected first, because removing entries while iterating the dictionary would
    // disturb the iteration.
    for (const CCDictElement& element : *m_pTextures) {
        // A retain count of 1 means the dictionary holds the only reference.
        if (element.getObject()->retainCount() == 1) {
            unused.emplace_back(element.getStrKey());
        }
    }
    for (const std::string& key : unused) {
        m_pTextures->removeObjectForKey(key);
    }
}

void CCTextureCache::removeTextureForKey(const char* key)
{
    if (!key) {
        return;
    }
    // Images are cached under the name they were loaded by; platform images
    // under their key's full path.
    std::string shortKey = keyForPath(key);
    if (m_pTextures->objectForKey(shortKey)) {
        m_pTextures->removeObjectForKey(shortKey);
    } else {
        // A key matching neither entry removes nothing.
        m_pTextures->removeObjectForKey(CCFileUtils::fullPathFromRelativePath(key));
    }
}

} // namespace engine2d
