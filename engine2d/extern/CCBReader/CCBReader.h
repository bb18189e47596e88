// Turns a layout-editor layout (".ccb", a property list) into a tree of
// engine nodes: each node made by its class, or by its custom class through
// the class registry, its properties set, its children added with their z
// orders, named nodes handed to the object that declares them, and every
// menu button wired to its target's click handler.
//
// The whole document is checked before anything is built: a file type other
// than "LayoutEditor", a version newer than this reader knows, a node,
// properties or children that are not a dictionary, a dictionary or an array,
// or nodes nested past the shared input limit give no node and one line on
// standard error. A property of the wrong kind or count, an emitter mode
// other than the two, or more particles than one system draws is left out
// with one line each: the node keeps its own value for it. A node of an
// unknown class is left out with its subtree. Missing pictures and fonts fall
// back to "missing-texture.png" and "missing-font.fnt"; a particle system
// whose texture is missing emits untextured.
#pragma once

#include <string>

#include "engine2d/base_nodes/ccTypes.h"
#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

class CCDictionary;
class CCLabelBMFont;
class CCLayer;
class CCLayerColor;
class CCLayerGradient;
class CCMenuItem;
class CCNode;
class CCObject;
class CCParticleSystem;
class CCSprite;

class CCBReader {
public:
    // The newest file version this reader knows.
    static constexpr int kFileVersion = 2;

    // Picks the file actually loaded for a picture's name (language and
    // resolution variants); the shell installs it at start-up. Null restores
    // the name unchanged.
    using ResourceNameResolver = std::string (*)(const std::string& name);
    static void setResourceNameResolver(ResourceNameResolver resolver);

    // The reader keeps no state between calls.
    CCBReader() = default;
    // The process-wide reader, made on first use.
    static CCBReader* sharedReader();

    // The node graph of the layout file; the owner (may be null) receives
    // the nodes assigned to it and the clicks of the buttons that target it.
    // Null when the file cannot be read or the layout is refused.
    CCNode* nodeGraphFromFile(const char* file, CCObject* owner = nullptr);
    // The node graph of a layout's root dictionary; file names in it are
    // taken relative to the folder.
    CCNode* buildNodeGraph(CCDictionary* root, const std::string& folder, CCObject* owner);
    // One node and its subtree of a checked document; the document root is
    // null for the root node itself.
    CCNode* buildNode(CCDictionary* node, const std::string& folder, CCObject* owner, CCNode* documentRoot);

    // The property appliers, one per part of the class table.
    void applyNodeProperties(CCNode* node, CCDictionary* properties);
    void applyLayerProperties(CCLayer* layer, CCDictionary* properties);
    void applyLayerColorProperties(CCLayerColor* layer, CCDictionary* properties);
    void applyGradientProperties(CCLayerGradient* layer, CCDictionary* properties);
    void applySpriteProperties(CCSprite* sprite, CCDictionary* properties);
    void applyLabelProperties(CCLabelBMFont* label, CCDictionary* properties);
    void applyMenuItemProperties(CCMenuItem* item, CCDictionary* properties);
    void applyParticleProperties(CCParticleSystem* system, CCDictionary* properties);

    // The value readers: an absent key, or a value of another kind, gives
    // the zero of its kind.
    static int readInt(CCDictionary* properties, const char* key);
    static float readFloat(CCDictionary* properties, const char* key);
    static bool readBool(CCDictionary* properties, const char* key);
    static std::string readText(CCDictionary* properties, const char* key);
    static CCPoint readPoint(CCDictionary* properties, const char* key);
    static CCSize readSize(CCDictionary* properties, const char* key);
    static ccColor3B readColor3(CCDictionary* properties, const char* key);
    static ccColor4F readColor4F(CCDictionary* properties, const char* key);
    static ccBlendFunc readBlendFunc(CCDictionary* properties, const char* key);

private:
    CCNode* buildChecked(
        CCDictionary* root, const std::string& folder, CCObject* owner, const std::string& source);
    CCSprite* pictureFromFile(const std::string& file);
    CCSprite* pictureFromFrame(const std::string& frame);
    // The font and its page image can be loaded.
    static bool fontLoads(const std::string& font);
    // The fallback picture, with one line naming the picture it stands for.
    CCSprite* missingPicture(const std::string& name);
    CCNode* makeMenuItem(
        CCDictionary* properties, const std::string& folder, CCObject* owner, CCNode* documentRoot);
    CCNode* makeSprite(CCDictionary* properties, const std::string& folder);
    CCNode* makeLabel(CCDictionary* properties, const std::string& folder);
    CCNode* makeParticleSystem(CCDictionary* properties, const std::string& folder);
};

} // namespace engine2d
